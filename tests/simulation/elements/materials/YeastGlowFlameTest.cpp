/*
 * Checks yeast, glow, brick and cold flame, partly through single updates and partly through the
 * look that each gives the renderer. Where chance decides, a seed is chosen for which the wanted
 * draws come out, and the test then reads types, fields or the generator state. Glow links the two
 * halves: its update records pressure and motion in ctype and tmp, and its look is computed from
 * those fields. A closing scene runs yeast through whole frames in a warm box.
 */
#include "../ElementTestSupport.h"

namespace
{
	class YeastGlowFlameTest : public ElementTest
	{
	};
}

TEST_F(YeastGlowFlameTest, YeastDrawsForEveryDeadNeighbourEvenInLegacyMode)
{
	for (int legacy : { 0, 1 })
	{
		sim->ClearAll();
		sim->legacyEnable = legacy;
		int yeast = Add(PT_YEST, 100, 100);
		// Below the range in which yeast grows, so growth adds no draws to the count.
		sim->parts[yeast].temp = 295.15f;
		Add(PT_DYST, 99, 100);
		Add(PT_DYST, 101, 101);
		// The first draw succeeds and the second fails. Code that stopped scanning after the first
		// success would leave the generator one step short of the expected state.
		SeedWhere([](RNG &rng) { return rng.Chance(1, 6) && !rng.Chance(1, 6); });
		RNG expected = Replay();
		expected.Next();
		expected.Next();
		EXPECT_EQ(Update(yeast), 0);
		// Legacy mode suppresses the change of type but not the draws.
		EXPECT_EQ(sim->parts[yeast].type, legacy ? PT_YEST : PT_DYST) << legacy;
		EXPECT_EQ(sim->rng.GetState(), expected.GetState()) << "one draw per dead neighbour";
	}
	sim->legacyEnable = 0;
}

TEST_F(YeastGlowFlameTest, YeastGrowsOnlyStrictlyBetween303And317K)
{
	struct Case
	{
		float temp;
		bool grows;
	};
	// Both bounds themselves must fail, so the comparison has to be strict at each end.
	for (Case c : { Case{ 303.0f, false }, Case{ 310.0f, true }, Case{ 317.0f, false } })
	{
		sim->ClearAll();
		int yeast = Add(PT_YEST, 100, 100);
		sim->parts[yeast].temp = c.temp;
		// The two draws are cell offsets, the first for y and the second for x: 1 and -1 put the
		// new yeast at 99, 101.
		SeedWhere([](RNG &rng) {
			int a = rng.Between(-1, 1);
			int b = rng.Between(-1, 1);
			return a == 1 && b == -1;
		});
		Update(yeast);
		EXPECT_EQ(TypeAt(99, 101), c.grows ? PT_YEST : 0) << c.temp;
	}
}

TEST_F(YeastGlowFlameTest, GlowIsConsumedByGelAtOnceAndByWaterRarely)
{
	int glow = Add(PT_GLOW, 100, 100);
	int gel = Add(PT_GEL, 101, 100);
	// A nonzero tmp shows that the gel's content is cleared when it turns into PT_RSST.
	sim->parts[gel].tmp = 40;
	EXPECT_EQ(Update(glow), 1);
	EXPECT_EQ(sim->parts[glow].type, 0);
	EXPECT_EQ(sim->parts[gel].type, PT_RSST);
	EXPECT_EQ(sim->parts[gel].tmp, 0);

	sim->ClearAll();
	glow = Add(PT_GLOW, 100, 100);
	int water = Add(PT_WATR, 100, 101);
	// The same pair is updated twice. A failed draw must leave both particles as they are, so the
	// second seed can still make the reaction happen.
	SeedWhere([](RNG &rng) { return !rng.Chance(1, 400); });
	EXPECT_EQ(Update(glow), 0);
	EXPECT_EQ(sim->parts[water].type, PT_WATR);
	SeedWhere([](RNG &rng) { return rng.Chance(1, 400); });
	EXPECT_EQ(Update(glow), 1);
	EXPECT_EQ(sim->parts[water].type, PT_DEUT);
	EXPECT_EQ(sim->parts[water].life, 10);
}

TEST_F(YeastGlowFlameTest, GlowRecordsPressureAndMotion)
{
	struct Case
	{
		float pressure;
		int ctype;
	};
	// The recorded value is 16 times the pressure, cut to an integer and not below 0: 2.0 gives
	// 32, -3.0 gives 0 and 0.1 gives 1.6, stored as 1.
	for (Case c : { Case{ 2.0f, 32 }, Case{ -3.0f, 0 }, Case{ 0.1f, 1 } })
	{
		int glow = Add(PT_GLOW, 100, 100);
		Pressure(100, 100) = c.pressure;
		sim->velocityX[100 / CELL][100 / CELL] = -1.0f;
		sim->parts[glow].vx = 0.5f;
		Update(glow);
		EXPECT_EQ(sim->parts[glow].ctype, c.ctype) << c.pressure;
		// Motion alone decides this field, so it is 48 for all three pressures.
		EXPECT_EQ(sim->parts[glow].tmp, 16 + 32);
		// Frees the cell for the glow of the next row.
		sim->RemoveParticle(glow);
	}
}

TEST_F(YeastGlowFlameTest, GlowLookFromTemperaturePressureAndMotion)
{
	int glow = Add(PT_GLOW, 100, 100);
	sim->parts[glow].temp = 315.15f;
	sim->parts[glow].ctype = 32;
	sim->parts[glow].tmp = 400;
	Look look = LookOf(glow);
	EXPECT_EQ(look.fireRed, 20);
	EXPECT_EQ(look.fireGreen, 32);
	EXPECT_EQ(look.fireBlue, 80);
	EXPECT_EQ(look.fireAlpha, 64);
	// 72 + 96 + 255 = 423 is above any draw + 257: the bright form.
	EXPECT_EQ(look.red, 72 - 54);
	EXPECT_EQ(look.green, 96 - 54);
	EXPECT_EQ(look.blue, 255 - 54);
	EXPECT_EQ(look.pixelMode, FIRE_ADD | PMODE_ADD | PMODE_GLOW);
	// Without recorded pressure and motion the sum is too low for the bright form. Red stays at 72
	// because it comes from the temperature, and the 54 is not taken off.
	sim->parts[glow].tmp = 0;
	sim->parts[glow].ctype = 0;
	Look dim = LookOf(glow);
	EXPECT_EQ(dim.pixelMode, PMODE_FLAT | PMODE_BLUR);
	EXPECT_EQ(dim.red, 72);
}

TEST_F(YeastGlowFlameTest, HotBrickAndColdFlameLooks)
{
	int brick = Add(PT_BRCK, 100, 100);
	sim->parts[brick].tmp = 1;
	Look hot = LookOf(brick);
	EXPECT_EQ(hot.pixelMode, PMODE_FLAT | FIRE_ADD);
	EXPECT_EQ(hot.blue, 0x80 + 100);
	EXPECT_EQ(hot.fireBlue, 0x80 + 100);
	EXPECT_EQ(hot.fireAlpha, 40);
	sim->parts[brick].tmp = 0;
	EXPECT_EQ(LookOf(brick).pixelMode, PMODE_FLAT);

	const auto &table = Renderer::coldFlameGradient;
	int flame = Add(PT_HFLM, 110, 100);
	// The second life is far past the end of the gradient, so the index must be held at the last
	// entry.
	for (int life : { 398, 1000 })
	{
		sim->parts[flame].life = life;
		Look look = LookOf(flame);
		EXPECT_EQ(look.pixelMode, FIRE_ADD);
		EXPECT_EQ(look.red, table.back().red);
		EXPECT_EQ(look.fireBlue, table.back().blue);
		EXPECT_EQ(look.fireAlpha, 255);
	}
	// Life is halved to find the gradient entry, and the odd value shows the truncation: 21 / 2
	// gives 10.
	sim->parts[flame].life = 21;
	EXPECT_EQ(LookOf(flame).green, table[10].green);
	EXPECT_GE(sim->parts[Add(PT_HFLM, 120, 100)].life, 50) << "created with a plasma's life";
}

TEST_F(YeastGlowFlameTest, SceneWarmYeastMultipliesInItsBox)
{
	// The walls enclose 19 by 19 free cells, 191 to 209 each way. The sides leave out the corners,
	// which the top and bottom rows already fill.
	Fill(PT_DMND, 190, 190, 210, 190);
	Fill(PT_DMND, 190, 210, 210, 210);
	Fill(PT_DMND, 190, 191, 190, 209);
	Fill(PT_DMND, 210, 191, 210, 209);
	// A box kept warm: the walls at yeast temperature, so that conduction does not cool it.
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		sim->parts[i].temp = 310.0f;
	}
	// Added after the loop that warms the walls, so it needs its temperature set separately, well
	// inside the growing range.
	int yeast = Add(PT_YEST, 200, 209);
	sim->parts[yeast].temp = 310.0f;
	SeededFrames(30);
	int grown = Count(PT_YEST);
	EXPECT_GT(grown, 1);
	for (int y = 191; y <= 209; y++)
	{
		for (int x = 191; x <= 209; x++)
		{
			int t = TypeAt(x, y);
			// Yeast may spread into empty cells, but nothing else may appear in the box.
			EXPECT_TRUE(t == 0 || t == PT_YEST) << x << ", " << y;
		}
	}
	for (int x = 190; x <= 210; x++)
	{
		EXPECT_EQ(TypeAt(x, 190), PT_DMND);
	}
}
