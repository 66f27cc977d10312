/*
 * Pins down which particle types may enter a cell, first through the wall test alone, then through
 * the full move evaluation, where the occupant's fields, the pressure and the wall's charge also
 * count. The tests write that state straight into the world and ask again without a simulation
 * step between, so each answer must follow the state at the time of the call. A result of 0
 * refuses the move.
 */
#include "SimulationTestSupport.h"

namespace
{
	using MoveRulesTest = WorldTest;
}

TEST_F(MoveRulesTest, WallsKeepTypesOut)
{
	struct Case
	{
		int wall;
		int type;
		bool blocked;
	};
	const Case cases[] = {
		{ 0, PT_STNE, false },
		{ WL_ALLOWGAS, PT_GAS, false },
		{ WL_ALLOWGAS, PT_WATR, true },
		{ WL_ALLOWENERGY, PT_PHOT, false },
		{ WL_ALLOWENERGY, PT_DUST, true },
		{ WL_ALLOWLIQUID, PT_WATR, false },
		{ WL_ALLOWLIQUID, PT_SAND, true },
		{ WL_ALLOWPOWDER, PT_SAND, false },
		{ WL_ALLOWPOWDER, PT_GAS, true },
		{ WL_WALL, PT_PHOT, true },
		{ WL_ALLOWAIR, PT_GAS, true },
		{ WL_WALLELEC, PT_WATR, true },
		{ WL_EWALL, PT_WATR, true },
		{ WL_DETECT, PT_METL, true },
		{ WL_DETECT, PT_STNE, false },
		{ WL_DETECT, PT_WATR, false },
		{ WL_FAN, PT_STNE, false },
		{ WL_STASIS, PT_STNE, false },
	};
	for (const Case &c : cases)
	{
		// Wall blocks are 4 cells wide, so (41, 42) falls in block (10, 10): 41 / 4 and 42 / 4
		// both give 10.
		sim->wallMap[10][10] = std::uint8_t(c.wall);
		EXPECT_EQ(sim->IsWallBlocking(41, 42, c.type), c.blocked) << "wall " << c.wall << ", type " << c.type;
	}
	sim->wallMap[10][10] = WL_EWALL;
	sim->elecMap[10][10] = 3;
	EXPECT_FALSE(sim->IsWallBlocking(41, 42, PT_WATR));
}

TEST_F(MoveRulesTest, VoidsSwallowByTheirCtype)
{
	int voidParticle = sim->CreateParticle(-1, 50, 50, PT_VOID, 0);
	// Receives the whole map entry, index and type packed together, not the bare particle index.
	int occupant = -1;
	EXPECT_EQ(sim->EvaluateMove(PT_WATR, 50, 50, &occupant), 1);
	EXPECT_EQ(occupant, PMAP(voidParticle, PT_VOID));
	sim->parts[voidParticle].ctype = PT_WATR;
	EXPECT_EQ(sim->EvaluateMove(PT_WATR, 50, 50), 1);
	EXPECT_EQ(sim->EvaluateMove(PT_SAND, 50, 50), 0);
	// A tmp of 1 inverts the ctype filter: water, accepted a moment ago, is now refused and sand
	// goes in.
	sim->parts[voidParticle].tmp = 1;
	EXPECT_EQ(sim->EvaluateMove(PT_WATR, 50, 50), 0);
	EXPECT_EQ(sim->EvaluateMove(PT_SAND, 50, 50), 1);

	int poweredVoid = sim->CreateParticle(-1, 52, 50, PT_PVOD, 0);
	EXPECT_EQ(sim->EvaluateMove(PT_SAND, 52, 50), 0);
	sim->parts[poweredVoid].life = 10;
	EXPECT_EQ(sim->EvaluateMove(PT_SAND, 52, 50), 1);
}

TEST_F(MoveRulesTest, OccupantRulesAndBounds)
{
	int invisible = sim->CreateParticle(-1, 60, 60, PT_INVIS, 0);
	EXPECT_EQ(sim->EvaluateMove(PT_SAND, 60, 60), 0);
	// Pressure is kept per block, 60 / 4 = 15. At 4.5 it lets sand pass, until a tmp of 5 raises
	// the threshold above it.
	sim->pressure[15][15] = 4.5f;
	EXPECT_EQ(sim->EvaluateMove(PT_SAND, 60, 60), 2);
	sim->parts[invisible].tmp = 5;
	EXPECT_EQ(sim->EvaluateMove(PT_SAND, 60, 60), 0);

	int crystal = sim->CreateParticle(-1, 70, 70, PT_LCRY, 0);
	EXPECT_EQ(sim->EvaluateMove(PT_PHOT, 70, 70), 0);
	sim->parts[crystal].life = 6;
	EXPECT_EQ(sim->EvaluateMove(PT_PHOT, 70, 70), 2);

	EXPECT_EQ(sim->EvaluateMove(PT_SAND, -1, 70), 0);
	EXPECT_EQ(sim->EvaluateMove(PT_NUM, 70, 70), 0);
	EXPECT_EQ(sim->EvaluateMove(PT_SAND, 80, 80), 1);
}

TEST_F(MoveRulesTest, UnchargedElectronHoleLetsNonSolidsIn)
{
	sim->wallMap[20][20] = WL_EHOLE;
	sim->CreateParticle(-3, 81, 81, PT_METL, 0);
	EXPECT_EQ(sim->EvaluateMove(PT_WATR, 81, 81), 0);
	sim->ClearAll();
	sim->wallMap[20][20] = WL_EHOLE;
	sim->CreateParticle(-3, 81, 81, PT_SAND, 0);
	EXPECT_EQ(sim->EvaluateMove(PT_WATR, 81, 81), 2);
	// Metal gets the ordinary result 1 over sand, not the 2 that the uncharged hole gives water.
	EXPECT_EQ(sim->EvaluateMove(PT_METL, 81, 81), 1);
	sim->elecMap[20][20] = 1;
	EXPECT_EQ(sim->EvaluateMove(PT_WATR, 81, 81), 0);
}
