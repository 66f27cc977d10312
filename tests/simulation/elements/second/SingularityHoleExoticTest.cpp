// Singularities, gravity holes and exotic matter.
#include "SecondHalfTestSupport.h"
#include "graphics/renderer/RenderSettings.h"
#include "simulation/GravitySolver.h"
#include <climits>
#include <cmath>
#include <limits>

namespace
{
	using SingularityTest = SecondHalfTest;
	using GravityHoleTest = SecondHalfTest;
	using ExoticMatterTest = SecondHalfTest;

	// Adds the truth of three comparisons for each slot, so a slot counts once or not at all. The
	// scan must include lastActiveIndex itself, or a fragment in the last slot would be missed.
	int Fragments(const SecondHalfTest &, const Simulation &sim)
	{
		int count = 0;
		for (int i = 0; i <= sim.lastActiveIndex; i++)
		{
			int t = sim.parts[i].type;
			count += t == PT_PHOT || t == PT_NEUT || t == PT_ELEC;
		}
		return count;
	}
}

// The replay copies the generator before the singularity is added, so the two agree only if the
// life is the first draw creation makes. An extra draw before it would shift the value for some of
// the seeds.
TEST_F(SingularityTest, CreateDrawsItsLife)
{
	for (std::uint64_t seed : { 1ULL, 2ULL, 3ULL, 99ULL })
	{
		sim->rng.SetState({ seed, 614 });
		RNG replay = Replay();
		int i = Add(PT_SING, 100, 100);
		EXPECT_EQ(sim->parts[i].life, replay.Between(60, 109));
		// Frees the cell, so the next seed starts from the same empty place.
		sim->RemoveParticle(i);
	}
}

// The filled square is 3 by 3, and the diamond in the middle makes way for the singularity, which
// leaves eight. The generator state is compared too, because an unchanged count alone could also
// come from a draw that happened to fail.
TEST_F(SingularityTest, SurroundedByDiamondItSwallowsNothing)
{
	Fill(PT_DMND, 99, 99, 101, 101);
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
	// Each row gives the neighbour, both lives before the update, and what is expected after it.
	// Two singularities add their lives, 100 + 100 = 200, and leave tmp alone, while 200 + 200 is
	// refused. Other matter, and the singularity of life 10, adds 3 to life and 1 to tmp, so 100
	// becomes 103. At 253 the stone stays although the swallow draw comes true, as growth has
	// ended and the seeding draw fails.
	struct Case
	{
		int neighbour;
		int neighbourLife;
		int ownLife;
		int lifeAfter;
		int tmpAfter;
		bool swallowed;
	};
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
		// Every row needs an empty world, or a neighbour left over from the row before could be
		// swallowed as well.
		sim->ClearAll();
		int sing = Add(PT_SING, 100, 100);
		sim->parts[sing].life = c.ownLife;
		sim->parts[sing].temp = 300.0f;
		int other = Add(c.neighbour, 99, 99);
		sim->parts[other].life = c.neighbourLife;
		sim->parts[other].temp = 400.0f;
		// The swallow draw comes true, the one in 1000 that would seed a new singularity not.
		SeedWhere([](RNG &r) { return r.Chance(1, 3) && !r.Chance(1, 1000); });
		EXPECT_EQ(Update(sing), 0);
		EXPECT_EQ(sim->parts[other].type, c.swallowed ? 0 : c.neighbour) << c.neighbour << " " << c.ownLife;
		EXPECT_EQ(sim->parts[sing].life, c.lifeAfter) << c.neighbour << " " << c.ownLife;
		EXPECT_EQ(sim->parts[sing].tmp, c.tmpAfter);
		// The temperature of what is swallowed is added and not averaged: 300 + 400 = 700.
		EXPECT_FLOAT_EQ(sim->parts[sing].temp, c.swallowed ? 700.0f : 300.0f);
	}
}

// At life 253 a neighbour is turned into a singularity in its own slot, which is why the stone's
// index is looked at afterwards. It takes two draws to come true, the one in three and then the
// one in 1000.
TEST_F(SingularityTest, FullSingularitySeedsANewOneWithADrawnLife)
{
	int sing = Add(PT_SING, 100, 100);
	sim->parts[sing].life = 253;
	int stone = Add(PT_STNE, 99, 99);
	SeedWhere([](RNG &r) { return r.Chance(1, 3) && r.Chance(1, 1000); });
	RNG replay = Replay();
	// The replay has to follow the draws in order: two for the chances, then a life that is thrown
	// away, then the life that stays. Leaving out the first life would compare with the wrong
	// number.
	replay.Next();
	replay.Next();
	replay.Between(60, 109);
	int life = replay.Between(60, 109);
	Update(sing);
	ASSERT_EQ(sim->parts[stone].type, PT_SING);
	EXPECT_EQ(sim->parts[stone].life, life);
}

// Pressure is indexed row first, with four pixels to a cell, so (100, 100) lies in [25][25]. A
// cell that moves covers a tenth of the gap to -50: from -60 it goes to -59, from 10 to 4 and from
// 0 to -5.
TEST_F(SingularityTest, PullsTheAirTowardsMinusItsLife)
{
	int sing = Add(PT_SING, 100, 100);
	sim->parts[sing].life = 50;
	sim->parts[sing].tmp = 0;
	// Below the target the cell and those above and below rise; the others move either way.
	sim->pressure[25][25] = -60.0f;
	sim->pressure[24][25] = 10.0f;
	sim->pressure[25][26] = 10.0f;
	Fill(PT_DMND, 99, 99, 101, 99);
	Update(sing);
	EXPECT_FLOAT_EQ(sim->pressure[25][25], -59.0f);
	// This cell lies in the same column and above the target of -50, so it keeps its 10. The cell
	// below keeps its 0 for the same reason.
	EXPECT_FLOAT_EQ(sim->pressure[24][25], 10.0f);
	EXPECT_FLOAT_EQ(sim->pressure[26][25], 0.0f);
	EXPECT_FLOAT_EQ(sim->pressure[25][26], 4.0f);
	EXPECT_FLOAT_EQ(sim->pressure[26][26], -5.0f);
	EXPECT_FLOAT_EQ(sim->pressure[25][24], -5.0f);
	EXPECT_FLOAT_EQ(sim->pressure[24][24], -5.0f);
	EXPECT_FLOAT_EQ(sim->pressure[24][26], 0.0f) << "the upper right cell is left out";
	EXPECT_FLOAT_EQ(sim->pressure[26][24], 0.0f) << "the lower left cell is left out";
}

// The fragment counts fit pi times the square of the swallowed number divided by 8, with both
// steps cut to whole numbers. For 64 that is 8 * 8 * pi, or 201; for 247 it is 30 * 30 * pi, or
// 2827; 7 gives 0. The sign does not matter, and from 255 on the count stays at 3019, which also
// covers INT_MIN, whose absolute value does not fit an int.
TEST_F(SingularityTest, BurstSizeFollowsWhatItSwallowed)
{
	struct Case
	{
		int swallowed;
		int fragments;
	};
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
		// The pressure takes the swallowed number as it is, with its sign and without the limit
		// that holds for the fragments. It reaches one cell around the centre, from 24 to 26, and
		// cell 27 is untouched.
		EXPECT_FLOAT_EQ(sim->pressure[24][24], float(c.swallowed));
		EXPECT_FLOAT_EQ(sim->pressure[26][26], float(c.swallowed));
		EXPECT_FLOAT_EQ(sim->pressure[27][27], 0.0f);
	}
}

// A swallowed number of 8 gives three fragments, few enough to check one by one. Their values are
// drawn, so only the ranges are tested: life from 0 to 299 and a speed of at most 5.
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
		EXPECT_LE(std::hypot(part.vx, part.vy), 5.0f);
	}
	// Without this count the test would pass even if no fragment existed, since the checks in the
	// loop would never run.
	EXPECT_EQ(seen, 3);
}

// A swallowed number of 300 asks for 3019 fragments while about five slots are free, so creation
// has to fail partway through the burst. The update must still end normally and return 1.
TEST_F(SingularityTest, BurstStopsWhenTheWorldIsFull)
{
	int sing = Add(PT_SING, 100, 100);
	sim->parts[sing].life = 0;
	sim->parts[sing].tmp = 300;
	// Leave room for a few fragments only.
	for (int k = 0; k < MAX_PARTS && sim->freeListHead != -1; k++)
	{
		if (sim->partCount >= MAX_PARTS - 5)
		{
			break;
		}
		// Takes slots from the free list by hand. The life of a free slot holds the index of the
		// next free one, so the head moves on through it. The particle count and the last active
		// index have to be kept in step, because the simulation relies on both.
		int i = sim->freeListHead;
		sim->freeListHead = sim->parts[i].life;
		sim->parts[i].type = PT_DMND;
		sim->parts[i].x = 2.0f;
		sim->parts[i].y = 2.0f;
		sim->partCount++;
		sim->lastActiveIndex = std::max(sim->lastActiveIndex, i);
	}
	EXPECT_EQ(Update(sing), 1);
	// Either the list has run out or at most one slot is still free.
	EXPECT_EQ(sim->freeListHead == -1 || sim->partCount >= MAX_PARTS - 1, true);
}

TEST_F(GravityHoleTest, HolesAddOrTakeTheirMass)
{
	struct Case
	{
		int tmp;
		float mass;
	};
	const Case cases[] = { { 0, 0.1f }, { 50, 0.1f }, { 5000, 5.0f }, { 100000, 51.2f }, { INT_MAX, 51.2f }, { INT_MIN, 0.1f } };
	for (int hole : { PT_NBHL, PT_NWHL })
	{
		for (const Case &c : cases)
		{
			sim->ClearAll();
			sim->gravityInput.mass[25][25] = 1.0f;
			int i = Add(hole, 101, 102);
			sim->parts[i].tmp = c.tmp;
			EXPECT_EQ(Update(i), 0);
			float expected = hole == PT_NBHL ? 1.0f + c.mass : 1.0f - c.mass;
			EXPECT_FLOAT_EQ(sim->gravityInput.mass[25][25], expected) << hole << " " << c.tmp;
		}
	}
}

// 1501 grains in one pixel collapse into a single hole that remembers how many it replaced, which
// gives a mass of 1501 / 1000 = 1.501.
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
	// Cleared so that the mass read after the step comes from the step alone.
	sim->gravityInput.mass.Fill(0.0f);
	sim->StepParticles(0, MAX_PARTS);
	EXPECT_NEAR(sim->gravityInput.mass[25][25], 1.501f, 1e-5f);
	sim->EnableNewtonianGravity(true);
	ASSERT_NE(sim->gravitySolver, nullptr);
	sim->gravitySolver->Exchange(sim->gravityOutput, sim->gravityInput, true);
	sim->gravitySolver->Exchange(sim->gravityOutput, sim->gravityInput, false);
	// Columns 22 and 28 lie three cells to either side of the hole in column 25, so a pull towards
	// it must have opposite signs there.
	EXPECT_GT(sim->gravityOutput.forceX[25][22], 0.0f) << "left of it the pull points right";
	EXPECT_LT(sim->gravityOutput.forceX[25][28], 0.0f) << "right of it the pull points left";
	sim->EnableNewtonianGravity(false);
}

// The table fits a count that is first lowered by one and then compared with 6000. 6002 becomes
// 6001 and overloads, 6001 becomes 6000 and does not, and 0 is raised back to 1. INT_MIN wraps to
// INT_MAX and so overloads. Excited matter has its count set to 10000 as well but keeps its type.
TEST_F(ExoticMatterTest, OverloadTurnsItIntoWarpUnlessExcited)
{
	struct Case
	{
		int life;
		int electrons;
		int result;
		int type;
		int electronsAfter;
	};
	const Case cases[] = {
		{ 1000, 6002, 1, PT_WARP, 10000 },
		{ 1500, 6002, 0, PT_EXOT, 10000 },
		{ 1000, 6001, 0, PT_EXOT, 6000 },
		{ 1000, 0, 0, PT_EXOT, 1 },
		// The count wraps like every field a script sets.
		{ 1000, INT_MIN, 1, PT_WARP, 10000 },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int i = Add(PT_EXOT, 100, 100);
		sim->parts[i].life = c.life;
		sim->parts[i].tmp2 = c.electrons;
		EXPECT_EQ(Update(i), c.result) << c.life << " " << c.electrons;
		EXPECT_EQ(sim->parts[i].type, c.type) << c.life << " " << c.electrons;
		EXPECT_EQ(sim->parts[i].tmp2, c.electronsAfter) << c.life << " " << c.electrons;
	}
}

TEST_F(ExoticMatterTest, ElectronsWarmTheAirAndSqueezedHotMatterWarps)
{
	int i = Add(PT_EXOT, 100, 100);
	sim->parts[i].tmp2 = 81;
	Update(i);
	// The count drops from 81 to 80 before it is used, hence the factor of 80.
	EXPECT_FLOAT_EQ(sim->pressure[25][25], 80.0f * 6.25e-6f);
	EXPECT_EQ(sim->parts[i].tmp, 243) << "the counter counts down";

	sim->ClearAll();
	i = Add(PT_EXOT, 100, 100);
	sim->parts[i].tmp2 = 300;
	sim->parts[i].temp = 9500.0f;
	sim->pressure[25][25] = 201.0f;
	EXPECT_EQ(Update(i), 1);
	EXPECT_EQ(sim->parts[i].type, PT_WARP);
	// 300 electrons are far from an overload, so here heat and pressure cause the change. The
	// count of 6000 tells this path from the overload, which leaves 10000.
	EXPECT_EQ(sim->parts[i].tmp2, 6000);
}

// The counter is lowered first and set to 250 if it then lies outside its range. 1 drops to 0 and
// starts again, 251 reaches 250 by itself, 252 gives 251 and is cut, and INT_MIN wraps to INT_MAX
// and is cut too.
TEST_F(ExoticMatterTest, CounterWrapsIntoItsRange)
{
	for (auto [tmp, after] : { std::pair{ 1, 250 }, { 251, 250 }, { 252, 250 }, { 100, 99 }, { INT_MIN, 250 } })
	{
		sim->ClearAll();
		int i = Add(PT_EXOT, 100, 100);
		sim->parts[i].tmp = tmp;
		Update(i);
		EXPECT_EQ(sim->parts[i].tmp, after) << tmp;
	}
}

// Below 273.15 degrees uncharged matter stops and lowers the pressure by 0.01, while matter
// charged with PT_PROT loses one degree per update instead. At 50 it still only cools to 49;
// starting at 49 it changes type.
TEST_F(ExoticMatterTest, ColdMatterStopsAndDrawsTheAirInUnlessCharged)
{
	struct Case
	{
		float temp;
		int ctype;
		float pressure;
		int type;
		float tempAfter;
	};
	const Case cases[] = {
		{ 270.0f, 0, -0.01f, PT_EXOT, 270.0f },
		{ 274.0f, 0, 0.0f, PT_EXOT, 274.0f },
		{ 270.0f, PT_PROT, 0.0f, PT_EXOT, 269.0f },
		{ 50.0f, PT_PROT, 0.0f, PT_EXOT, 49.0f },
		{ 49.0f, PT_PROT, 0.0f, PT_HFLM, -1.0f },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int i = Add(PT_EXOT, 100, 100);
		Particle &part = sim->parts[i];
		part.temp = c.temp;
		part.ctype = c.ctype;
		// With no electrons the load adds no pressure of its own, so the expected values can be
		// exact.
		part.tmp2 = 0;
		part.vx = 1.0f;
		part.vy = -1.0f;
		Update(i);
		EXPECT_EQ(part.type, c.type) << c.temp << " " << c.ctype;
		EXPECT_FLOAT_EQ(sim->pressure[25][25], c.pressure) << c.temp << " " << c.ctype;
		// Once the type has changed, the remaining fields belong to another element and are not
		// compared.
		if (c.type != PT_EXOT)
		{
			continue;
		}
		EXPECT_FLOAT_EQ(part.temp, c.tempAfter);
		bool stopped = c.temp < 273.15f && !c.ctype;
		EXPECT_FLOAT_EQ(part.vx, stopped ? 0.0f : 1.0f);
		// A new particle starts with 244 here, and each update takes one off. Stopped matter loses
		// a second one, hence 242.
		EXPECT_EQ(part.tmp, stopped ? 242 : 243);
	}
}

// The neighbour stands two pixels away on the diagonal, so the reach is more than the adjacent
// cells. A charged neighbour passes its ctype on. Molten titanium or gold uses the exotic matter
// up and returns 1, while molten metal of type PT_METL leaves it as it was.
TEST_F(ExoticMatterTest, NeighboursChargeExciteAndDissolveIt)
{
	struct Case
	{
		int neighbour;
		int ctype;
		int life;
		int result;
		int ownCtype;
	};
	const Case cases[] = {
		{ PT_EXOT, PT_PROT, 1000, 0, PT_PROT },
		{ PT_LAVA, PT_TTAN, 0, 1, 0 },
		{ PT_LAVA, PT_GOLD, 0, 1, 0 },
		{ PT_LAVA, PT_METL, 0, 0, 0 },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int i = Add(PT_EXOT, 100, 100);
		int j = Add(c.neighbour, 98, 98);
		sim->parts[j].ctype = c.ctype;
		sim->parts[j].life = c.life;
		SeedWhere([](RNG &r) { return r.Chance(1, 10); });
		EXPECT_EQ(Update(i), c.result) << c.neighbour << " " << c.ctype;
		if (c.result)
		{
			EXPECT_EQ(sim->parts[i].type, 0);
			EXPECT_EQ(sim->parts[j].ctype, PT_VIBR) << "the molten metal becomes vibranium";
		}
		else
		{
			EXPECT_EQ(sim->parts[i].ctype, c.ownCtype);
		}
	}
}

// On success the particle takes the neighbour's type in its own slot and the update returns 1.
// Diamond and the gravity hole are exceptions that leave it exotic.
TEST_F(ExoticMatterTest, ExcitedMatterBecomesWhatItTouches)
{
	for (auto [neighbour, becomes] : { std::pair{ PT_STNE, true }, { PT_DMND, false }, { PT_NBHL, false }, { PT_WATR, true } })
	{
		sim->ClearAll();
		int i = Add(PT_EXOT, 100, 100);
		sim->parts[i].life = 1500;
		sim->parts[i].tmp = 246;
		Add(neighbour, 101, 101);
		EXPECT_EQ(Update(i), becomes ? 1 : 0) << neighbour;
		EXPECT_EQ(sim->parts[i].type, becomes ? neighbour : PT_EXOT) << neighbour;
	}
}

// The giver first loses one electron, 501 to 500, and then hands over half of the difference: (500
// - 100) / 2 = 200. Both end at 300.
TEST_F(ExoticMatterTest, ElectronsAreSharedDownWithExoticMatterAround)
{
	int i = Add(PT_EXOT, 100, 100);
	int j = Add(PT_EXOT, 101, 100);
	sim->parts[i].tmp2 = 501;
	sim->parts[j].tmp2 = 100;
	// The first try, (1, 0), finds the neighbour.
	SeedWhere([](RNG &r) { return r.Between(-2, 2) == 1 && r.Between(-2, 2) == 0; });
	Update(i);
	EXPECT_EQ(sim->parts[i].tmp2, 500 - 200);
	EXPECT_EQ(sim->parts[j].tmp2, 300);
}

// The excitation happens in the neutron's update, so that is the one called. With 400 seeds about
// 20 hits are expected, and the wide bounds allow for chance. The seeds are fixed, so every run
// gives the same count.
TEST_F(ExoticMatterTest, NeutronsExciteIt)
{
	int excited = 0;
	for (std::uint64_t seed = 1; seed <= 400; seed++)
	{
		sim->ClearAll();
		int exot = Add(PT_EXOT, 101, 100);
		int neutron = Add(PT_NEUT, 100, 100);
		sim->rng.SetState({ seed, 614 });
		Update(neutron);
		excited += sim->parts[exot].life == 1500;
	}
	EXPECT_GT(excited, 5) << "about one in twenty";
	EXPECT_LT(excited, 50);
}

TEST_F(ExoticMatterTest, LooksByExcitementAndLoad)
{
	int i = Add(PT_EXOT, 100, 100);
	Particle &part = sim->parts[i];
	part.life = 1500;
	part.tmp = 120;
	part.temp = 500.0f;
	Look excited = Graphics(i);
	// The mix of float and double and the whole-number division have to be kept, as the result is
	// cut to an int and could otherwise be off by one. Here 1200 / 29 gives 41 and the sine part
	// about -8.4, so the grey is 112.
	int grey = int(std::sin(double(500.0f * 0.013f + 6.0f)) * 127.0 + double(120 * 10 / 29) + 80.0);
	EXPECT_EQ(excited.red, grey);
	EXPECT_EQ(excited.blue, grey);
	EXPECT_EQ(excited.alpha, 20);
	EXPECT_EQ(excited.pixelMode, PMODE_FLAT | FIRE_ADD | PMODE_BLUR);

	part.life = 1000;
	part.tmp2 = 0;
	Look calm = Graphics(i);
	float c = 500.0f * 0.00045f;
	// Red comes to about -42 here, so the colour is expected without being limited to 0 and above.
	EXPECT_EQ(calm.red, int(double(std::sin(c + 4.0f) * 127.0f) + double(120 * 10 / 17)));
	EXPECT_EQ(calm.green, int(double(std::sin(c + 6.0f) * 127.0f) + double(120 * 10 / 17)));
	EXPECT_EQ(calm.fireRed, calm.red);

	// Loaded to the full the flicker always shows.
	part.tmp2 = 1001;
	Look flicker = Graphics(i);
	float l = 1001.0f * 0.04045f;
	EXPECT_EQ(flicker.red, int(std::sin(l + 4.0f) * 127.0f + 150.0f));
	EXPECT_EQ(flicker.fireAlpha, 100);
	EXPECT_EQ(flicker.pixelMode, PMODE_FLAT | PMODE_FLARE);

	// What a script may set draws without overflow or an undefined conversion.
	part.life = 1500;
	// Ten times INT_MAX does not fit an int, and a NaN has no int value, so both need care before
	// the colour is worked out. The expected red is 0.
	part.tmp = INT_MAX;
	part.temp = std::numeric_limits<float>::quiet_NaN();
	Look odd = Graphics(i);
	EXPECT_EQ(odd.red, 0);
	part.life = 0;
	part.tmp2 = 0;
	Look oddCalm = Graphics(i);
	EXPECT_EQ(oddCalm.red, 0);
	EXPECT_EQ(oddCalm.alpha, INT_MAX / 6);
}
