// Lightning bolts, the tesla coil's strength and the destroyer.
#include "../ElementTestSupport.h"
#include <cmath>

class LightningTest : public ElementTest
{
protected:
	// Creates a bolt with v as its creation value. Tests that need a special state overwrite the
	// fields afterwards.
	int Bolt(int v, int x = 300, int y = 200)
	{
		int i = sim->CreateParticle(-1, x, y, PT_LIGH, v);
		EXPECT_GE(i, 0);
		return i;
	}
};

TEST_F(LightningTest, CreationValueSetsLifeAndTemperature)
{
	struct Case
	{
		int v;
		int life;
	};
	// Negative values fall back to a life of 30, zero is kept, and values above 55 are cut, so 70
	// gives 55 and a temperature of 55 * 150 = 8250.
	for (Case c : { Case{ 0, 0 }, Case{ -1, 30 }, Case{ -7, 30 }, Case{ 20, 20 }, Case{ 55, 55 }, Case{ 70, 55 } })
	{
		SCOPED_TRACE(c.v);
		sim->ClearAll();
		int i = Bolt(c.v);
		EXPECT_EQ(sim->parts[i].life, c.life);
		EXPECT_FLOAT_EQ(sim->parts[i].temp, float(c.life) * 150.0f);
		EXPECT_EQ(sim->parts[i].tmp2, 4);
		int angle = sim->parts[i].tmp;
		EXPECT_TRUE(angle >= 250 && angle <= 290) << "downwards within 20 degrees: " << angle;
	}
}

TEST_F(LightningTest, ZeroGravityGivesARandomDirection)
{
	sim->gravityMode = GRAV_OFF;
	// Copied before the bolt is made, so that it repeats the two draws of the creation: first the
	// direction in thousandths of a radian, then the spread of up to 20 degrees.
	RNG replay = Replay();
	float a = float(replay.Between(0, 6283)) * 0.001f;
	float gx = std::cos(a) * 0.04f;
	float gy = std::sin(a) * 0.04f;
	// y grows downwards, hence the minus sign. The angle plus spread can be as low as -180 - 20 =
	// -200, and adding 360 before the remainder keeps the result from 0 to 359.
	int expected = (int(std::atan2(-gy, gx) * 57.295776f) + replay.Between(-20, 20) + 360) % 360;
	int i = Bolt(10);
	EXPECT_EQ(sim->parts[i].tmp, expected);
}

TEST_F(LightningTest, LifeZeroIsRemovedOnItsFirstUpdate)
{
	int i = Bolt(0);
	EXPECT_EQ(Update(i), 1);
	EXPECT_EQ(sim->parts[i].type, 0);
	EXPECT_EQ(Count(PT_LIGH), 0);
}

TEST_F(LightningTest, SegmentsAreRemovedOnTheThirdFrameAfterTheirOwn)
{
	// With life 2 the last cell of the segment gets a life of 1 or less: no further tips.
	Bolt(2);
	Frames(1);
	int drawn = Count(PT_LIGH);
	ASSERT_GT(drawn, 2);
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		if (sim->parts[i].type == PT_LIGH)
		{
			// The bolt is created with a tmp2 of 4; after the frame in which it draws, it and the
			// cells it drew stand at 7 and so disappear together.
			EXPECT_EQ(sim->parts[i].tmp2, 7) << i;
		}
	}
	Frames(2);
	EXPECT_EQ(Count(PT_LIGH), drawn);
	Frames(1);
	EXPECT_EQ(Count(PT_LIGH), 0);
}

TEST_F(LightningTest, BoltStopsAtBlackHolesButPassesOrdinaryParticles)
{
	sim->gravityMode = GRAV_OFF;
	Add(PT_DMND, 296, 200);
	Add(PT_BHOL, 290, 200);
	int i = Bolt(30, 300, 200);
	// An angle of 180 points left, towards the diamond and then the black hole. The seed below
	// makes the random bend zero, so the path stays on row 200.
	sim->parts[i].tmp = 180;
	SeedWhere([](RNG &r) { return r.Between(-30, 30) == 0; });
	Update(i);
	EXPECT_EQ(TypeAt(295, 200), PT_LIGH) << "behind the diamond";
	for (int x = 250; x < 290; x++)
	{
		EXPECT_NE(TypeAt(x, 200), PT_LIGH) << x;
	}
}

TEST_F(LightningTest, OverflowingPowerTurnsNegativeAndFillsTheAirHeat)
{
	sim->aheat_enable = 1;
	int i = Bolt(10);
	// Close to the largest int, 2147483647, so even doubling it leaves the range and the computed
	// power wraps around.
	sim->parts[i].life = 2000000000;
	sim->parts[i].temp = MAX_TEMP;
	sim->parts[i].tmp2 = 8;
	int fire = Add(PT_FIRE, 301, 200);
	sim->parts[fire].temp = 1000.0f;
	Update(i);
	EXPECT_FLOAT_EQ(sim->ambientHeat[200 / CELL][300 / CELL], MAX_TEMP);
	EXPECT_FLOAT_EQ(sim->parts[fire].temp, 0.0f) << "a negative power cools, clamped at 0";
}

TEST_F(LightningTest, HeatsPipesOnlyWhenTheyConduct)
{
	struct Case
	{
		int tmp;
		bool heated;
	};
	for (Case c : { Case{ 0, false }, Case{ 1, true } })
	{
		sim->ClearAll();
		int i = Bolt(10);
		sim->parts[i].tmp2 = 8;
		int pipe = Add(PT_PIPE, 302, 200);
		sim->parts[pipe].tmp = c.tmp;
		Update(i);
		// 1000 lies between the temperature of an untouched pipe and that of one hit by the bolt,
		// so the exact heat does not matter.
		EXPECT_EQ(sim->parts[pipe].temp > 1000.0f, c.heated);
	}
}

TEST_F(LightningTest, TeslaCoilStrengthFromTheBrush)
{
	struct Case
	{
		int v;
		int tmp;
	};
	for (Case c : { Case{ -1, 0 }, Case{ 20, 20 }, Case{ 300, 300 }, Case{ 500, 300 } })
	{
		SCOPED_TRACE(c.v);
		sim->ClearAll();
		int i = sim->CreateParticle(-1, 100, 100, PT_TESC, c.v);
		EXPECT_EQ(sim->parts[i].tmp, c.tmp);
	}
}

// Adds nothing to the fixture; it only gives the destroyer tests a suite name of their own.
class DestroyerTest : public LightningTest
{
};

TEST_F(DestroyerTest, SparesDiamondClonesAndItself)
{
	for (int t : { PT_DMND, PT_CLNE, PT_BCLN, PT_PCLN, PT_PBCN, PT_DEST })
	{
		SCOPED_TRACE(t);
		sim->ClearAll();
		// The block covers the destroyer's whole reach of two cells each way. Its centre is
		// replaced, leaving 24 particles of the type, or 25 when the type is the destroyer itself.
		Fill(t, 98, 98, 102, 102);
		int i = ID(sim->pmap[100][100]);
		sim->RemoveParticle(i);
		i = Add(PT_DEST, 100, 100);
		sim->parts[i].life = 50;
		// Each update picks a random cell, so many are run; an unchanged life and pressure show
		// that no pick counted as a hit.
		for (int k = 0; k < 40; k++)
		{
			Update(i);
		}
		EXPECT_EQ(sim->parts[i].life, 50);
		EXPECT_FLOAT_EQ(Pressure(100, 100), 0.0f);
		EXPECT_EQ(Count(t), t == PT_DEST ? 25 : 24);
	}
}

TEST_F(DestroyerTest, BreaksSolidsAndHeatsWhatItSpares)
{
	int i = Add(PT_DEST, 100, 100);
	int iron = Add(PT_IRON, 101, 100);
	// The first two draws aim at the iron at offset (1, 0), the third is the new life, and the
	// last is the 1 in 3 chance of breaking the target.
	SeedWhere([](RNG &r) { return r.Between(-2, 2) == 1 && r.Between(-2, 2) == 0 && (r.Between(30, 49), r.Chance(1, 3)); });
	RNG replay = Replay();
	replay.Between(-2, 2);
	replay.Between(-2, 2);
	int life = replay.Between(30, 49);
	Update(i);
	EXPECT_EQ(sim->parts[iron].type, 0);
	// Breaking the iron costs 12 of the life just drawn, so between 18 and 37 remain.
	EXPECT_EQ(sim->parts[i].life, life - 12);
	EXPECT_FLOAT_EQ(Pressure(100, 100), 140.0f);
	EXPECT_FLOAT_EQ(sim->parts[i].temp, MAX_TEMP);

	sim->ClearAll();
	i = Add(PT_DEST, 100, 100);
	iron = Add(PT_IRON, 101, 100);
	// The same aim, but the chance misses: the iron survives and is heated to the limit instead.
	SeedWhere([](RNG &r) { return r.Between(-2, 2) == 1 && r.Between(-2, 2) == 0 && (r.Between(30, 49), !r.Chance(1, 3)); });
	Update(i);
	EXPECT_EQ(sim->parts[iron].type, PT_IRON);
	EXPECT_FLOAT_EQ(sim->parts[iron].temp, MAX_TEMP);
}
