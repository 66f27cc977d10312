// Gold, tungsten, the heat conductor, platinum, silicon, ceramic and rock.
#include "../ElementTestSupport.h"
#include "simulation/elements/MaterialFamilyCallbacks.h"
#include "simulation/elements/PipeAndSoapHooks.h"

// Adds nothing to ElementTest. It gives the gold, tungsten, silicon, ceramic and rock tests one
// suite name.
class MetalsTest : public ElementTest
{
};

// Only the conductor is updated, so it must find the sparked metal itself. A spark counts when it
// lies exactly four cells off along one axis and its life is below 4. Life 3 is taken and life 4
// is not.
TEST_F(MetalsTest, SparksAreTakenAcrossAGapOfExactlyFourCells)
{
	struct Case
	{
		int conductor;
		int dx;
		int dy;
		int sparkLife;
		float temp;
		bool takes;
	};
	// Rows that expect no spark differ from a working one in a single respect: a gap of 3 or 5, a
	// sideways step of one cell, a spark life of 4, or the temperature.
	const Case cases[] = {
		{ PT_GOLD, 4, 0, 3, 295.0f, true }, { PT_GOLD, -4, 0, 1, 295.0f, true }, { PT_GOLD, 0, 4, 2, 295.0f, true },
		{ PT_GOLD, 0, -4, 2, 295.0f, true }, { PT_GOLD, 3, 0, 2, 295.0f, false }, { PT_GOLD, 5, 0, 2, 295.0f, false },
		{ PT_GOLD, 4, 1, 2, 295.0f, false }, { PT_GOLD, 4, 0, 4, 295.0f, false }, { PT_PTNM, 4, 0, 2, 295.0f, true },
		{ PT_PTNM, 3, 0, 2, 295.0f, false }, { PT_SLCN, 0, 4, 2, 295.0f, true }, { PT_SLCN, 0, 5, 2, 295.0f, false },
		// Hot silicon takes none.
		{ PT_SLCN, 0, 4, 2, 400.0f, false },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.conductor) + " at " + std::to_string(c.dx) + "," + std::to_string(c.dy));
		// Without this, sparks from earlier rows would still surround the conductor and could feed
		// it in a row that expects nothing.
		sim->ClearAll();
		int i = Add(c.conductor, 100, 100);
		sim->parts[i].temp = c.temp;
		Spark(PT_METL, 100 + c.dx, 100 + c.dy, c.sparkLife);
		Update(i);
		EXPECT_EQ(sim->parts[i].type, c.takes ? PT_SPRK : c.conductor);
		if (c.takes)
		{
			// A sparked conductor keeps its old type in ctype, which is how it can turn back
			// later. Its fresh life of 4 is itself outside the range other conductors accept in
			// this table.
			EXPECT_EQ(sim->parts[i].ctype, c.conductor);
			EXPECT_EQ(sim->parts[i].life, 4);
		}
	}
}

// The rusted piece two cells to the right lies on a straight line from the gold, while the one at
// (102, 102) lies on a diagonal and must stay BMTL.
TEST_F(MetalsTest, GoldRestoresRustedIronInAStraightLine)
{
	int gold = Add(PT_GOLD, 100, 100);
	int rust = Add(PT_BMTL, 102, 100);
	sim->parts[rust].tmp = 1;
	int diagonal = Add(PT_BMTL, 102, 102);
	sim->parts[diagonal].tmp = 1;
	// The result is read only after 200 updates, so the test does not depend on which of them
	// brings the change, and the diagonal piece gets as many opportunities to change wrongly.
	for (int k = 0; k < 200; k++)
	{
		Update(gold);
	}
	EXPECT_EQ(sim->parts[rust].type, PT_IRON);
	EXPECT_EQ(sim->parts[rust].tmp, 0);
	EXPECT_EQ(sim->parts[diagonal].type, PT_BMTL);
}

// Tungsten keeps the last pressure in tmp3 as whole 64ths and compares it with the present one.
// From 0, a pressure of 32/64 gives a difference of 32 and holds, while 33/64 gives 33 and
// shatters. The sign makes no difference.
TEST_F(MetalsTest, TungstenShattersOnAPressureJumpAboveThirtyTwo)
{
	struct Case
	{
		float pressure;
		bool shatters;
	};
	for (const Case &c : { Case{ 32.0f / 64, false }, Case{ 33.0f / 64, true }, Case{ -32.0f / 64, false },
			 Case{ -33.0f / 64, true } })
	{
		SCOPED_TRACE(c.pressure);
		sim->ClearAll();
		int i = Add(PT_TUNG, 100, 100);
		EXPECT_EQ(sim->parts[i].tmp3, 0);
		// Set after the particle is added, so the remembered value is still 0 and the whole
		// pressure counts as the jump.
		Pressure(100, 100) = c.pressure;
		EXPECT_EQ(Update(i), c.shatters ? 1 : 0);
		EXPECT_EQ(sim->parts[i].type, c.shatters ? PT_BRMT : PT_TUNG);
		if (c.shatters)
		{
			EXPECT_EQ(sim->parts[i].ctype, PT_TUNG);
		}
		else
		{
			// A piece that survives stores the new pressure, so the next update measures from
			// there. 32/64 is stored as 32.
			EXPECT_EQ(sim->parts[i].tmp3, int(c.pressure * 64));
		}
	}
	// A remembered pressure a script set far out does not overflow the difference.
	sim->ClearAll();
	int i = Add(PT_TUNG, 100, 100);
	sim->parts[i].tmp3 = -2147483647;
	// 200 is 12800 in 64ths. Less the remembered -2147483647 that makes 2147496447, which is more
	// than an int can hold.
	Pressure(100, 100) = 200.0f;
	EXPECT_EQ(Update(i), 1);
}

TEST_F(MetalsTest, TungstenAboveItsMeltingPointMelts)
{
	int i = Add(PT_TUNG, 100, 100);
	sim->parts[i].temp = 3800.0f;
	// The predicate has to make its draws in the same order as the update: one hit at 1 in 20,
	// then misses at 1 in 50 and 1 in 100. A draw added to or moved within the update calls for
	// the same change here.
	SeedWhere([](RNG &rng) {
		return rng.Chance(1, 20) && !rng.Chance(1, 50) && !rng.Chance(1, 100);
	});
	EXPECT_EQ(Update(i), 1);
	EXPECT_EQ(sim->parts[i].type, PT_LAVA);
	EXPECT_EQ(sim->parts[i].ctype, PT_TUNG);
	Look glow = Graphics(Add(PT_TUNG, 120, 100));
	EXPECT_EQ(glow.pixelMode, PMODE_FLAT);
	int hot = Add(PT_TUNG, 130, 100);
	// At 3695 K the tungsten is still solid but adds a fire glow, which the piece at its starting
	// temperature lacks.
	sim->parts[hot].temp = 3695.0f;
	Look bright = Graphics(hot);
	EXPECT_EQ(bright.pixelMode, PMODE_FLAT | FIRE_ADD);
	EXPECT_EQ(bright.fireRed, 516);
	EXPECT_EQ(bright.fireAlpha, 30);
}

// Tests of how HEAC evens out heat between itself and eight points four cells away, and of what
// cuts the lines to them.
class HeatConductorTest : public ElementTest
{
protected:
	// HEAC at (100, 100) at 500 K with METL at 300 K on all eight outer sample points.
	int Conductor()
	{
		int heac = Add(PT_HEAC, 100, 100);
		sim->parts[heac].temp = 500.0f;
		for (int a = -1; a <= 1; a++)
		{
			for (int b = -1; b <= 1; b++)
			{
				if (a || b)
				{
					// Steps of 4 in a and b put the metal on the corners and edge middles of a
					// square from 96 to 104. The centre is skipped because HEAC stands there.
					sim->parts[Add(PT_METL, 100 + 4 * a, 100 + 4 * b)].temp = 300.0f;
				}
			}
		}
		return heac;
	}
};

// One update must give (500 + 8 * 300) / 9, about 322.2 K. The metal in the corner is checked too,
// since the average is written back to the sampled particles and not only to HEAC.
TEST_F(HeatConductorTest, AveragesTheNineSamplePoints)
{
	int heac = Conductor();
	Update(heac);
	float sum = 500.0f;
	for (int k = 0; k < 8; k++)
	{
		sum += 300.0f;
	}
	EXPECT_FLOAT_EQ(sim->parts[heac].temp, sum / 9.0f);
	EXPECT_FLOAT_EQ(sim->parts[ID(sim->pmap[104][104])].temp, sum / 9.0f);
}

TEST_F(HeatConductorTest, CutOffByInsulatorItAveragesOnlyItself)
{
	int heac = Conductor();
	for (int a = -2; a <= 2; a++)
	{
		for (int b = -2; b <= 2; b++)
		{
			// Keeps the cells whose larger offset is 2, a closed ring of 16. A line from the
			// centre to a sample point four cells away has to cross it.
			if (std::max(std::abs(a), std::abs(b)) == 2)
			{
				Add(PT_INSL, 100 + a, 100 + b);
			}
		}
	}
	Update(heac);
	// With no partner left the average is 500 / 1, so HEAC keeps its heat exactly and the metal
	// beyond the ring stays at 300 K.
	EXPECT_EQ(sim->parts[heac].temp, 500.0f);
	EXPECT_EQ(sim->parts[ID(sim->pmap[96][96])].temp, 300.0f);
}

TEST_F(HeatConductorTest, LinesAreBlockedByWhatStopsHeat)
{
	struct Case
	{
		int type;
		int tmp;
		int life;
		bool blocks;
	};
	const Case cases[] = {
		{ PT_INSL, 0, 0, true }, { PT_METL, 0, 0, false }, { PT_HSWC, 0, 0, true }, { PT_HSWC, 0, 10, false },
		{ PT_PIPE, 0, 0, true }, { PT_PIPE, 1, 0, false }, { PT_PPIP, 0, 0, true }, { PT_PPIP, 1, 0, false },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.type);
		sim->ClearAll();
		// (102, 101) is the midpoint of the line from (100, 100) to (104, 102), so this one
		// particle decides the result. The level line along row 100 passes beside it and must stay
		// open.
		int i = Add(c.type, 102, 101);
		sim->parts[i].tmp = c.tmp;
		sim->parts[i].life = c.life;
		EXPECT_EQ(Element_HEAC_LineBlocked(sim.get(), 100, 100, 104, 102), c.blocks);
		// Asking from the other end must test the same cells. Otherwise two HEAC particles could
		// disagree about whether they are connected.
		EXPECT_EQ(Element_HEAC_LineBlocked(sim.get(), 104, 102, 100, 100), c.blocks) << "either way";
		EXPECT_FALSE(Element_HEAC_LineBlocked(sim.get(), 100, 100, 104, 100));
	}
	// A line of no length is open, although the pipe of the last case is still in place.
	EXPECT_FALSE(Element_HEAC_LineBlocked(sim.get(), 100, 100, 100, 100));
}

// Bit 0 of the pipe's tmp decides. When set, both end at (500 + 300) / 2 = 400 K. When clear, HEAC
// averages only itself and the pipe keeps 300 K.
TEST_F(HeatConductorTest, APipeTakesPartOnlyOnceItConductsHeat)
{
	for (int bit : { 0, 1 })
	{
		SCOPED_TRACE(bit);
		sim->ClearAll();
		int heac = Add(PT_HEAC, 100, 100);
		sim->parts[heac].temp = 500.0f;
		int pipe = Add(PT_PIPE, 104, 100);
		sim->parts[pipe].tmp = bit;
		sim->parts[pipe].temp = 300.0f;
		Update(heac);
		EXPECT_FLOAT_EQ(sim->parts[heac].temp, bit ? 400.0f : 500.0f);
		EXPECT_FLOAT_EQ(sim->parts[pipe].temp, bit ? 400.0f : 300.0f);
	}
}

// Platinum's reactions with its direct neighbours. Those that depend on temperature are measured
// as a share over many updates, the others are expected within one.
class PlatinumTest : public ElementTest
{
protected:
	// Platinum at temp with smoke on all eight sides, updated rounds times; the share of
	// the neighbour tests that turned smoke into carbon dioxide.
	double SmokeReactionShare(float temp, int rounds)
	{
		int platinum = Add(PT_PTNM, 100, 100);
		Fill(PT_SMKE, 99, 99, 101, 101);
		int reacted = 0;
		for (int k = 0; k < rounds; k++)
		{
			// Set anew each round, so heat gained or lost in one update cannot alter the chance in
			// the next.
			sim->parts[platinum].temp = temp;
			Update(platinum);
			for (int dx = -1; dx <= 1; dx++)
			{
				for (int dy = -1; dy <= 1; dy++)
				{
					int r = sim->pmap[100 + dy][100 + dx];
					if (TYP(r) == PT_CO2)
					{
						reacted++;
						// Turning the gas back into smoke in place gives each round eight full
						// neighbours again, which the divisor 8 * rounds relies on. The number of
						// rounds must be above 0.
						sim->ChangeParticleType(ID(r), 100 + dx, 100 + dy, PT_SMKE);
					}
				}
			}
		}
		return double(reacted) / (8.0 * rounds);
	}
};

TEST_F(PlatinumTest, ReactsEveryTimeFromSeventeenHundredKelvin)
{
	// 20 rounds make 160 tests, and a single miss would bring the share below 1.
	EXPECT_EQ(SmokeReactionShare(1773.15f, 20), 1.0);
}

TEST_F(PlatinumTest, ReactsRarelyAtRoomTemperature)
{
	double share = SmokeReactionShare(300.0f, 2000);
	// 2000 rounds are 16000 tests. With a share of 0.0286 the standard deviation is about 0.0013,
	// so the tolerance of 0.004 is roughly three of them.
	EXPECT_NEAR(share, 0.0286, 0.004);
}

TEST_F(PlatinumTest, ShieldsGrowAndIsotopesDecay)
{
	int platinum = Add(PT_PTNM, 100, 100);
	int shield = Add(PT_SHLD1, 101, 100);
	int isotope = Add(PT_ISOZ, 99, 100);
	Update(platinum);
	EXPECT_EQ(sim->parts[shield].type, PT_SHLD2);
	EXPECT_EQ(sim->parts[shield].life, 7);
	EXPECT_EQ(sim->parts[isotope].type, PT_PLUT);
	// The photon comes from the isotope's decay, so exactly one may exist after one update.
	EXPECT_EQ(Count(PT_PHOT), 1);
}

// The gases touch the platinum from opposite sides but not each other, so the platinum must bring
// them together. Both turn to water, and it becomes a spark that remembers PT_PTNM.
TEST_F(PlatinumTest, HydrogenAndOxygenMakeWaterAndASpark)
{
	int platinum = Add(PT_PTNM, 100, 100);
	int hydrogen = Add(PT_H2, 101, 100);
	int oxygen = Add(PT_O2, 99, 100);
	Update(platinum);
	EXPECT_EQ(sim->parts[hydrogen].type, PT_DSTW);
	EXPECT_EQ(sim->parts[oxygen].type, PT_DSTW);
	EXPECT_EQ(sim->parts[platinum].type, PT_SPRK);
	EXPECT_EQ(sim->parts[platinum].ctype, PT_PTNM);
}

TEST_F(MetalsTest, SiliconGlittersFromItsFirstUpdate)
{
	int i = Add(PT_SLCN, 100, 100);
	sim->parts[i].tmp = 0;
	Update(i);
	unsigned state = unsigned(sim->parts[i].tmp);
	// The bits from 20 up hold the step added to the phase in the low 12 bits. A step of 0 would
	// leave the phase standing still, so the first update must draw one from 1 to 9.
	EXPECT_GE(state >> 20, 1u);
	EXPECT_LE(state >> 20, 9u);
	// A phase that runs over shows the next colour and draws another.
	sim->parts[i].tmp = int(0x00F57FFFU);
	// The fields are step 0xF, next colour 5, shown colour 7 and phase 0xFFF. Adding the step
	// gives 0x100E: the phase becomes 0x00E, and the carry moves colour 5 into the shown place.
	Update(i);
	state = unsigned(sim->parts[i].tmp);
	EXPECT_EQ(state & 0xF000, 0x5000u) << "the next colour is shown";
	EXPECT_EQ(state & 0xFFF, (0xFFFu + 0xFu) & 0xFFF);
	EXPECT_EQ(state >> 20, 0xFu);
	// Its look: the palette colour of the shown index; a product that wraps stays defined.
	sim->parts[i].tmp = 4 << 12;
	Look look = Graphics(i);
	EXPECT_EQ(look.red, 0xBC);
	EXPECT_EQ(look.green, 0xCD);
	EXPECT_EQ(look.blue, 0xDF);
	EXPECT_EQ(look.pixelMode, PMODE_FLAT | PMODE_FLARE | PMODE_GLOW | PMODE_SPARK) << "a product of 0";
	sim->parts[i].tmp = int(0xFFFFFFFFU);
	// No look is compared here. With every bit set the call only has to complete.
	Graphics(i);
}

// The limit lies between -29 and -31. Both updates use the same particle, so the first also shows
// that weaker suction leaves no change of type behind.
TEST_F(MetalsTest, CeramicCrumblesUnderSuctionKeepingItsTemperature)
{
	int i = Add(PT_CRMC, 100, 100);
	EXPECT_GE(sim->parts[i].tmp2, 0);
	EXPECT_LE(sim->parts[i].tmp2, 4);
	sim->parts[i].temp = 600.0f;
	Pressure(100, 100) = -29.0f;
	Update(i);
	EXPECT_EQ(sim->parts[i].type, PT_CRMC);
	Pressure(100, 100) = -31.0f;
	Update(i);
	EXPECT_EQ(sim->parts[i].type, PT_CLST);
	EXPECT_EQ(sim->parts[i].temp, 600.0f);
}

TEST_F(MetalsTest, RockIsSpeckledAndGlowsWhenHot)
{
	int i = Add(PT_ROCK, 100, 100);
	EXPECT_GE(sim->parts[i].tmp2, 0);
	EXPECT_LE(sim->parts[i].tmp2, 10);
	// The drawn speckle is replaced by a fixed one, so that the colours below have exact values.
	sim->parts[i].tmp2 = 7;
	Look cold = Graphics(i);
	EXPECT_EQ(cold.red, 0x72);
	EXPECT_EQ(cold.pixelMode, PMODE_FLAT);
	sim->parts[i].temp = 1260.15f;
	Look hot = Graphics(i);
	EXPECT_EQ(hot.pixelMode, PMODE_FLAT | FIRE_ADD);
	EXPECT_EQ(hot.fireAlpha, 10);
	// The glow takes its red from the rock's own speckled colour, 0x72, as in the cold look.
	EXPECT_EQ(hot.fireRed, 0x72);
}

// The pipe beside HEAC is marked as conducting over its whole body while it colours
// itself, by the powered pipe's flood; from then on HEAC takes its heat.
TEST_F(HeatConductorTest, APipeTouchingItConductsOverItsWholeBody)
{
	// The marking goes through this hook, so without it the rest of the test would say nothing.
	ASSERT_NE(Element_PPIP_FloodTrigger, nullptr);
	Fill(PT_PIPE, 100, 100, 110, 100);
	for (int x = 100; x <= 110; x++)
	{
		sim->parts[ID(sim->pmap[100][x])].temp = 200.0f;
	}
	int heac = Add(PT_HEAC, 111, 100);
	sim->parts[heac].temp = 500.0f;
	// The casing, then an exit at the far end, then the colouring runs up to the HEAC.
	Frames(59);
	sim->DeleteParticleAt(99, 100);
	Frames(90);
	for (int x = 100; x <= 110; x++)
	{
		// An assertion that stops the test, because the next line reads bit 0 of tmp as a pipe's
		// flag and another type there would make it meaningless.
		ASSERT_EQ(TypeAt(x, 100), PT_PIPE);
		EXPECT_TRUE(sim->parts[ID(sim->pmap[100][x])].tmp & 1) << x;
	}
	// The pipe four cells from the HEAC took part in its averaging.
	EXPECT_GT(sim->parts[ID(sim->pmap[100][107])].temp, 201.0f);
}
