/*
 * Checks what happens when a particle tries to enter a cell that holds another particle or a wall:
 * it may swap, pass, be refused, be consumed or change the occupant. Each test sets up a few cells
 * by hand and makes a single move request, either AttemptMove for the verdict on a target cell or
 * PerformMove for the whole move with exact positions. A verdict of 0 can still have side effects,
 * so the tests also look at both particles afterwards. Rules that depend on chance are measured
 * over many trials.
 */
#include "FrameTestSupport.h"

namespace
{
	using InteractionsTest = FrameTest;
}

TEST_F(InteractionsTest, BlackHoleSwallowsAndWarms)
{
	int dust = Add(PT_DUST, 100, 100);
	int hole = Add(PT_BHOL, 100, 101);
	sim->parts[dust].temp = 400.0f;
	sim->parts[hole].temp = 300.0f;
	EXPECT_EQ(sim->PerformMove(dust, 100, 100, 100.0f, 101.0f), -1) << "a consumed mover counts as removed";
	EXPECT_EQ(sim->parts[dust].type, 0);
	// The hole gains half of the dust's temperature: 300 + 400 * 0.5 = 500.
	EXPECT_FLOAT_EQ(sim->parts[hole].temp, 500.0f);
	EXPECT_EQ(sim->pmap[100][100], 0);
	EXPECT_EQ(TypeAt(100, 101), PT_BHOL);
}

TEST_F(InteractionsTest, WhiteHoleTakesOnlyAntiAir)
{
	int hole = Add(PT_WHOL, 100, 101);
	int anar = Add(PT_ANAR, 100, 100);
	sim->parts[hole].temp = 9000.0f;
	sim->parts[anar].temp = 9000.0f;
	// AttemptMove answers 0 for a consumed mover just as for a refused one; only the type, now 0,
	// tells them apart.
	EXPECT_EQ(sim->AttemptMove(anar, 100, 100, 100, 101), 0);
	EXPECT_EQ(sim->parts[anar].type, 0);
	// The hole cools by 499.5, from 9000 to 8500.5.
	EXPECT_FLOAT_EQ(sim->parts[hole].temp, 9000.0f - 999.0f * 0.5f);
}

TEST_F(InteractionsTest, VoidRemovesWhatEntersIt)
{
	int dust = Add(PT_DUST, 100, 100);
	Add(PT_VOID, 101, 100);
	EXPECT_EQ(sim->AttemptMove(dust, 100, 100, 101, 100), 0);
	EXPECT_EQ(sim->parts[dust].type, 0);
}

TEST_F(InteractionsTest, HeavierParticleSwapsWithLighterOne)
{
	int dust = Add(PT_DUST, 100, 100);
	int water = Add(PT_WATR, 100, 101);
	// Off the centre of the cell, so that a swap that handed over only whole cell coordinates
	// would show.
	sim->parts[dust].x = 100.2f;
	ASSERT_EQ(sim->PerformMove(dust, 100, 100, 100.0f, 101.0f), 1);
	EXPECT_EQ(sim->pmap[100][100], PMAP(water, PT_WATR));
	EXPECT_EQ(sim->pmap[101][100], PMAP(dust, PT_DUST));
	EXPECT_FLOAT_EQ(sim->parts[water].x, 100.2f) << "the occupant takes the mover's exact position";
	EXPECT_FLOAT_EQ(sim->parts[water].y, 100.0f);
}

TEST_F(InteractionsTest, ConcreteHoldsOnConcreteAlongGravity)
{
	int concrete = Add(PT_CNCT, 100, 100);
	int below = Add(PT_CNCT, 100, 101);
	// The target (101, 101) is empty both times; what holds the concrete is the concrete straight
	// below it, at (100, 101).
	EXPECT_EQ(sim->AttemptMove(concrete, 100, 100, 101, 101), 0);
	sim->RemoveParticle(below);
	EXPECT_EQ(sim->AttemptMove(concrete, 100, 100, 101, 101), 1);
}

TEST_F(InteractionsTest, ParticlesInAnUnchargedEholeStayInside)
{
	// The two blocks cover columns 100 to 103 and 104 to 107 of rows 100 to 103, so (103, 99) lies
	// just outside them.
	sim->wallMap[25][25] = WL_EHOLE;
	sim->wallMap[25][26] = WL_EHOLE;
	int dust = Add(PT_DUST, 103, 101);
	EXPECT_EQ(sim->AttemptMove(dust, 103, 101, 103, 99), 0) << "out of the EHOLE blocks";
	EXPECT_EQ(sim->AttemptMove(dust, 103, 101, 104, 101), 1) << "into the neighbouring EHOLE block";
	sim->elecMap[25][25] = 5;
	EXPECT_EQ(sim->AttemptMove(dust, 103, 101, 103, 99), 1) << "a charged EHOLE lets go";
}

TEST_F(InteractionsTest, EnergyParticleEntersThePortalOfItsTemperature)
{
	int portal = Add(PT_PRTI, 101, 100);
	sim->parts[portal].temp = 273.15f;
	int neutron = Add(PT_NEUT, 100, 100);
	sim->parts[neutron].vx = 1.0f;
	// An arbitrary mark, to recognise this neutron in the portal's store.
	sim->parts[neutron].life = 77;
	EXPECT_EQ(sim->AttemptMove(neutron, 100, 100, 101, 100), 0);
	EXPECT_EQ(sim->parts[neutron].type, 0);
	EXPECT_EQ(sim->parts[portal].tmp, 3);
	// Coming from the left: sign(x - nx) = -1, sign(y - ny) = 0, which is side 7.
	const Particle &stored = sim->portalParticles[3][7][0];
	EXPECT_EQ(stored.type, PT_NEUT);
	EXPECT_EQ(stored.life, 77);
}

TEST_F(InteractionsTest, NeutronTeachesAnEmptyClone)
{
	int clone = Add(PT_CLNE, 101, 100);
	int neutron = Add(PT_NEUT, 100, 100);
	EXPECT_EQ(sim->AttemptMove(neutron, 100, 100, 101, 100), 0);
	EXPECT_EQ(sim->parts[clone].ctype, PT_NEUT);
}

TEST_F(InteractionsTest, FastParticleTurnsWoodIntoSawdust)
{
	int wood = Add(PT_WOOD, 101, 100);
	int stone = Add(PT_STNE, 100, 100);
	// Each component is 4, a speed of about 5.7.
	sim->parts[stone].vx = 4.0f;
	sim->parts[stone].vy = 4.0f;
	EXPECT_EQ(sim->AttemptMove(stone, 100, 100, 101, 100), 0);
	EXPECT_EQ(sim->parts[wood].type, PT_SAWD);
}

TEST_F(InteractionsTest, WallsStopWhatTheyKeepOutYetAFastMoverSawsWoodInThem)
{
	// Blocks (26, 25) and (27, 25): cells 104..107 and 108..111 of rows 100..103.
	sim->wallMap[25][26] = WL_WALL;
	sim->wallMap[25][27] = WL_ALLOWLIQUID;
	int wood = Add(PT_WOOD, 104, 101);
	int stone = Add(PT_STNE, 100, 100);
	int water = Add(PT_WATR, 100, 102);
	sim->parts[stone].vx = 4.0f;
	sim->parts[stone].vy = 4.0f;
	EXPECT_EQ(sim->PerformMove(stone, 100, 100, 104.0f, 100.0f), 0) << "an empty cell of the wall";
	EXPECT_EQ(sim->PerformMove(stone, 100, 100, 108.0f, 100.0f), 0) << "the liquid wall keeps stone out";
	EXPECT_EQ(sim->PerformMove(stone, 100, 100, 104.0f, 101.0f), 0);
	EXPECT_EQ(sim->parts[wood].type, PT_SAWD) << "wood in the wall is sawn all the same";
	// Three refused moves have left the stone at its start.
	EXPECT_FLOAT_EQ(sim->parts[stone].x, 100.0f);
	EXPECT_EQ(sim->PerformMove(water, 100, 102, 108.0f, 102.0f), 1) << "and lets water in";
	EXPECT_EQ(TypeAt(108, 102), PT_WATR);
}

TEST_F(InteractionsTest, PhotonPassesBreakableMetalHalfTheTime)
{
	Add(PT_BMTL, 101, 100);
	int passed = 0;
	const int trials = 2000;
	for (int k = 0; k < trials; k++)
	{
		int photon = Add(PT_PHOT, 100, 100);
		// The verdict is added as a number, so a pass has to be reported as 1.
		passed += sim->AttemptMove(photon, 100, 100, 101, 100);
		sim->RemoveParticle(photon);
	}
	// One standard deviation is about 0.011 for 2000 trials, so the tolerance is over four of
	// them.
	EXPECT_NEAR(double(passed) / trials, 0.5, 0.05);
}

TEST_F(InteractionsTest, StuckNeutronsDecayAboutOnceInTenFrames)
{
	Fill(PT_DMND, 102, 95, 103, 105);
	int removed = 0;
	const int trials = 3000;
	for (int k = 0; k < trials; k++)
	{
		int neutron = Add(PT_NEUT, 100, 100);
		sim->parts[neutron].vx = 3.0f;
		sim->MoveParticle(neutron, 100, 100, 0, 0, {});
		// Has to be read before the clean-up below, which empties the slot in either case.
		removed += !sim->parts[neutron].type;
		sim->RemoveParticle(neutron);
	}
	EXPECT_NEAR(double(removed) / trials, 0.1, 0.02);
}
