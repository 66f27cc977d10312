/*
 * Tests smoke, both kinds of coal and oxygen through their update and graphics steps, then coal
 * once more in real frames. Coal keeps three separate values: life counts down while it burns, tmp
 * counts down from 39 once it has been crushed, and tmp2 holds its highest temperature for
 * drawing. Reaching 0 is not the end in itself; the update that finds the 0 changes the type and
 * returns 1.
 */
#include "../ElementTestSupport.h"
#include <cmath>

namespace
{
	class SmokeCoalOxygenTest : public ElementTest
	{
	};
}

TEST_F(SmokeCoalOxygenTest, SmokeLooksTheSameForEveryParticle)
{
	Look look = LookOf(Add(PT_SMKE, 100, 100));
	// Smoke answers 1 here, while coal, whose colour depends on the particle's own state, answers
	// 0.
	EXPECT_EQ(look.result, 1);
	EXPECT_EQ(look.pixelMode, FIRE_BLEND);
	EXPECT_EQ(look.red, 55);
	EXPECT_EQ(look.blue, 55);
	EXPECT_EQ(look.fireAlpha, 75);
	EXPECT_EQ(look.fireGreen, 55);
}

TEST_F(SmokeCoalOxygenTest, DyingFlameLeavesSmokeOnlyBelow625K)
{
	struct Case
	{
		float temp;
		bool smoke;
	};
	for (Case c : { Case{ 600.0f, true }, Case{ 700.0f, false } })
	{
		sim->ClearAll();
		int fire = Add(PT_FIRE, 100, 100);
		sim->parts[fire].life = 1;
		sim->parts[fire].temp = c.temp;
		Update(fire);
		if (c.smoke)
		{
			ASSERT_EQ(sim->parts[fire].type, PT_SMKE) << c.temp;
			EXPECT_GE(sim->parts[fire].life, 250);
			EXPECT_LE(sim->parts[fire].life, 269);
		}
		else
		{
			EXPECT_NE(sim->parts[fire].type, PT_SMKE) << c.temp;
		}
	}
}

TEST_F(SmokeCoalOxygenTest, CoalCrumblesOnceCrushedWhateverThePressureDoesAfterwards)
{
	int coal = Add(PT_COAL, 100, 100);
	// The comparison is strict, so exactly 4.3 leaves tmp at its idle 50.
	Pressure(100, 100) = 4.3f;
	Update(coal);
	EXPECT_EQ(sim->parts[coal].tmp, 50) << "4.3 is not above 4.3";
	Pressure(100, 100) = 5.0f;
	Update(coal);
	EXPECT_EQ(sim->parts[coal].tmp, 39);
	Pressure(100, 100) = 0.0f;
	for (int k = 0; k < 39; k++)
	{
		ASSERT_EQ(Update(coal), 0);
	}
	EXPECT_EQ(sim->parts[coal].tmp, 0);
	EXPECT_EQ(sim->parts[coal].type, PT_COAL);
	EXPECT_EQ(Update(coal), 1);
	EXPECT_EQ(sim->parts[coal].type, PT_BCOL);
	// Checks the type found by position as well as the particle's own, since the two must agree
	// after the change.
	EXPECT_EQ(TypeAt(100, 100), PT_BCOL);
}

TEST_F(SmokeCoalOxygenTest, BrokenCoalBurnsButNeverCrumbles)
{
	int coal = Add(PT_BCOL, 100, 100);
	// A tmp of 0 under high pressure would make whole coal crumble, so both triggers are present
	// and must be ignored.
	sim->parts[coal].tmp = 0;
	Pressure(100, 100) = 10.0f;
	EXPECT_EQ(Update(coal), 0);
	EXPECT_EQ(sim->parts[coal].type, PT_BCOL);
	sim->parts[coal].life = 50;
	Update(coal);
	EXPECT_EQ(sim->parts[coal].life, 49) << "burning";
}

TEST_F(SmokeCoalOxygenTest, BurningCoalThrowsFireAndEndsAsFire)
{
	int coal = Add(PT_COAL, 100, 100);
	sim->parts[coal].life = 1;
	RNG replay = Replay();
	int a = replay.Between(-1, 1);
	int b = replay.Between(-1, 1);
	EXPECT_EQ(Update(coal), 0);
	EXPECT_EQ(sim->parts[coal].life, 0);
	// When both offsets are 0 the drawn place is the coal's own, so no fire can be looked for
	// there.
	if (a || b)
	{
		EXPECT_EQ(TypeAt(100 + b, 100 + a), PT_FIRE) << "fire at the drawn offset, row offset first";
	}
	EXPECT_EQ(Update(coal), 1);
	EXPECT_EQ(sim->parts[coal].type, PT_FIRE);
}

TEST_F(SmokeCoalOxygenTest, CoalRemembersItsHottestTemperatureForItsGlow)
{
	int coal = Add(PT_COAL, 100, 100);
	sim->parts[coal].temp = 1000.0f;
	Update(coal);
	sim->parts[coal].temp = 300.0f;
	Update(coal);
	EXPECT_EQ(sim->parts[coal].tmp2, 1000);
	Look look = LookOf(coal);
	EXPECT_EQ(look.red, 170) << "capped";
	EXPECT_EQ(look.green, 170);
	EXPECT_EQ(look.blue, 170);
	EXPECT_EQ(look.result, 0);
	// The first look, at 300 K, had no added red. Here sin(0.6283) * 226 is about 132.8, cut to
	// 132, so red is 302: the cap of 170 covers only the base, not the sum.
	sim->parts[coal].temp = 495.15f;
	Look hot = LookOf(coal);
	EXPECT_EQ(hot.red, 170 + int(std::sin(100 * 0.006283f) * 226.0f));
}

TEST_F(SmokeCoalOxygenTest, OxygenHeatsEveryFlameAndBecomesFireForEach)
{
	int oxygen = Add(PT_O2, 100, 100);
	int fire1 = Add(PT_FIRE, 99, 100);
	int fire2 = Add(PT_FIRE, 102, 102);
	sim->parts[fire2].tmp = 1;
	float before = sim->parts[fire1].temp;
	RNG replay = Replay();
	// The flame at (99, 100) comes before the one at (102, 102) in both columns and rows, so its
	// heat is the first draw.
	int heat1 = replay.Between(0, 99);
	Update(oxygen);
	EXPECT_EQ(sim->parts[oxygen].type, PT_FIRE);
	EXPECT_TRUE(sim->parts[oxygen].tmp & 2);
	EXPECT_FLOAT_EQ(sim->parts[fire1].temp, before + float(heat1));
	EXPECT_TRUE(sim->parts[fire1].tmp & 2);
	EXPECT_FLOAT_EQ(sim->parts[fire2].temp, 3473.0f) << "a flame with bit 0 jumps to 3473 K";
	// Bit 1 is added to the bit 0 already there. A flame with both bits is the kind that ends as
	// steam.
	EXPECT_EQ(sim->parts[fire2].tmp, 3);
}

TEST_F(SmokeCoalOxygenTest, OxygenIsNotLitByFusionPlasma)
{
	int oxygen = Add(PT_O2, 100, 100);
	int plasma = Add(PT_PLSM, 101, 100);
	sim->parts[plasma].tmp = 4;
	Update(oxygen);
	EXPECT_EQ(sim->parts[oxygen].type, PT_O2);
	sim->parts[plasma].tmp = 0;
	Update(oxygen);
	EXPECT_EQ(sim->parts[oxygen].type, PT_FIRE);
}

TEST_F(SmokeCoalOxygenTest, SceneCrushedCoalBreaksAfterItsCountdown)
{
	int coal = Add(PT_COAL, 200, 200);
	Add(PT_COAL, 201, 200);
	// Raises seven by seven blocks, so that lower pressure right next to the coal does not pull
	// its block down to 4.3 before it is crushed.
	for (int by = 200 / CELL - 3; by <= 200 / CELL + 3; by++)
	{
		for (int bx = 200 / CELL - 3; bx <= 200 / CELL + 3; bx++)
		{
			sim->pressure[by][bx] = 5.0f;
		}
	}
	SeededFrames(1);
	ASSERT_EQ(sim->parts[coal].tmp, 39);
	// One update per frame gives the same count as the direct calls: 39 frames to reach 0 and one
	// more to break.
	SeededFrames(39, 5);
	EXPECT_EQ(TypeAt(200, 200), PT_COAL);
	EXPECT_EQ(sim->parts[coal].tmp, 0);
	SeededFrames(1, 6);
	EXPECT_EQ(sim->parts[coal].type, PT_BCOL);
	EXPECT_EQ(Count(PT_BCOL), 2) << "both pieces crumbled together";
}
