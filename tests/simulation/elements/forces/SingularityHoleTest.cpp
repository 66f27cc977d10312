// Singularities and gravity holes.
#include "../ElementTestSupport.h"
#include "graphics/renderer/RenderSettings.h"
#include "simulation/GravitySolver.h"
#include <climits>
#include <cmath>

namespace
{
	using SingularityTest = ElementTest;
	using GravityHoleTest = ElementTest;

	int Fragments(const ElementTest &, const Simulation &sim)
	{
		int count = 0;
		// lastActiveIndex is the highest slot in use and not a count, so the bound is inclusive.
		// Slots below it may be empty, and the type check passes over those.
		for (int i = 0; i <= sim.lastActiveIndex; i++)
		{
			int t = sim.parts[i].type;
			count += t == PT_PHOT || t == PT_NEUT || t == PT_ELEC;
		}
		return count;
	}
}

TEST_F(SingularityTest, CreateDrawsItsLife)
{
	for (std::uint64_t seed : { 1ULL, 2ULL, 3ULL, 99ULL })
	{
		sim->rng.SetState({ seed, 614 });
		// The copy of the generator is taken after seeding but before Add, because creating the
		// singularity is what draws the life. Taken later, the replay would be one draw ahead.
		RNG replay = Replay();
		int i = Add(PT_SING, 100, 100);
		EXPECT_EQ(sim->parts[i].life, replay.Between(60, 109));
		sim->RemoveParticle(i);
	}
}

TEST_F(SingularityTest, SurroundedByDiamondItSwallowsNothing)
{
	Fill(PT_DMND, 99, 99, 101, 101);
	// The fill also covered the centre pixel. Removing that diamond frees the spot for the
	// singularity and leaves 9 - 1 = 8, the number counted after the update.
	sim->RemoveParticle(ID(sim->pmap[100][100]));
	int sing = Add(PT_SING, 100, 100);
	sim->parts[sing].life = 50;
	RNG before = Replay();
	EXPECT_EQ(Update(sing), 0);
	EXPECT_EQ(Count(PT_DMND), 8);
	EXPECT_EQ(sim->parts[sing].life, 50);
	EXPECT_EQ(sim->rng.GetState(), before.GetState()) << "diamond is not even tried";
}

TEST_F(SingularityTest, SwallowingAndMerging)
{
	struct Case
	{
		int neighbour;
		int neighbourLife;
		int ownLife;
		int lifeAfter;
		int tmpAfter;
		bool swallowed;
	};
	// Merging adds the two lives, 100 + 100 = 200, while 200 + 200 is refused. Other matter adds 3
	// to the life and 1 to tmp, so 100 gives 103, but 253 + 3 = 256 is too much and the stone
	// stays.
	const Case cases[] = {
		{ PT_SING, 200, 200, 200, 0, false },
		{ PT_SING, 100, 100, 200, 0, true },
		// A weak singularity counts as anything else.
		{ PT_SING, 10, 100, 103, 1, true },
		{ PT_STNE, 0, 100, 103, 1, true },
		{ PT_STNE, 0, 253, 253, 0, false },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int sing = Add(PT_SING, 100, 100);
		sim->parts[sing].life = c.ownLife;
		sim->parts[sing].temp = 300.0f;
		int other = Add(c.neighbour, 99, 99);
		sim->parts[other].life = c.neighbourLife;
		sim->parts[other].temp = 400.0f;
		// The swallow draw comes true, the one in 1000 that would seed a new singularity not.
		SeedWhere([](RNG &r) { return r.Chance(1, 3) && !r.Chance(1, 1000); });
		// The seed was picked after both Adds, since creating a singularity draws its life and
		// would use up the chosen draws.
		EXPECT_EQ(Update(sing), 0);
		EXPECT_EQ(sim->parts[other].type, c.swallowed ? 0 : c.neighbour) << c.neighbour << " " << c.ownLife;
		EXPECT_EQ(sim->parts[sing].life, c.lifeAfter) << c.neighbour << " " << c.ownLife;
		EXPECT_EQ(sim->parts[sing].tmp, c.tmpAfter);
		// Swallowing adds the temperatures and does not average them: 300 + 400 = 700.
		EXPECT_FLOAT_EQ(sim->parts[sing].temp, c.swallowed ? 700.0f : 300.0f);
	}
}

TEST_F(SingularityTest, FullSingularitySeedsANewOneWithADrawnLife)
{
	int sing = Add(PT_SING, 100, 100);
	sim->parts[sing].life = 253;
	int stone = Add(PT_STNE, 99, 99);
	SeedWhere([](RNG &r) { return r.Chance(1, 3) && r.Chance(1, 1000); });
	RNG replay = Replay();
	// Two draws are skipped for the two chances that SeedWhere made come true. The first life
	// drawn after them is thrown away, because the stone ends up with the second draw from the
	// same range.
	replay.Next();
	replay.Next();
	replay.Between(60, 109);
	int life = replay.Between(60, 109);
	Update(sing);
	ASSERT_EQ(sim->parts[stone].type, PT_SING);
	EXPECT_EQ(sim->parts[stone].life, life);
}

TEST_F(SingularityTest, PullsTheAirTowardsMinusItsLife)
{
	int sing = Add(PT_SING, 100, 100);
	// Life 50 makes the target -50, and a cell moves a tenth of the gap. The centre goes from -60
	// by 0.1 * 10 to -59, and the right cell from 10 by 0.1 * -60 to 4. Pressure is indexed row
	// first, and pixel 100 lies in cell 100 / 4 = 25.
	sim->parts[sing].life = 50;
	sim->parts[sing].tmp = 0;
	// Below the target the cell and those above and below rise; the others move either way.
	sim->pressure[25][25] = -60.0f;
	sim->pressure[24][25] = 10.0f;
	sim->pressure[25][26] = 10.0f;
	Fill(PT_DMND, 99, 99, 101, 99);
	Update(sing);
	EXPECT_FLOAT_EQ(sim->pressure[25][25], -59.0f);
	// Reaching the target would mean falling here, from 10 towards -50, so the cell above keeps
	// its value. The cell below stays at 0 for the same reason.
	EXPECT_FLOAT_EQ(sim->pressure[24][25], 10.0f);
	EXPECT_FLOAT_EQ(sim->pressure[26][25], 0.0f);
	EXPECT_FLOAT_EQ(sim->pressure[25][26], 4.0f);
	EXPECT_FLOAT_EQ(sim->pressure[26][26], -5.0f);
	EXPECT_FLOAT_EQ(sim->pressure[25][24], -5.0f);
	EXPECT_FLOAT_EQ(sim->pressure[24][24], -5.0f);
	EXPECT_FLOAT_EQ(sim->pressure[24][26], 0.0f) << "the upper right cell is left out";
	EXPECT_FLOAT_EQ(sim->pressure[26][24], 0.0f) << "the lower left cell is left out";
}

TEST_F(SingularityTest, BurstSizeFollowsWhatItSwallowed)
{
	struct Case
	{
		int swallowed;
		int fragments;
	};
	// The counts fit pi times the square of the amount divided by 8 in whole numbers: 247 / 8 = 30
	// and 900 * pi gives 2827, while 7 / 8 = 0 gives none. From 255 on the count stays at 3019,
	// and the sign does not matter.
	const Case cases[] = { { 0, 0 }, { 7, 0 }, { 8, 3 }, { 64, 201 }, { -64, 201 }, { 247, 2827 }, { 255, 3019 }, { 256, 3019 }, { INT_MIN, 3019 } };
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int sing = Add(PT_SING, 100, 100);
		sim->parts[sing].life = 0;
		sim->parts[sing].tmp = c.swallowed;
		EXPECT_EQ(Update(sing), 1);
		EXPECT_EQ(sim->parts[sing].type, 0);
		EXPECT_EQ(Fragments(*this, *sim), c.fragments) << c.swallowed;
		// Unlike the burst size, the pressure keeps the sign of the amount: -64 still throws 201
		// fragments but sets the cells to -64.
		EXPECT_FLOAT_EQ(sim->pressure[24][24], float(c.swallowed));
		EXPECT_FLOAT_EQ(sim->pressure[26][26], float(c.swallowed));
		EXPECT_FLOAT_EQ(sim->pressure[27][27], 0.0f);
	}
}

TEST_F(SingularityTest, FragmentsAreHotAndFlyApartWithDrawnLifeAngleAndSpeed)
{
	int sing = Add(PT_SING, 100, 100);
	sim->parts[sing].life = 0;
	sim->parts[sing].tmp = 8;
	Update(sing);
	int seen = 0;
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		const Particle &part = sim->parts[i];
		if (part.type != PT_PHOT && part.type != PT_NEUT && part.type != PT_ELEC)
		{
			continue;
		}
		seen++;
		EXPECT_FLOAT_EQ(part.temp, 4999.5f);
		EXPECT_GE(part.life, 0);
		EXPECT_LT(part.life, 300);
		// Speed and angle are drawn, so only the length of the velocity has a fixed bound, not its
		// parts.
		EXPECT_LE(std::hypot(part.vx, part.vy), 5.0f);
	}
	EXPECT_EQ(seen, 3);
}

TEST_F(SingularityTest, BurstStopsWhenTheWorldIsFull)
{
	int sing = Add(PT_SING, 100, 100);
	sim->parts[sing].life = 0;
	// An amount of 300 asks for 3019 fragments, far more than the few slots left open below.
	sim->parts[sing].tmp = 300;
	// Leave room for a few fragments only.
	for (int k = 0; k < MAX_PARTS && sim->freeListHead != -1; k++)
	{
		if (sim->partCount >= MAX_PARTS - 5)
		{
			break;
		}
		int i = sim->freeListHead;
		// A free slot keeps the index of the next free one in its life, and -1 ends the list. The
		// link has to be followed while the slot still holds it, and partCount and lastActiveIndex
		// are then kept in step by hand.
		sim->freeListHead = sim->parts[i].life;
		sim->parts[i].type = PT_DMND;
		sim->parts[i].x = 2.0f;
		sim->parts[i].y = 2.0f;
		sim->partCount++;
		sim->lastActiveIndex = std::max(sim->lastActiveIndex, i);
	}
	EXPECT_EQ(Update(sing), 1);
	// Either the free list ran out or at most one slot is still open.
	EXPECT_EQ(sim->freeListHead == -1 || sim->partCount >= MAX_PARTS - 1, true);
}

TEST_F(GravityHoleTest, HolesAddOrTakeTheirMass)
{
	struct Case
	{
		int tmp;
		float mass;
	};
	// The mass is tmp / 1000 held between 0.1 and 51.2: 5000 gives 5.0, 50 would give 0.05 and is
	// raised to 0.1, and 100000 would give 100 and is cut to 51.2.
	const Case cases[] = { { 0, 0.1f }, { 50, 0.1f }, { 5000, 5.0f }, { 100000, 51.2f }, { INT_MAX, 51.2f }, { INT_MIN, 0.1f } };
	for (int hole : { PT_NBHL, PT_NWHL })
	{
		for (const Case &c : cases)
		{
			sim->ClearAll();
			// Starting from 1 shows that a hole changes the mass already there and does not
			// overwrite it: with tmp 5000 the result is 6 for one kind and -4 for the other.
			sim->gravityInput.mass[25][25] = 1.0f;
			int i = Add(hole, 101, 102);
			sim->parts[i].tmp = c.tmp;
			EXPECT_EQ(Update(i), 0);
			float expected = hole == PT_NBHL ? 1.0f + c.mass : 1.0f - c.mass;
			EXPECT_FLOAT_EQ(sim->gravityInput.mass[25][25], expected) << hole << " " << c.tmp;
		}
	}
}

TEST_F(GravityHoleTest, HoleOfAnOverstackedCellPullsWithItsMass)
{
	for (int k = 0; k < 1501; k++)
	{
		Add(PT_DUST, 100, 100);
	}
	sim->RebuildFreeList(false);
	sim->forceStackingCheck = true;
	sim->CheckOverstacking();
	ASSERT_EQ(Count(PT_NBHL), 1);
	// Clearing the mass leaves only what the hole adds during the next step, 1501 / 1000 = 1.501
	// for the 1501 stacked grains.
	sim->gravityInput.mass.Fill(0.0f);
	sim->StepParticles(0, MAX_PARTS);
	EXPECT_NEAR(sim->gravityInput.mass[25][25], 1.501f, 1e-5f);
	sim->EnableNewtonianGravity(true);
	ASSERT_NE(sim->gravitySolver, nullptr);
	sim->gravitySolver->Exchange(sim->gravityOutput, sim->gravityInput, true);
	sim->gravitySolver->Exchange(sim->gravityOutput, sim->gravityInput, false);
	// The columns 22 and 28 lie three cells to either side of the hole's column 25, so the two
	// forces must have opposite signs.
	EXPECT_GT(sim->gravityOutput.forceX[25][22], 0.0f) << "left of it the pull points right";
	EXPECT_LT(sim->gravityOutput.forceX[25][28], 0.0f) << "right of it the pull points left";
	sim->EnableNewtonianGravity(false);
}
