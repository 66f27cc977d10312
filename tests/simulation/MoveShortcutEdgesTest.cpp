// The movement step's shortcuts at their edges: values a script may write into any field,
// and the occupant that decides a move before any wall does, give the full evaluation's
// answer.
#include "SimulationTestSupport.h"
#include <climits>

namespace
{
	using MoveShortcutEdgesTest = WorldTest;

	// Fills row y from x = from to x = to with particles of type t.
	void FillRow(Simulation &sim, int t, int y, int from, int to)
	{
		for (int x = from; x <= to; x++)
		{
			sim.CreateParticle(-1, x, y, t, -1);
		}
	}

	struct GelReachCase
	{
		int tmp;
		bool spreads;
	};
}

// A switch that is on lets TRON in at once, also in a wall block that keeps TRON out
// otherwise; one that is off refuses it.
TEST_F(MoveShortcutEdgesTest, TronEntersASwitchedOnSwitchInAWallThatStopsIt)
{
	struct Case
	{
		int wall;
		int life;
		int result;
	};
	const Case cases[] = {
		{ WL_DETECT, 10, 1 },
		{ WL_WALL, 12, 1 },
		{ WL_DETECT, 9, 0 },
		{ WL_WALL, 0, 0 },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int tron = sim->CreateParticle(-1, 99, 100, PT_TRON, -1);
		int swch = sim->CreateParticle(-1, 100, 100, PT_SWCH, -1);
		ASSERT_GE(tron, 0);
		ASSERT_GE(swch, 0);
		// The switch's block, (25, 25), holds the wall; the TRON stands in the block beside.
		sim->wallMap[25][25] = std::uint8_t(c.wall);
		sim->parts[swch].life = c.life;
		EXPECT_EQ(sim->AttemptMove(tron, 99, 100, 100, 100), c.result) << "wall " << c.wall << ", life " << c.life;
		EXPECT_EQ(sim->PerformMove(tron, 99, 100, 100.0f, 100.0f), c.result) << "wall " << c.wall << ", life " << c.life;
		EXPECT_EQ(sim->parts[tron].x, c.result ? 100.0f : 99.0f);
	}
}

// GEL's sideways reach follows its tmp, which a script may set far below zero after GEL's
// own clamp: a reach below 2 holds no cell, and the particle settles where it is.
TEST_F(MoveShortcutEdgesTest, GelWithTmpFarBelowZeroSettlesInPlace)
{
	const GelReachCase cases[] = {
		{ INT_MIN, false },
		{ -1000, false },
		// Reach 1: no cell; reach 2: the cell beside.
		{ -20, false },
		{ -15, true },
		{ 0, true },
	};
	for (const GelReachCase &c : cases)
	{
		sim->ClearAll();
		// A floor of GEL, and the particle on it with empty cells on both sides.
		FillRow(*sim, PT_GEL, 201, 150, 250);
		int gel = sim->CreateParticle(-1, 200, 200, PT_GEL, -1);
		ASSERT_GE(gel, 0);
		Particle &part = sim->parts[gel];
		part.tmp = c.tmp;
		part.vx = 0.0f;
		part.vy = 0.5f;
		sim->MoveParticle(gel, 200, 200, 0, 0, { 0.0f, catalog.elements[PT_GEL].Gravity });
		EXPECT_EQ(part.type, PT_GEL) << c.tmp;
		// One that spreads moves to the side, then drops from there.
		EXPECT_EQ(part.x != 200.0f, c.spreads) << c.tmp;
		if (!c.spreads)
		{
			EXPECT_EQ(part.y, 200.0f) << c.tmp;
			EXPECT_TRUE(part.flags & FLAG_STAGNANT) << c.tmp;
		}
	}
}

// A liquid TRON (a script may give any type Falldown 2) at rest in its own body, whose
// sideways walk ends at switches that are on in wall blocks on either side: the walk is
// not refused there, and the TRON enters the switch.
TEST_F(MoveShortcutEdgesTest, LiquidWalkEntersASwitchInAWallBlock)
{
	catalog.elements[PT_TRON].Falldown = 2;
	ASSERT_EQ(catalog.canMove[PT_TRON][PT_TRON], CANMOVE_BOUNCE);
	FillRow(*sim, PT_TRON, 201, 192, 207);
	FillRow(*sim, PT_TRON, 200, 192, 199);
	FillRow(*sim, PT_TRON, 200, 201, 207);
	int tron = sim->CreateParticle(-1, 200, 200, PT_TRON, -1);
	ASSERT_GE(tron, 0);
	for (int x : { 191, 208 })
	{
		int swch = sim->CreateParticle(-1, x, 200, PT_SWCH, -1);
		ASSERT_GE(swch, 0);
		sim->parts[swch].life = 10;
	}
	// Wall blocks 47 (x 188..191) and 52 (x 208..211) of block row 50 (y 200..203).
	sim->wallMap[50][47] = WL_WALL;
	sim->wallMap[50][52] = WL_WALL;
	Particle &part = sim->parts[tron];
	part.vx = 0.0f;
	part.vy = 0.5f;
	sim->MoveParticle(tron, 200, 200, 0, 0, { 0.0f, catalog.elements[PT_TRON].Gravity });
	EXPECT_TRUE(part.x == 191.0f || part.x == 208.0f) << part.x;
	EXPECT_EQ(part.y, 200.0f);
}
