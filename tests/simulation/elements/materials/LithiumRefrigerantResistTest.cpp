// Lithium's water, charge and burning; refrigerant's temperature under pressure; resist.
#include "../ElementTestSupport.h"
#include "simulation/AirField.h"
#include <bit>
#include <cmath>

class LithiumTest : public ElementTest
{
};

TEST_F(LithiumTest, WaterHeatsItByTheSquareOfItsChargeAtMostTenTimes)
{
	struct Case
	{
		int charge;
		float start;
	};
	for (const Case &c : { Case{ 0, 200.0f }, Case{ 3, 100.0f } })
	{
		SCOPED_TRACE(c.charge);
		sim->ClearAll();
		// A 5 by 5 block holds 24 water around the centre, which is then turned into lithium. Ten
		// of them react, and 14 remain.
		Fill(PT_WATR, 98, 98, 102, 102);
		int lithium = ID(sim->pmap[100][100]);
		sim->ChangeParticleType(lithium, 100, 100, PT_LITH);
		sim->parts[lithium].ctype = c.charge;
		sim->parts[lithium].temp = c.start;
		Update(lithium);
		float expected = c.start;
		// Added up step by step in float, as ten separate reactions would, so that the rounding
		// agrees. The cases end at 403.65 K and 438.65 K, both just short of the 440 K at which
		// lithium explodes.
		for (int k = 0; k < 10; k++)
		{
			expected = expected + 20.365f + 1.5f * float(c.charge) * float(c.charge);
		}
		EXPECT_FLOAT_EQ(sim->parts[lithium].temp, expected);
		EXPECT_EQ(sim->parts[lithium].tmp, 10);
		EXPECT_EQ(Count(PT_H2), 10);
		EXPECT_EQ(Count(PT_WATR), 14);
		EXPECT_EQ(sim->parts[lithium].life, 0) << "below 440 K it does not explode";
	}
	// A charge a script set far out: its square is taken in float.
	sim->ClearAll();
	int lithium = Add(PT_LITH, 100, 100);
	Add(PT_WATR, 101, 100);
	// The square, 4e18, is far beyond int; as a float it merely drives the temperature into its
	// upper limit.
	sim->parts[lithium].ctype = 2000000000;
	sim->parts[lithium].temp = 300.0f;
	Update(lithium);
	EXPECT_EQ(sim->parts[lithium].temp, MAX_TEMP);
}

TEST_F(LithiumTest, HotLithiumExplodesInWater)
{
	int lithium = Add(PT_LITH, 100, 100);
	int water = Add(PT_WATR, 101, 100);
	sim->parts[lithium].temp = 450.0f;
	sim->parts[lithium].ctype = 5;
	Update(lithium);
	EXPECT_EQ(sim->parts[water].type, PT_H2);
	EXPECT_EQ(sim->parts[lithium].life, 1024 + 20);
	// A single water takes tmp straight to 10, a value that cool lithium reaches after ten of
	// them.
	EXPECT_EQ(sim->parts[lithium].tmp, 10);
}

TEST_F(LithiumTest, APscnSparkChargesOnlyOnceTheCooldownHasRunOut)
{
	int lithium = Add(PT_LITH, 100, 100);
	int spark = Spark(PT_PSCN, 101, 100, 3);
	int charges = 0;
	for (int frame = 0; frame < 90; frame++)
	{
		// As a frame does: the life is counted down before the update.
		Particle &self = sim->parts[lithium];
		if (self.life > 0)
		{
			self.life--;
		}
		// Taken after the countdown, so it is the state that the update sees. A charge sets life
		// to 8; the following frames see 7 down to 1 and rest, and the eighth sees 0 and may
		// charge again.
		bool resting = self.life > 0;
		int before = self.ctype;
		// The spark is renewed in each frame, so a missing charge can be blamed on the cooldown
		// alone.
		sim->parts[spark].life = 3;
		Update(lithium);
		if (self.ctype > before)
		{
			EXPECT_FALSE(resting) << frame;
			EXPECT_EQ(self.ctype, before + 1);
			EXPECT_EQ(self.life, 8);
			charges++;
		}
	}
	// The frames 0, 8, ... 88: the update that charges and seven of rest.
	EXPECT_EQ(charges, 12);
	EXPECT_EQ(sim->parts[lithium].ctype, 12);
	// Insulation midway keeps the charge out.
	sim->ClearAll();
	int insulated = Add(PT_LITH, 100, 100);
	Add(PT_INSL, 101, 100);
	int far = Spark(PT_PSCN, 102, 100, 3);
	Update(insulated);
	EXPECT_EQ(sim->parts[insulated].ctype, 0);
	EXPECT_EQ(sim->parts[far].life, 3);
}

TEST_F(LithiumTest, NscnTakesTheChargeBackAsASpark)
{
	int lithium = Add(PT_LITH, 100, 100);
	sim->parts[lithium].ctype = 4;
	int nscn = Add(PT_NSCN, 100, 102);
	Update(lithium);
	EXPECT_EQ(sim->parts[lithium].ctype, 3);
	// Giving up a charge starts the same cooldown of 8 as taking one.
	EXPECT_EQ(sim->parts[lithium].life, 8);
	EXPECT_EQ(sim->parts[nscn].type, PT_SPRK);
	EXPECT_EQ(sim->parts[nscn].ctype, PT_NSCN);
	EXPECT_EQ(sim->parts[nscn].life, 4);
}

TEST_F(LithiumTest, OverchargedLithiumExplodesAndMeltsByItsCharge)
{
	int lithium = Add(PT_LITH, 100, 100);
	sim->parts[lithium].ctype = 100;
	Update(lithium);
	EXPECT_EQ(sim->parts[lithium].life, 1024);

	struct Case
	{
		int co2;
		float temp;
		int ctype;
	};
	// ctype changes its meaning on melting: before it is the charge, 7 here, and afterwards the
	// material of the lava. Three units in tmp2 raise the result from 570 K to 2070 K and make
	// that material glass.
	for (const Case &c : { Case{ 0, 570.0f, PT_LITH }, Case{ 3, 2070.0f, PT_GLAS } })
	{
		SCOPED_TRACE(c.co2);
		sim->ClearAll();
		int melting = Add(PT_LITH, 100, 100);
		sim->parts[melting].life = 1000;
		sim->parts[melting].ctype = 7;
		sim->parts[melting].tmp2 = c.co2;
		Update(melting);
		EXPECT_EQ(sim->parts[melting].type, PT_LAVA);
		EXPECT_EQ(sim->parts[melting].temp, c.temp);
		EXPECT_EQ(sim->parts[melting].ctype, c.ctype);
		EXPECT_EQ(sim->parts[melting].life, 0);
	}
}

TEST_F(LithiumTest, ChargeIsShared)
{
	int rich = Add(PT_LITH, 100, 100);
	int poor = Add(PT_LITH, 101, 100);
	sim->parts[rich].ctype = 9;
	// The two draws are the offsets to the neighbour, 1 and 0. The odd charge of 9 cannot be
	// halved evenly, and the spare unit ends up with the neighbour, 4 against 5.
	SeedWhere([](RNG &rng) {
		return rng.Between(-3, 3) == 1 && rng.Between(-3, 3) == 0;
	});
	Update(rich);
	EXPECT_EQ(sim->parts[rich].ctype, 4);
	EXPECT_EQ(sim->parts[poor].ctype, 5);
}

TEST_F(LithiumTest, Looks)
{
	int i = Add(PT_LITH, 100, 100);
	EXPECT_EQ(Graphics(i).pixelMode, PMODE_FLAT);
	sim->parts[i].life = 1020;
	Look burning = Graphics(i);
	EXPECT_EQ(burning.red, 255);
	EXPECT_EQ(burning.green, 160);
	EXPECT_EQ(burning.blue, 64);
	EXPECT_EQ(burning.pixelMode, PMODE_FLAT | PMODE_FLARE | PMODE_GLOW);
	sim->parts[i].life = 0;
	// Far above the six steps that show, each of which takes 30 from red and adds 20 to blue. Blue
	// comes to 311, so the values are not yet limited to 255 here.
	sim->parts[i].ctype = 300;
	Look charged = Graphics(i);
	EXPECT_EQ(charged.red, 0xB6 - 180) << "at most six steps";
	EXPECT_EQ(charged.blue, 0xBF + 120);
}

class RefrigerantTest : public ElementTest
{
};

TEST_F(RefrigerantTest, TemperatureFollowsThePressureRatio)
{
	int i = Add(PT_RFRG, 100, 100);
	sim->parts[i].temp = 300.0f;
	// tmp holds the bits of a float, the pressure at the last update. An int of 0 and the float
	// 0.0 have the same bits, so a new particle starts from zero pressure.
	EXPECT_EQ(sim->parts[i].tmp, 0) << "the bits of 0.0";
	Pressure(100, 100) = 10.0f;
	Update(i);
	// The factor is (new pressure + 257) / (old pressure + 257). Going from 0 to 10 turns 300 K
	// into about 311.7 K.
	EXPECT_FLOAT_EQ(sim->parts[i].temp, 300.0f * 267.0f / 257.0f);
	EXPECT_EQ(std::bit_cast<float>(sim->parts[i].tmp), 10.0f);
	// Back down: the same factor the other way.
	Pressure(100, 100) = 0.0f;
	Update(i);
	EXPECT_NEAR(sim->parts[i].temp, 300.0f, 1e-3f);

	struct Case
	{
		float previous;
		float temp;
	};
	// A previous pressure of -257 makes the divisor zero, and the temperature becomes 0. NaN gives
	// no usable ratio, so the temperature stays. In both cases the present pressure is stored,
	// which repairs the next update.
	for (const Case &c : { Case{ -257.0f, 0.0f }, Case{ std::nanf(""), 300.0f } })
	{
		SCOPED_TRACE(c.previous);
		sim->parts[i].tmp = std::bit_cast<int>(c.previous);
		sim->parts[i].temp = 300.0f;
		Update(i);
		EXPECT_EQ(sim->parts[i].temp, c.temp);
		EXPECT_EQ(std::bit_cast<float>(sim->parts[i].tmp), 0.0f);
	}
	// The liquid shares the rule.
	int liquid = Add(PT_RFGL, 120, 100);
	sim->parts[liquid].temp = 300.0f;
	Pressure(120, 100) = 10.0f;
	Update(liquid);
	EXPECT_FLOAT_EQ(sim->parts[liquid].temp, 300.0f * 267.0f / 257.0f);
}

class ResistTest : public ElementTest
{
};

TEST_F(ResistTest, ResistLearnsFromClonersButNotItself)
{
	struct Case
	{
		int cloner;
		int cloned;
		int ctype;
		int tmp;
	};
	// PT_CLNE and PT_PCLN are learned into ctype, PT_BCLN and PT_PBCN into tmp. The last two rows
	// offer resist its own type, which is refused on either route.
	const Case cases[] = {
		{ PT_CLNE, PT_WATR, PT_WATR, 0 }, { PT_PCLN, PT_DUST, PT_DUST, 0 }, { PT_BCLN, PT_SAND, 0, PT_SAND },
		{ PT_PBCN, PT_OIL, 0, PT_OIL }, { PT_CLNE, PT_RSST, 0, 0 }, { PT_BCLN, PT_RSST, 0, 0 },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.cloner);
		sim->ClearAll();
		int resist = Add(PT_RSST, 100, 100);
		int cloner = Add(c.cloner, 101, 101);
		sim->parts[cloner].ctype = c.cloned;
		Update(resist);
		EXPECT_EQ(sim->parts[resist].ctype, c.ctype);
		EXPECT_EQ(sim->parts[resist].tmp, c.tmp);
	}
	// Solid resist does the same, and refuses its own type.
	sim->ClearAll();
	int solid = Add(PT_RSSS, 100, 100);
	// Two cloners are met in one update: the refusal of the first must not keep the second from
	// being learned.
	sim->parts[Add(PT_CLNE, 99, 100)].ctype = PT_RSSS;
	sim->parts[Add(PT_BCLN, 101, 100)].ctype = PT_WATR;
	Update(solid);
	EXPECT_EQ(sim->parts[solid].ctype, 0);
	EXPECT_EQ(sim->parts[solid].tmp, PT_WATR);
	EXPECT_EQ(sim->airField->airBlockMap[100 / CELL][100 / CELL], 1);
	EXPECT_EQ(sim->airField->heatBlockMap[100 / CELL][100 / CELL], HEAT_BLOCKED);
}

TEST_F(ResistTest, GunpowderMakesFireworksAndBrokenCoalFuse)
{
	int resist = Add(PT_RSST, 100, 100);
	int powder = Add(PT_GUNP, 101, 100);
	EXPECT_EQ(Update(resist), 1);
	EXPECT_EQ(sim->parts[resist].type, PT_FIRW);
	EXPECT_EQ(sim->parts[powder].type, 0);

	// Placed 20 cells away, so that it does not meet what the first pair left behind.
	int fuse = Add(PT_RSST, 120, 100);
	int coal = Add(PT_BCOL, 120, 101);
	EXPECT_EQ(Update(fuse), 1);
	EXPECT_EQ(sim->parts[fuse].type, PT_FSEP);
	EXPECT_EQ(sim->parts[fuse].life, 50);
	EXPECT_EQ(sim->parts[coal].type, 0);
}

TEST_F(ResistTest, ResistIsQuietAmongItsOwnKind)
{
	const Element &element = catalog.elements[PT_RSST];
	// The record names Update itself as quiet among its own kind. The rest holds it to that: a
	// particle with resist on all eight sides must create nothing, keep its fields and draw no
	// random number.
	EXPECT_EQ(element.QuietAmongOwnKind, element.Update);
	Fill(PT_RSST, 99, 99, 101, 101);
	int middle = ID(sim->pmap[100][100]);
	RNG before = Replay();
	// A copy by value; a reference would compare the particle with itself.
	Particle kept = sim->parts[middle];
	EXPECT_EQ(Update(middle), 0);
	EXPECT_EQ(Count(PT_RSST), 9);
	EXPECT_EQ(sim->parts[middle].ctype, kept.ctype);
	EXPECT_EQ(sim->parts[middle].tmp, kept.tmp);
	EXPECT_EQ(sim->rng.GetState(), before.GetState());
}
