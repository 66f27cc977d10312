// Boyle gas and hydrogen.
#include "../ElementTestSupport.h"

namespace
{
	using BoyleTest = ElementTest;
	using HydrogenTest = ElementTest;

	// An even pressure makes the change in a cell depend only on the gas, not on where the cell
	// lies.
	void FillPressure(Simulation &sim, float value)
	{
		for (auto &row : sim.pressure)
		{
			for (float &p : row)
			{
				p = value;
			}
		}
	}
}

TEST_F(BoyleTest, PullsThePressureTowardsItsTemperatureButNeverLowersItsOwnColumn)
{
	struct Case
	{
		float temp;
		float own;
		float side;
	};
	// Target temp / 100 against a pressure of 5 everywhere.
	const Case cases[] = {
		{ 300.0f, 5.0f, 5.0f + (3.0f - 5.0f) * 0.001f },
		{ 1000.0f, 5.0f + (10.0f - 5.0f) * 0.001f, 5.0f + (10.0f - 5.0f) * 0.001f },
	};
	// At 300 the target is 3, below the 5 around it: the side cells sink by 0.002 to 4.998 and the
	// gas's own column stays. At 1000 the target is 10, so both groups rise by 0.005 to 5.005.
	for (const Case &c : cases)
	{
		sim->ClearAll();
		FillPressure(*sim, 5.0f);
		int gas = Add(PT_BOYL, 101, 101);
		sim->parts[gas].temp = c.temp;
		Update(gas);
		// The pairs are x, y while pressure is indexed y, x. These three are the gas's own column,
		// 101 / 4 = 25, in the rows above, at and below it.
		for (auto [bx, by] : { std::pair{ 25, 25 }, { 25, 24 }, { 25, 26 } })
		{
			EXPECT_FLOAT_EQ(sim->pressure[by][bx], c.own) << c.temp << " at " << bx << ", " << by;
		}
		for (auto [bx, by] : { std::pair{ 26, 25 }, { 26, 26 }, { 24, 25 }, { 24, 24 } })
		{
			EXPECT_FLOAT_EQ(sim->pressure[by][bx], c.side) << c.temp << " at " << bx << ", " << by;
		}
		// Two opposite corners, upper right and lower left, are left out of the pull and keep the
		// starting pressure.
		EXPECT_FLOAT_EQ(sim->pressure[24][26], 5.0f);
		EXPECT_FLOAT_EQ(sim->pressure[26][24], 5.0f);
	}
}

TEST_F(BoyleTest, WaterTurnsToFogAndOxygenMakesWater)
{
	int gas = Add(PT_BOYL, 100, 100);
	int water = Add(PT_WATR, 99, 99);
	// The chosen seed makes the very first draw succeed, so the water must be the first neighbour
	// that draws.
	SeedWhere([](RNG &r) { return r.Chance(1, 30); });
	Update(gas);
	EXPECT_EQ(sim->parts[water].type, PT_FOG);
	EXPECT_EQ(sim->parts[gas].type, PT_BOYL);

	sim->ClearAll();
	gas = Add(PT_BOYL, 100, 100);
	int oxygen = Add(PT_O2, 101, 101);
	SeedWhere([](RNG &r) { return r.Chance(1, 9); });
	// Read after ClearAll and just before the update, so that the rise of 4 is measured from the
	// value the gas really meets.
	float before = sim->pressure[25][25];
	Update(gas);
	EXPECT_EQ(sim->parts[oxygen].type, 0);
	EXPECT_EQ(sim->parts[gas].type, PT_WATR);
	// The tolerance leaves room for the gas's own pull on this cell, a thousandth of the gap to
	// its target.
	EXPECT_NEAR(sim->pressure[25][25], before + 4.0f, 0.01f);
}

TEST_F(HydrogenTest, IgnitesOnlyAtLowPressureAndNotOnFusionPlasma)
{
	struct Case
	{
		int neighbour;
		int neighbourTmp;
		int neighbourCtype;
		float pressure;
		bool ignites;
	};
	// The limit lies at 45, which still ignites. Bit 4 in tmp marks plasma born of fusion, and for
	// lava the metal in ctype decides.
	const Case cases[] = {
		{ PT_FIRE, 0, 0, 45.0f, true },
		{ PT_FIRE, 0, 0, 46.0f, false },
		{ PT_PLSM, 0, 0, 10.0f, true },
		{ PT_PLSM, 4, 0, 10.0f, false },
		{ PT_LAVA, 0, PT_METL, 10.0f, true },
		{ PT_LAVA, 0, PT_BMTL, 10.0f, false },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int h2 = Add(PT_H2, 100, 100);
		int other = Add(c.neighbour, 102, 98);
		sim->parts[other].tmp = c.neighbourTmp;
		sim->parts[other].ctype = c.neighbourCtype;
		Pressure(100, 100) = c.pressure;
		// The copy is taken right before the update, so its next draws are those the new flame
		// makes: the life first, then 0 to 99 degrees on top of the default temperature. Swapping
		// the two checks below would break the match.
		RNG replay = Replay();
		EXPECT_EQ(Update(h2), c.ignites ? 1 : 0) << c.neighbour << " at " << c.pressure;
		EXPECT_EQ(sim->parts[h2].type, c.ignites ? PT_FIRE : PT_H2) << c.neighbour << " at " << c.pressure;
		if (c.ignites)
		{
			// The new flame draws its life first.
			EXPECT_EQ(sim->parts[h2].life, replay.Between(120, 169));
			EXPECT_FLOAT_EQ(sim->parts[h2].temp, catalog.elements[PT_FIRE].DefaultProperties.temp + float(replay.Between(0, 99)));
			EXPECT_EQ(sim->parts[h2].tmp & 1, 1);
		}
		// Only a neighbouring fire is heated and marked in turn; plasma and lava are not checked
		// for it.
		if (c.neighbour == PT_FIRE && c.ignites)
		{
			EXPECT_FLOAT_EQ(sim->parts[other].temp, 2473.15f) << "the flame flares up";
			EXPECT_EQ(sim->parts[other].tmp & 1, 1);
		}
	}
}

TEST_F(HydrogenTest, DieselUnderPressureGivesWaterAndOil)
{
	// Exactly 8.0 is not enough, the pressure has to be above it. Both particles keep their slots
	// and only change type, so the indexes stay good after the reaction.
	for (auto [pressure, reacts] : { std::pair{ 8.5f, true }, { 8.0f, false } })
	{
		sim->ClearAll();
		int h2 = Add(PT_H2, 100, 100);
		int diesel = Add(PT_DESL, 98, 101);
		Pressure(100, 100) = pressure;
		EXPECT_EQ(Update(h2), reacts ? 1 : 0);
		EXPECT_EQ(sim->parts[h2].type, reacts ? PT_OIL : PT_H2) << pressure;
		EXPECT_EQ(sim->parts[diesel].type, reacts ? PT_WATR : PT_DESL) << pressure;
	}
}

TEST_F(HydrogenTest, HotSqueezedHydrogenFusesAboveFifty)
{
	for (float pressure : { 50.0f, 51.0f })
	{
		sim->ClearAll();
		int h2 = Add(PT_H2, 100, 100);
		sim->parts[h2].temp = 3000.0f;
		Pressure(100, 100) = pressure;
		// The draw is made to succeed in both rounds, so that at exactly 50 only the pressure can
		// hold the fusion back.
		SeedWhere([](RNG &r) { return r.Chance(1, 5); });
		int result = Update(h2);
		if (pressure == 50.0f)
		{
			EXPECT_EQ(result, 0);
			EXPECT_EQ(sim->parts[h2].type, PT_H2) << "exactly 50 does not fuse";
			continue;
		}
		EXPECT_EQ(result, 1);
		ASSERT_EQ(sim->parts[h2].type, PT_NBLE);
		EXPECT_EQ(sim->parts[h2].tmp, 1);
		// Fusion adds between 750 and 1250 degrees to the 3000 it started from, and 30 to the
		// pressure, 51 + 30 = 81.
		EXPECT_GE(sim->parts[h2].temp, 3750.0f);
		EXPECT_LT(sim->parts[h2].temp, 4250.0f);
		EXPECT_FLOAT_EQ(Pressure(100, 100), 81.0f);
		EXPECT_EQ(Count(PT_NEUT), 1);
		ASSERT_EQ(Count(PT_PHOT), 1);
		for (int i = 0; i <= sim->lastActiveIndex; i++)
		{
			const Particle &part = sim->parts[i];
			if (part.type == PT_PHOT)
			{
				EXPECT_EQ(part.ctype, 0x7C0000);
				// The photon carries the temperature from before the fusion, not the raised one of
				// the noble gas.
				EXPECT_FLOAT_EQ(part.temp, 3000.0f);
			}
			// Plasma may or may not appear, so its mark is checked only where there is some and
			// its number is not asserted.
			if (part.type == PT_PLSM)
			{
				EXPECT_EQ(part.tmp & 4, 4) << "fusion plasma is marked";
			}
		}
	}
}

TEST_F(HydrogenTest, FusionPlasmaLeavesTheHydrogenAroundIt)
{
	Fill(PT_H2, 95, 95, 105, 105);
	// A pmap entry packs the type together with the slot, and ID takes out the slot. The map is
	// indexed y first.
	int centre = ID(sim->pmap[100][100]);
	sim->parts[centre].temp = 3000.0f;
	Pressure(100, 100) = 60.0f;
	SeedWhere([](RNG &r) { return r.Chance(1, 5); });
	Update(centre);
	int plasma = -1;
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		if (sim->parts[i].type == PT_PLSM)
		{
			plasma = i;
		}
	}
	if (plasma >= 0)
	{
		EXPECT_EQ(sim->parts[plasma].tmp & 4, 4);
	}
	// At 60 no flame could light hydrogen anyway. Lowering the pressure to 10, where ordinary
	// plasma does ignite it, makes the lack of fire mean something.
	Pressure(100, 100) = 10.0f;
	// This is the hydrogen at x 100, y 98, two pixels above the spot that fused and so within its
	// reach of two.
	int h2 = ID(sim->pmap[98][100]);
	ASSERT_EQ(sim->parts[h2].type, PT_H2);
	sim->parts[h2].temp = 300.0f;
	// Only the fusion products lie near: the plasma (if any) must not light it, and the
	// noble gas, neutron and photon do not either.
	int before = Count(PT_FIRE);
	Update(h2);
	EXPECT_EQ(Count(PT_FIRE), before);
	EXPECT_EQ(sim->parts[h2].type, PT_H2);
}
