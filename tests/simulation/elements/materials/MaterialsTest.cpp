// Sponge, rime and fog, breakable clone and deuterium, warp, pump and fireworks, the
// freeze and bizarre families, isotope Z, vine and the invisible solid, and how they meet
// the elements around them.
#include "../ElementTestSupport.h"
#include <cmath>

class MaterialsTest : public ElementTest
{
};

TEST_F(MaterialsTest, SpongeSoaksWithTheLifeItStartedWith)
{
	int sponge = Add(PT_SPNG, 100, 100);
	Fill(PT_WATR, 99, 99, 101, 101);
	sim->RemoveParticle(ID(sim->pmap[100][100]));
	// The map is pointed back at the sponge by hand, leaving it in the centre with water in the
	// eight cells around it.
	sim->pmap[100][100] = PMAP(sponge, PT_SPNG);
	// A later draw that a growing denominator would fail: 500 out of 700.
	SeedWhere([](RNG &r) { return r.Next() % 500 < 500 && r.Next() % 700 >= 500; });
	Update(sponge);
	EXPECT_EQ(sim->parts[sponge].life, 8);
	EXPECT_EQ(Count(PT_WATR), 0);
}

TEST_F(MaterialsTest, FullOrPressedSpongeDrips)
{
	struct Case
	{
		int life;
		float pressure;
		int water;
	};
	// The number of drops is bounded both by the eight free neighbours and by the life: 50 gives 8
	// and keeps 42, while 5 under pressure of either sign gives all 5. Without pressure a life of
	// 5 holds its water.
	for (Case c : { Case{ 50, 0.0f, 8 }, Case{ 5, 3.5f, 5 }, Case{ 5, -3.5f, 5 }, Case{ 5, 0.0f, 0 } })
	{
		SCOPED_TRACE(c.life);
		sim->ClearAll();
		int sponge = Add(PT_SPNG, 100, 100);
		sim->parts[sponge].life = c.life;
		Pressure(100, 100) = c.pressure;
		Update(sponge);
		EXPECT_EQ(Count(PT_WATR), c.water);
		EXPECT_EQ(sim->parts[sponge].life, c.life - c.water);
	}
}

TEST_F(MaterialsTest, RimeBindsGasAndMeltsByWhatItBound)
{
	struct Case
	{
		int gas;
		int becomes;
		int life;
	};
	// The amount bound, kept in tmp, decides the melt: five units still give water, six give acid
	// with a life of 55.
	for (Case c : { Case{ 5, PT_WATR, 0 }, Case{ 6, PT_ACID, 55 } })
	{
		SCOPED_TRACE(c.gas);
		sim->ClearAll();
		int rime = Add(PT_RIME, 100, 100);
		const int cells[8][2] = { { 99, 99 }, { 99, 100 }, { 99, 101 }, { 100, 99 }, { 100, 101 }, { 101, 99 }, { 101, 100 }, { 101, 101 } };
		for (int k = 0; k < c.gas; k++)
		{
			Add(PT_GAS, cells[k][0], cells[k][1]);
		}
		Update(rime);
		EXPECT_EQ(sim->parts[rime].tmp, c.gas);
		EXPECT_EQ(Count(PT_GAS), 0);
		// Heat exchange, and with it the melting, happens in 100 of 250 updates.
		for (int k = 0; k < 50 && sim->parts[rime].type == PT_RIME; k++)
		{
			sim->parts[rime].temp = 300.0f;
			Frames(1);
		}
		EXPECT_EQ(sim->parts[rime].type, c.becomes);
		EXPECT_EQ(sim->parts[rime].life, c.life);
	}
}

TEST_F(MaterialsTest, SparkTurnsRimeIntoFog)
{
	int rime = Add(PT_RIME, 100, 100);
	Add(PT_METL, 101, 100);
	sim->CreateParticle(-1, 101, 100, PT_SPRK, -1);
	RNG replay = Replay();
	// The life is the first number the update draws, so the copy can foretell it.
	int life = replay.Between(60, 119);
	Update(rime);
	EXPECT_EQ(sim->parts[rime].type, PT_FOG);
	EXPECT_EQ(sim->parts[rime].life, life);
}

TEST_F(MaterialsTest, BreakableCloneCloningLightningOnceInThirty)
{
	for (bool fires : { false, true })
	{
		SCOPED_TRACE(fires);
		sim->ClearAll();
		int clone = Add(PT_BCLN, 100, 100);
		sim->parts[clone].ctype = PT_LIGH;
		// The second draw, -1, is an offset that leads away from the clone's own occupied cell.
		// With it the same in both rounds, the chance of one in thirty alone decides whether
		// lightning appears.
		SeedWhere([fires](RNG &r) { return r.Chance(1, 30) == fires && r.Between(-1, 1) == -1; });
		Update(clone);
		EXPECT_EQ(Count(PT_LIGH), fires ? 1 : 0);
	}
}

TEST_F(MaterialsTest, CloneWithLightningFiresOnceInThirty)
{
	for (bool fires : { false, true })
	{
		SCOPED_TRACE(fires);
		sim->ClearAll();
		int clone = Add(PT_CLNE, 100, 100);
		sim->parts[clone].ctype = PT_LIGH;
		SeedWhere([fires](RNG &r) { return r.Chance(1, 30) == fires && r.Between(-1, 1) == -1; });
		Update(clone);
		EXPECT_EQ(Count(PT_LIGH), fires ? 1 : 0);
	}
}

TEST_F(MaterialsTest, BreakableCloneBreaksLooseUnderPressure)
{
	int clone = Add(PT_BCLN, 100, 100);
	Pressure(100, 100) = 4.5f;
	RNG replay = Replay();
	int life = replay.Between(80, 119);
	Update(clone);
	EXPECT_EQ(sim->parts[clone].life, life);
	EXPECT_EQ(sim->parts[clone].ctype, 0) << "nothing around to learn";
}

TEST_F(MaterialsTest, DeuteriumLimitAtRoomTemperature)
{
	struct Case
	{
		float temp;
		bool bonus;
		int limit;
	};
	// The limit is 10000 / t - 1, plus one if a draw wins with the remainder as its odds. At
	// 293.15 K t is 295, which gives 33 - 1 = 32 and 265 chances in 295 of 33. At 0 K t is 2 and
	// the remainder 0, so there is no bonus and the limit is 4999.
	for (Case c : { Case{ 293.15f, false, 32 }, Case{ 293.15f, true, 33 }, Case{ 0.0f, false, 4999 } })
	{
		SCOPED_TRACE(c.limit);
		sim->ClearAll();
		int deut = Add(PT_DEUT, 100, 100);
		sim->parts[deut].temp = c.temp;
		sim->parts[deut].life = c.limit + 20;
		int t = int(std::max(c.temp + 1.0f, 1.0f) + 1.0f);
		// The evening-out draws must miss the new particles next to it.
		SeedWhere([&](RNG &r) {
			if (r.Chance(10000 % t, t) != c.bonus)
			{
				return false;
			}
			for (int k = 0; k < 4; k++)
			{
				int dx = r.Between(-2, 2);
				int dy = r.Between(-2, 2);
				// A partner at distance one could be a newly budded particle, and sharing life
				// with it would upset the exact count below.
				if (std::max(std::abs(dx), std::abs(dy)) == 1)
				{
					return false;
				}
			}
			return true;
		});
		Update(deut);
		// Twenty units are in excess, but there are just eight free cells around.
		int budded = std::min(20, 8);
		EXPECT_EQ(sim->parts[deut].life, c.limit + 20 - budded);
		EXPECT_EQ(Count(PT_DEUT), 1 + budded);
	}
}

TEST_F(MaterialsTest, DeuteriumFusesWithNeutrons)
{
	struct Case
	{
		int life;
		int neutrons;
	};
	for (Case c : { Case{ 0, 1 }, Case{ 200, 4 } })
	{
		SCOPED_TRACE(c.life);
		sim->ClearAll();
		int deut = Add(PT_DEUT, 100, 100);
		sim->parts[deut].life = c.life;
		int neutron = Add(PT_NEUT, 100, 100);
		Pressure(100, 100) = 2000.0f;
		// The neutron is updated, not the deuterium sharing its cell, since the fusion belongs to
		// the neutron's visit. It survives, hence the 1 in the count below, and each new neutron
		// adds 6 to the pressure.
		Update(neutron);
		EXPECT_EQ(Count(PT_DEUT), 0);
		EXPECT_EQ(Count(PT_NEUT), 1 + c.neutrons);
		EXPECT_FLOAT_EQ(Pressure(100, 100), 2000.0f + 6.0f * float(c.neutrons));
	}
}

TEST_F(MaterialsTest, WarpMovesNothingAmongCloneDiamondAndWarps)
{
	for (int t : { PT_DMND, PT_CLNE, PT_BCLN, PT_PCLN, PT_WARP })
	{
		SCOPED_TRACE(t);
		sim->ClearAll();
		Fill(t, 99, 99, 101, 101);
		// Opens the centre for the warp. All eight neighbours are of one type, so the result must
		// hold whichever way the draws point and no seed is needed.
		sim->RemoveParticle(ID(sim->pmap[100][100]));
		int warp = Add(PT_WARP, 100, 100);
		int life = sim->parts[warp].life;
		Update(warp);
		EXPECT_EQ(sim->parts[warp].life, life);
		EXPECT_FLOAT_EQ(sim->parts[warp].x, 100.0f);
	}
}

TEST_F(MaterialsTest, WarpSwapsWithTheFirstOtherParticle)
{
	int warp = Add(PT_WARP, 100, 100);
	int dust = Add(PT_DUST, 101, 100);
	int life = sim->parts[warp].life;
	SeedWhere([](RNG &r) { return r.Between(-1, 1) == 1 && r.Between(-1, 1) == 0; });
	Update(warp);
	EXPECT_FLOAT_EQ(sim->parts[warp].x, 101.0f);
	EXPECT_FLOAT_EQ(sim->parts[dust].x, 100.0f);
	EXPECT_EQ(sim->parts[warp].life, life + 4);
	// The map has to follow the swap as well, or later look-ups would find the wrong particle in
	// either cell.
	EXPECT_EQ(sim->pmap[100][101], PMAP(warp, PT_WARP));
	EXPECT_EQ(sim->pmap[100][100], PMAP(dust, PT_DUST));
}

TEST_F(MaterialsTest, PumpPullsPressureTowardsItsTemperature)
{
	int pump = Add(PT_PUMP, 100, 100);
	sim->parts[pump].temp = 283.15f;
	Update(pump);
	// The temperature in Celsius is the target pressure, and one update covers a tenth of the way:
	// from 0 towards 10 gives 1. The mixed double and float terms are there to match the rounding.
	EXPECT_FLOAT_EQ(Pressure(100, 100), float(0.0 + (double(283.15f) - 273.15) * double(0.1f)));
	EXPECT_FLOAT_EQ(Pressure(104, 100), Pressure(100, 100));
	EXPECT_FLOAT_EQ(Pressure(104, 104), 0.0f) << "only the plus shape";

	sim->ClearAll();
	pump = Add(PT_PUMP, 100, 100);
	sim->parts[pump].tmp = 1;
	int filter = Add(PT_FILT, 101, 100);
	// With tmp at 1 the target comes from the filter instead of the temperature. The low part of
	// ctype is shifted by 256, so 300 asks for 300 - 256 = 44.
	sim->parts[filter].ctype = 0x10000000 + 300;
	Update(pump);
	EXPECT_FLOAT_EQ(Pressure(101, 100), 44.0f);
	sim->parts[filter].ctype = 0x10000000 + 513;
	Pressure(101, 100) = 1.0f;
	Update(pump);
	EXPECT_FLOAT_EQ(Pressure(101, 100), 1.0f) << "outside 0 to 512 nothing happens";
}

TEST_F(MaterialsTest, FireworkInZeroGravityStaysFinite)
{
	catalog.elements[PT_FWRK].Gravity = 0.0f;
	// With the element's own gravity at zero too, there is no direction to launch against, and
	// dividing by the length of a zero vector would give infinity or NaN.
	sim->gravityMode = GRAV_OFF;
	int firework = Add(PT_FWRK, 100, 100);
	sim->parts[firework].ctype = 1;
	Update(firework);
	EXPECT_TRUE(std::isfinite(sim->parts[firework].vx));
	EXPECT_TRUE(std::isfinite(sim->parts[firework].vy));
	EXPECT_GE(sim->parts[firework].life, 18);
	EXPECT_LE(sim->parts[firework].life, 27);
}

TEST_F(MaterialsTest, FireworkLaunchesAgainstGravityAndBursts)
{
	int firework = Add(PT_FWRK, 100, 100);
	sim->parts[firework].ctype = 1;
	Update(firework);
	EXPECT_LT(sim->parts[firework].vy, -10.0f);
	// Cuts the flight short, so that the next update is the one that bursts.
	sim->parts[firework].life = 2;
	EXPECT_EQ(Update(firework), 1);
	EXPECT_EQ(Count(PT_EMBR), 40);
	EXPECT_EQ(Count(PT_FWRK), 0);
}

TEST_F(MaterialsTest, BizarreLookFromItsWavelengths)
{
	struct Case
	{
		int ctype;
		int red;
		int green;
		int blue;
	};
	const ElementColour record = catalog.elements[PT_BIZR].Colour;
	// The first case takes its colour from the bits of ctype, and blue may pass 255 at this stage.
	// With no bits set, the look falls back on the colour in the element's record.
	for (Case c : { Case{ 0x47FFFF, 48, 240, 288 }, Case{ 0, record.Red, record.Green, record.Blue } })
	{
		SCOPED_TRACE(c.ctype);
		sim->ClearAll();
		int bizr = Add(PT_BIZR, 100, 100);
		sim->parts[bizr].ctype = c.ctype;
		Look look = Graphics(bizr);
		EXPECT_EQ(look.red, c.red);
		EXPECT_EQ(look.green, c.green);
		EXPECT_EQ(look.blue, c.blue);
		EXPECT_TRUE(look.pixelMode & PMODE_BLUR);
		EXPECT_FALSE(look.pixelMode & FIRE_ADD) << "at rest";
	}
}

TEST_F(MaterialsTest, BizarrePaintsItsDecorationOntoOthers)
{
	int bizr = Add(PT_BIZR, 100, 100);
	sim->parts[bizr].dcolour = 0xFF0000FF;
	int dust = Add(PT_DUST, 102, 100);
	sim->parts[dust].dcolour = 0;
	Update(bizr);
	// One visit mixes in about a twentieth of the decoration: alpha and blue go from 0 to 12 of
	// 255, which is 0x0C in each byte.
	EXPECT_EQ(sim->parts[dust].dcolour, 0x0C00000CU);
}

TEST_F(MaterialsTest, GravityDustAtRestIsGrey)
{
	int grav = Add(PT_GRAV, 100, 100);
	Look look = Graphics(grav);
	EXPECT_EQ(look.pixelMode, PMODE_ADD);
	EXPECT_EQ(look.red, 20);
	EXPECT_EQ(look.green, 20);
	EXPECT_EQ(look.blue, 20);
}

TEST_F(MaterialsTest, IsotopeDecaysOnlyUnderNegativePressure)
{
	struct Case
	{
		float pressure;
		bool decays;
	};
	for (Case c : { Case{ 0.0f, false }, Case{ 100.0f, false }, Case{ -250.0f, true } })
	{
		SCOPED_TRACE(c.pressure);
		sim->ClearAll();
		int isotope = Add(PT_ISOZ, 100, 100);
		Pressure(100, 100) = c.pressure;
		// The winning draw is seeded for all three pressures, so where nothing decays it is the
		// pressure that prevents it.
		SeedWhere([](RNG &r) { return r.Chance(1, 200); });
		Update(isotope);
		EXPECT_EQ(sim->parts[isotope].type, c.decays ? PT_PHOT : PT_ISOZ);
		if (c.decays)
		{
			// The direction is free, so the length of the velocity is checked, with a little room
			// for rounding.
			float speed = std::hypot(sim->parts[isotope].vx, sim->parts[isotope].vy);
			EXPECT_GE(speed, 128.0f / 127.0f - 1e-4f);
			EXPECT_LE(speed, 355.0f / 127.0f + 1e-4f);
		}
	}
}

TEST_F(MaterialsTest, IsotopeNextToAPhotonEmitsAnother)
{
	Add(PT_ISOZ, 101, 100);
	int photon = Add(PT_PHOT, 100, 100);
	int emitted = 0;
	for (int k = 0; k < 3000 && !emitted; k++)
	{
		Update(photon);
		emitted = Count(PT_PHOT) - 1;
		// Stops once the photon's slot is empty, as there is nothing left to update.
		if (!sim->parts[photon].type)
		{
			break;
		}
	}
	EXPECT_EQ(emitted, 1);
	EXPECT_EQ(Count(PT_ISOZ), 0);
}

TEST_F(MaterialsTest, InvisibleSolidOpensBeyondItsThreshold)
{
	struct Case
	{
		int tmp;
		float pressure;
		int open;
	};
	// The sign of the pressure does not matter, only its size against tmp. A tmp of 0 stands for a
	// threshold of about 4: 3.9 stays shut and 4.1 opens.
	for (Case c : { Case{ 10, 9.9f, 0 }, Case{ 10, 10.1f, 1 }, Case{ 10, -10.1f, 1 }, Case{ 10, 5.0f, 0 },
			 Case{ 0, 4.1f, 1 }, Case{ 0, 3.9f, 0 }, Case{ -3, -4.1f, 1 } })
	{
		SCOPED_TRACE(c.pressure);
		sim->ClearAll();
		int invis = Add(PT_INVIS, 100, 100);
		sim->parts[invis].tmp = c.tmp;
		Pressure(100, 100) = c.pressure;
		Update(invis);
		EXPECT_EQ(sim->parts[invis].tmp2, c.open);
		Look look = Graphics(invis);
		EXPECT_EQ(look.pixelMode == PMODE_BLEND, bool(c.open));
	}
}

TEST_F(MaterialsTest, VineGrowsIntoAnEmptyNeighbourAndLeavesPlant)
{
	int vine = Add(PT_VINE, 100, 100);
	SeedWhere([](RNG &r) {
		std::uint32_t v = r() & 0x7FFFFFFFU;
		// One draw supplies several choices from different bits. Remainders 2 and 1 less one are
		// the offsets 1 and 0, so the vine grows to (101, 100); the last term keeps clear of the
		// one case in fifteen.
		return v % 3 == 2 && (v >> 2) % 3 == 1 && (v >> 4) % 15 != 0;
	});
	Update(vine);
	EXPECT_EQ(sim->parts[vine].type, PT_PLNT);
	EXPECT_EQ(TypeAt(101, 100), PT_VINE);
}

TEST_F(MaterialsTest, FreezeWaterFreezesIntoColderIce)
{
	int water = Add(PT_FRZW, 100, 100);
	sim->parts[water].life = 0;
	sim->parts[water].temp = 250.0f;
	SeedWhere([](RNG &r) { return r.Chance(1, 192); });
	Update(water);
	EXPECT_EQ(sim->parts[water].type, PT_ICEI);
	EXPECT_EQ(sim->parts[water].ctype, PT_FRZW);
	// Freezing takes 200 degrees off the water's own 250 K.
	EXPECT_FLOAT_EQ(sim->parts[water].temp, 50.0f);
}

TEST_F(MaterialsTest, InstantConductorWiresCrossWithoutConnecting)
{
	for (int y = 90; y <= 110; y++)
	{
		Add(PT_INST, 100, y);
	}
	for (int x = 90; x <= 110; x++)
	{
		// The crossing cell already belongs to the column.
		if (x != 100)
		{
			Add(PT_INST, x, 100);
		}
	}
	EXPECT_EQ(sim->FloodInstantSpark(100, 90), 1);
	EXPECT_EQ(TypeAt(100, 95), PT_SPRK);
	EXPECT_EQ(TypeAt(100, 105), PT_SPRK) << "the spark jumps over the crossing row";
	EXPECT_EQ(TypeAt(95, 100), PT_INST);
	EXPECT_EQ(TypeAt(105, 100), PT_INST);
}
