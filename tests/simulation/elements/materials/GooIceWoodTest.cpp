/*
 * Checks how goo, ice, snow and wood react to pressure, temperature and their neighbours, mostly
 * by one Update of a single particle and once by whole frames over a block of goo. Random results
 * are pinned down in two ways: Replay gives a copy of the generator from which the coming draws
 * can be predicted, and SeedWhere picks a seed whose next draws meet a condition. Either has to
 * come before the Update it is meant for, since the update moves the shared generator on.
 */
#include "../ElementTestSupport.h"
#include <cmath>
#include <limits>

namespace
{
	using GooIceWoodTest = ElementTest;
}

TEST_F(GooIceWoodTest, GooHoldsUntilPressureLightsItsFuse)
{
	int goo = Add(PT_GOO, 100, 100);
	// Air is stored in cells of 4 by 4 pixels, so pixel 100 lies in cell 25. Drifting goo gains a
	// tenth of this velocity in each update, hence 0.2 and -0.1 below.
	sim->velocityX[25][25] = 2.0f;
	sim->velocityY[25][25] = -1.0f;
	Pressure(100, 100) = 1.0f;
	RNG expected = Replay();
	Update(goo);
	EXPECT_EQ(sim->parts[goo].life, 0);
	EXPECT_EQ(sim->parts[goo].vx, 0.0f) << "intact goo does not drift";
	EXPECT_EQ(sim->rng.GetState(), expected.GetState());

	Pressure(100, 100) = 1.5f;
	// The first update drew nothing, so this copy is still level with the simulation and yields
	// the very fuse the next update will draw.
	int fuse = expected.Between(300, 379);
	Update(goo);
	EXPECT_EQ(sim->parts[goo].life, fuse);
	EXPECT_FLOAT_EQ(sim->parts[goo].vx, 0.2f);
	EXPECT_FLOAT_EQ(sim->parts[goo].vy, -0.1f);

	Pressure(100, 100) = 0.0f;
	Update(goo);
	EXPECT_EQ(sim->parts[goo].life, fuse);
	EXPECT_FLOAT_EQ(sim->parts[goo].vx, 0.4f) << "a lit fuse keeps it drifting";
}

TEST_F(GooIceWoodTest, IceDissolvesInSaltOnlyAboveSaltWatersFreezingPoint)
{
	int ice = Add(PT_ICEI, 100, 100);
	int salt = Add(PT_SALT, 101, 100);
	int brine = Add(PT_SLTW, 101, 101);
	sim->parts[ice].temp = 250.0f;
	RNG expected = Replay();
	Update(ice);
	EXPECT_EQ(sim->parts[ice].type, PT_ICEI);
	EXPECT_EQ(sim->rng.GetState(), expected.GetState()) << "too cold to draw";

	sim->parts[ice].temp = 260.0f;
	SeedWhere([](RNG &r) { return r.Chance(1, 200); });
	expected = Replay();
	// Advances the copy by a single draw. The brine looks the same whether or not it was visited,
	// so the generator state is what proves that the update stopped at the salt.
	expected.Chance(1, 200);
	Update(ice);
	EXPECT_EQ(sim->parts[ice].type, PT_SLTW);
	EXPECT_EQ(sim->parts[salt].type, PT_SLTW);
	EXPECT_EQ(sim->parts[brine].type, PT_SLTW);
	EXPECT_EQ(sim->rng.GetState(), expected.GetState()) << "the update ends at the first dissolving";
}

TEST_F(GooIceWoodTest, SnowDissolvesAtAnyTemperatureAndGoesOn)
{
	int snow = Add(PT_SNOW, 100, 100);
	sim->parts[snow].temp = 100.0f;
	int first = Add(PT_SLTW, 99, 100);
	int second = Add(PT_SALT, 101, 100);
	// Both neighbours need their own winning draw, one after the other; the second is reached only
	// if the scan continues after the snow has already changed type.
	SeedWhere([](RNG &r) { return r.Chance(1, 333) && r.Chance(1, 333); });
	Update(snow);
	EXPECT_EQ(sim->parts[snow].type, PT_SLTW);
	EXPECT_EQ(sim->parts[first].type, PT_SLTW);
	EXPECT_EQ(sim->parts[second].type, PT_SLTW) << "the visit went on after the first";
}

TEST_F(GooIceWoodTest, FrozenFreezeWaterCoolsItselfToZero)
{
	for (int type : { PT_ICEI, PT_SNOW })
	{
		// Nothing is cleared between the two types, so the type number in y gives each its own
		// row.
		int i = Add(type, 100, 100 + type);
		sim->parts[i].ctype = PT_FRZW;
		// Each update takes off one degree and stops at zero: 1.5, 0.5, then 0 instead of -0.5.
		sim->parts[i].temp = 1.5f;
		Update(i);
		EXPECT_FLOAT_EQ(sim->parts[i].temp, 0.5f);
		Update(i);
		EXPECT_FLOAT_EQ(sim->parts[i].temp, 0.0f);
		Update(i);
		EXPECT_FLOAT_EQ(sim->parts[i].temp, 0.0f);
	}
}

TEST_F(GooIceWoodTest, IceFreezesFreezePowder)
{
	int ice = Add(PT_ICEI, 100, 100);
	int powder = Add(PT_FRZZ, 100, 101);
	SeedWhere([](RNG &r) { return r.Chance(1, 200); });
	Update(ice);
	EXPECT_EQ(sim->parts[powder].type, PT_ICEI);
	EXPECT_EQ(sim->parts[powder].ctype, PT_FRZW);
}

TEST_F(GooIceWoodTest, WoodRemembersItsHottestTemperature)
{
	int wood = Add(PT_WOOD, 100, 100);
	sim->parts[wood].temp = 440.0f;
	Update(wood);
	EXPECT_EQ(sim->parts[wood].tmp, 0);
	sim->parts[wood].temp = 900.5f;
	Update(wood);
	EXPECT_EQ(sim->parts[wood].tmp, 900);
	sim->parts[wood].temp = 300.0f;
	Update(wood);
	EXPECT_EQ(sim->parts[wood].tmp, 900);

	// The wood has cooled to 300 K by now, so the scorched colour comes from the 900 kept in tmp.
	Look scorched = Graphics(wood);
	EXPECT_EQ(scorched.result, 0);
	EXPECT_EQ(scorched.red, 0xC0 - 166);
	EXPECT_EQ(scorched.green, 0xA0 - 125);
	EXPECT_EQ(scorched.blue, 0x40 - 25);

	int fresh = Add(PT_WOOD, 102, 100);
	sim->parts[fresh].temp = 300.0f;
	Look plain = Graphics(fresh);
	EXPECT_EQ(plain.red, 0xC0);
	EXPECT_EQ(plain.green, 0xA0);
	EXPECT_EQ(plain.blue, 0x40);

	sim->parts[fresh].temp = 200.0f;
	Look frosted = Graphics(fresh);
	EXPECT_EQ(frosted.red, 0xC0 - 14);
	EXPECT_EQ(frosted.green, 0xA0 + 18);
	EXPECT_EQ(frosted.blue, 0x40 + 48);

	// NaN fails every ordered comparison, so the wood is to look neither scorched nor frosted.
	sim->parts[fresh].temp = std::numeric_limits<float>::quiet_NaN();
	Look undefined = Graphics(fresh);
	EXPECT_EQ(undefined.red, 0xC0);
}

TEST_F(GooIceWoodTest, HotWoodTornBySuctionBecomesBrokenCoal)
{
	struct Case
	{
		float pressure;
		int becomes;
	};
	for (Case c : { Case{ -10.0f, PT_BCOL }, Case{ -9.9f, PT_WOOD } })
	{
		SCOPED_TRACE(c.pressure);
		sim->ClearAll();
		int wood = Add(PT_WOOD, 100, 100);
		sim->parts[wood].temp = 800.0f;
		Pressure(100, 100) = c.pressure;
		EXPECT_EQ(Update(wood), 0);
		EXPECT_EQ(sim->parts[wood].type, c.becomes);
		EXPECT_FLOAT_EQ(sim->parts[wood].temp, 800.0f);
	}
}

TEST_F(GooIceWoodTest, PressureShockMeltsAwayABlockOfGoo)
{
	Fill(PT_GOO, 300, 200, 309, 209);
	Frames(5);
	EXPECT_EQ(Count(PT_GOO), 100);
	// The goo lies in air cells 75 to 77 across and 50 to 52 down; the loops add a margin of one
	// cell on each side.
	for (int by = 49; by <= 53; by++)
	{
		for (int bx = 74; bx <= 78; bx++)
		{
			sim->pressure[by][bx] = 10.0f;
		}
	}
	Frames(1);
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		if (sim->parts[i].type == PT_GOO)
		{
			EXPECT_GE(sim->parts[i].life, 299);
			EXPECT_LE(sim->parts[i].life, 379);
		}
	}
	// This makes 291 frames since the shock, short of the shortest fuse. The next 100 bring it to
	// 391, past the longest fuse of 379.
	Frames(290);
	EXPECT_EQ(Count(PT_GOO), 100) << "no fuse is shorter than 300 frames";
	Frames(100);
	EXPECT_EQ(Count(PT_GOO), 0);
}
