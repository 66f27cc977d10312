/*
 * Covers noble gas fusion, batteries, liquid crystal and switches, mostly by updating one particle
 * and reading its fields and those of its neighbours. Crystals and switches keep their state in
 * plain numbers: a crystal's tmp is 0 dark, 1 fading, 2 brightening or 3 lit, while a switch's
 * life is 0 off, 10 on, above 10 turning on and below 10 turning off. Both pass their state to
 * their own kind nearby. The closing scene runs whole frames, so that sparks, PSCN, NSCN and
 * switches act on one another.
 */
#include "../ElementTestSupport.h"

namespace
{
	class SwitchBatteryCrystalTest : public ElementTest
	{
	};
}

TEST_F(SwitchBatteryCrystalTest, NobleGasFusesOnlyWhenHotAndCompressed)
{
	int gas = Add(PT_NBLE, 100, 100);
	sim->parts[gas].temp = 6000.0f;
	Pressure(100, 100) = 100.0f;
	// Comparing generator states proves that the gas gives up before drawing a number, which an
	// unchanged particle alone would not show.
	RNG before = Replay();
	Update(gas);
	EXPECT_EQ(sim->parts[gas].tmp, 0) << "pressure 100 is not above 100";
	EXPECT_EQ(sim->rng.GetState(), before.GetState());

	Pressure(100, 100) = 101.0f;
	SeedWhere([](RNG &rng) { return !rng.Chance(1, 5); });
	Update(gas);
	EXPECT_EQ(sim->parts[gas].type, PT_NBLE);
	EXPECT_EQ(sim->parts[gas].tmp, 1) << "the fusion mark is set even without fusing";

	// Pressure is still 101 and the mark still 1 from the failed try, so fusing adds 50 to reach
	// 151 and an earlier mark does not prevent it. The added heat has a random part of 0 to 499,
	// hence the range.
	SeedWhere([](RNG &rng) { return rng.Chance(1, 5); });
	Update(gas);
	EXPECT_EQ(sim->parts[gas].type, PT_CO2);
	EXPECT_GE(sim->parts[gas].temp, 6000.0f + 1750.0f);
	EXPECT_LE(sim->parts[gas].temp, 6000.0f + 1750.0f + 499.0f);
	EXPECT_FLOAT_EQ(Pressure(100, 100), 151.0f);
	EXPECT_EQ(Count(PT_NEUT), 1);
	ASSERT_EQ(Count(PT_PHOT), 1);
	int photon = ID(sim->photons[100][100]);
	// A cell of this map names a single particle, and it may be another one than the photon. Count
	// has already shown that the photon exists; its fields are compared only if the map leads to
	// it.
	if (TYP(sim->photons[100][100]) == PT_PHOT)
	{
		EXPECT_EQ(sim->parts[photon].ctype, 0xF800000);
		EXPECT_EQ(sim->parts[photon].tmp, 1);
		EXPECT_FLOAT_EQ(sim->parts[photon].temp, 6000.0f);
	}
}

TEST_F(SwitchBatteryCrystalTest, BatterySparksOnlyTheConductorsItReaches)
{
	struct Case
	{
		const char *name;
		int type;
		int dx;
		int dy;
		bool sparked;
		// 0 means no shield. A shield is put at (101, 100), so it lies between battery and target
		// only for a row with dx 2 and dy 0.
		int shield = 0;
	};
	const Case cases[] = {
		{ "metal beside", PT_METL, 1, 0, true },
		{ "metal two away", PT_METL, 0, -2, true },
		{ "metal at a knight's move", PT_METL, 2, 1, true },
		{ "PSCN", PT_PSCN, -1, 1, true },
		{ "water", PT_WATR, 1, 0, false },
		{ "salt water", PT_SLTW, 1, 0, false },
		{ "insulated wire", PT_INWR, 1, 0, false },
		{ "NTCT", PT_NTCT, 1, 0, false },
		{ "PTCT", PT_PTCT, 1, 0, false },
		{ "metal at a far corner", PT_METL, 2, 2, false },
		{ "metal behind insulation", PT_METL, 2, 0, false, PT_INSL },
		{ "no conductor", PT_DMND, 1, 0, false },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int battery = Add(PT_BTRY, 100, 100);
		int n = Add(c.type, 100 + c.dx, 100 + c.dy);
		if (c.shield)
		{
			Add(c.shield, 101, 100);
		}
		Update(battery);
		if (c.sparked)
		{
			EXPECT_EQ(sim->parts[n].type, PT_SPRK) << c.name;
			EXPECT_EQ(sim->parts[n].ctype, c.type) << c.name;
			EXPECT_EQ(sim->parts[n].life, 4) << c.name;
		}
		else
		{
			EXPECT_EQ(sim->parts[n].type, c.type) << c.name;
		}
	}
}

TEST_F(SwitchBatteryCrystalTest, LiquidCrystalFadesInStepsOfTwoAndSpreadsItsState)
{
	int crystal = Add(PT_LCRY, 100, 100);
	int dark = Add(PT_LCRY, 101, 100);
	int lit = Add(PT_LCRY, 99, 100);
	sim->parts[crystal].tmp = 2;
	sim->parts[lit].tmp = 3;
	sim->parts[lit].life = 10;
	// Life climbs by 2 per update and stops at 10; the repeated 10 is the sixth update, after
	// which the state must have moved from 2 to 3. tmp2 follows life and is what the crystal's
	// look is drawn from.
	const int lives[] = { 2, 4, 6, 8, 10, 10 };
	for (int life : lives)
	{
		Update(crystal);
		EXPECT_EQ(sim->parts[crystal].life, life);
		EXPECT_EQ(sim->parts[crystal].tmp2, life);
	}
	EXPECT_EQ(sim->parts[crystal].tmp, 3);
	EXPECT_EQ(sim->parts[dark].tmp, 2) << "a brightening crystal starts its dark neighbours";
	EXPECT_EQ(sim->parts[lit].tmp, 3);

	sim->parts[crystal].tmp = 1;
	// The dark neighbour was itself not updated and still stands at 2, so it is set to lit by hand
	// to give the fading crystal two lit neighbours.
	sim->parts[dark].tmp = 3;
	Update(crystal);
	EXPECT_EQ(sim->parts[crystal].life, 8);
	EXPECT_EQ(sim->parts[lit].tmp, 1) << "a fading crystal starts its lit neighbours fading";
	EXPECT_EQ(sim->parts[dark].tmp, 1);
}

TEST_F(SwitchBatteryCrystalTest, LiquidCrystalInAnUnknownStateResetsAlone)
{
	int crystal = Add(PT_LCRY, 100, 100);
	int lit = Add(PT_LCRY, 101, 100);
	sim->parts[crystal].tmp = 7;
	sim->parts[crystal].life = 6;
	sim->parts[lit].tmp = 3;
	Update(crystal);
	EXPECT_EQ(sim->parts[crystal].tmp, 0);
	EXPECT_EQ(sim->parts[crystal].life, 0);
	EXPECT_EQ(sim->parts[lit].tmp, 3);
}

TEST_F(SwitchBatteryCrystalTest, LiquidCrystalLookByDecorationSetting)
{
	struct Case
	{
		const char *name;
		int level;
		std::uint32_t dcolour;
		int tmp2;
		int red;
		int green;
		int blue;
	};
	// The undecorated rows fit 80 + 10 * tmp2: 0 gives 80, 8 gives 160, 10 gives 180. The top byte
	// of dcolour is its opacity; at 0 the crystal counts as undecorated even though red is set. A
	// decoration in use at tmp2 8 shows at half strength, 255 / 2 = 127.
	const Case cases[] = {
		{ "decorated red at tmp2 8", 1, 0xFFFF0000, 8, 127, 0, 0 },
		{ "decorated red at full brightness", 1, 0xFFFF0000, 10, 255, 0, 0 },
		{ "level 2 ignores a bright decoration", 2, 0xFFFF0000, 8, 160, 160, 160 },
		{ "level 2 takes a near-black one", 2, 0xFF050505, 9, 5, 5, 5 },
		{ "decorations hidden", 0, 0xFFFF0000, 8, 160, 160, 160 },
		{ "transparent decoration", 1, 0x00FF0000, 8, 160, 160, 160 },
		{ "dark", 1, 0, 0, 80, 80, 80 },
		{ "bright", 1, 0, 10, 180, 180, 180 },
	};
	for (const Case &c : cases)
	{
		int crystal = Add(PT_LCRY, 100, 100);
		sim->parts[crystal].dcolour = c.dcolour;
		sim->parts[crystal].tmp2 = c.tmp2;
		Look look = LookOf(crystal, c.level);
		EXPECT_EQ(look.red, c.red) << c.name;
		EXPECT_EQ(look.green, c.green) << c.name;
		EXPECT_EQ(look.blue, c.blue) << c.name;
		EXPECT_EQ(look.pixelMode, PMODE_FLAT | NO_DECO) << c.name;
		EXPECT_EQ(look.result, 0);
		// Frees the cell, since the next row adds its crystal at the same place without clearing
		// the simulation.
		sim->RemoveParticle(crystal);
	}
}

TEST_F(SwitchBatteryCrystalTest, SwitchConductsSparksOfOtherConductorsOnlyWhileOn)
{
	struct Case
	{
		const char *name;
		int life;
		int sparkCtype;
		int becomes;
	};
	const Case cases[] = {
		{ "metal spark, switch on", 10, PT_METL, PT_SPRK },
		{ "PSCN spark", 10, PT_PSCN, PT_SWCH },
		{ "NSCN spark", 10, PT_NSCN, PT_SWCH },
		{ "switch turning off", 9, PT_METL, PT_SWCH },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int sw = Add(PT_SWCH, 100, 100);
		sim->parts[sw].life = c.life;
		int spark = Add(PT_SPRK, 101, 100);
		sim->parts[spark].ctype = c.sparkCtype;
		sim->parts[spark].life = 3;
		// The switch is updated here, not the spark: it takes the spark over by itself and stores
		// PT_SWCH in ctype to find its way back. PSCN and NSCN sparks are refused because they set
		// the switch on or off instead.
		Update(sw);
		EXPECT_EQ(sim->parts[sw].type, c.becomes) << c.name;
		if (c.becomes == PT_SPRK)
		{
			EXPECT_EQ(sim->parts[sw].ctype, PT_SWCH);
			EXPECT_EQ(sim->parts[sw].life, 4);
		}
	}
}

TEST_F(SwitchBatteryCrystalTest, SwitchStatesSpreadAndCountDown)
{
	struct Case
	{
		const char *name;
		int life;
		int neighbourLife;
		int after;
	};
	const Case cases[] = {
		{ "off copies an on neighbour", 0, 10, 10 },
		{ "off copies a turning-on neighbour", 0, 13, 13 },
		{ "on starts turning off", 10, 5, 9 },
		{ "turning on counts down", 12, 0, 11 },
		{ "turning off counts down", 3, 0, 2 },
		{ "on stays on", 10, 10, 10 },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int sw = Add(PT_SWCH, 100, 100);
		sim->parts[sw].life = c.life;
		// Two cells across and one down, to show that the state spreads beyond touching cells. An
		// off switch takes over 10 or 13 unchanged, while an on switch beside one at 5 starts its
		// own countdown at 9.
		int other = Add(PT_SWCH, 102, 101);
		sim->parts[other].life = c.neighbourLife;
		Update(sw);
		EXPECT_EQ(sim->parts[sw].life, c.after) << c.name;
	}
}

TEST_F(SwitchBatteryCrystalTest, SwitchGlowsWhileOn)
{
	int sw = Add(PT_SWCH, 100, 100);
	sim->parts[sw].life = 10;
	Look on = LookOf(sw);
	EXPECT_EQ(on.red, 17);
	EXPECT_EQ(on.green, 217);
	EXPECT_EQ(on.blue, 24);
	EXPECT_EQ(on.pixelMode, PMODE_FLAT | PMODE_GLOW);
	sim->parts[sw].life = 9;
	Look off = LookOf(sw);
	EXPECT_EQ(off.red, 0x10);
	EXPECT_EQ(off.pixelMode, PMODE_FLAT);
}

TEST_F(SwitchBatteryCrystalTest, OnlyASwitchSparkConductsAcrossTheFarCorner)
{
	for (int conductor : { PT_SWCH, PT_METL })
	{
		sim->ClearAll();
		int spark = Add(PT_SPRK, 100, 100);
		sim->parts[spark].ctype = conductor;
		sim->parts[spark].life = 3;
		int corner = Add(PT_METL, 102, 102);
		// The control: this cell is within reach of both sparks, so a corner left unsparked is due
		// to the corner rule and not to a spark that failed to conduct.
		int side = Add(PT_METL, 102, 101);
		Update(spark);
		EXPECT_EQ(sim->parts[corner].type, conductor == PT_SWCH ? PT_SPRK : PT_METL) << conductor;
		EXPECT_EQ(sim->parts[side].type, PT_SPRK) << conductor;
	}
}

TEST_F(SwitchBatteryCrystalTest, SceneSwitchRowTurnedOnByPscnAndOffByNscn)
{
	Add(PT_PSCN, 100, 100);
	for (int x = 101; x <= 105; x++)
	{
		Add(PT_SWCH, x, 100);
	}
	Add(PT_NSCN, 106, 101);
	auto lives = [this] {
		std::vector<int> result;
		for (int x = 101; x <= 105; x++)
		{
			// -1 stands for a cell that is not a switch at this moment, for example one carrying a
			// spark, so such a row cannot pass as on or off.
			result.push_back(TypeAt(x, 100) == PT_SWCH ? sim->parts[ID(sim->pmap[100][x])].life : -1);
		}
		return result;
	};
	ASSERT_GE(sim->CreateParticle(-1, 100, 100, PT_SPRK, -1), 0);
	SeededFrames(8);
	// Round brackets matter: five elements of value 10, where braces would make the two elements 5
	// and 10.
	EXPECT_EQ(lives(), std::vector<int>(5, 10)) << "on along the whole row";
	EXPECT_EQ(TypeAt(100, 100), PT_PSCN);

	ASSERT_GE(sim->CreateParticle(-1, 106, 101, PT_SPRK, -1), 0);
	// More frames than for switching on, because a switch has to count down from 9 to 0 after the
	// off state has reached it.
	SeededFrames(20);
	EXPECT_EQ(lives(), std::vector<int>(5, 0)) << "off along the whole row";
	EXPECT_EQ(TypeAt(106, 101), PT_NSCN);
}
