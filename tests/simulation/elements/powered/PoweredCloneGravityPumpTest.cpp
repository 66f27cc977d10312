/*
 * Checks the powered clone PBCN, which a pressure above 4 destroys after a countdown, and the
 * gravity pump GPMP, which writes a mass derived from its temperature. Both keep their power in
 * life, 10 for on and less for a countdown, so the switching tests run one body over both types.
 * There the spark is the one updated and it changes the device's life; the device's own update
 * spreads power, clones or pumps. The air and gravity maps are used at [25][25], the cell that
 * holds position (100, 100).
 */
#include "../ElementTestSupport.h"

namespace
{
	using PoweredCloneTest = ElementTest;
	using GravityPumpTest = ElementTest;
}

TEST_F(PoweredCloneTest, PressureAboveFourStartsACountdownThatEndsTheClone)
{
	for (float pressure : { 4.0f, 4.01f })
	{
		sim->ClearAll();
		int clone = Add(PT_PBCN, 100, 100);
		Pressure(100, 100) = pressure;
		RNG replay = Replay();
		EXPECT_EQ(Update(clone), 0);
		if (pressure == 4.0f)
		{
			EXPECT_EQ(sim->parts[clone].tmp2, 0);
			EXPECT_EQ(sim->rng.GetState(), replay.GetState());
			continue;
		}
		// The draw sets the countdown and the same update already takes one off it, hence the - 1.
		// At exactly 4.0 the generator state must not have moved, so no number was drawn.
		EXPECT_EQ(sim->parts[clone].tmp2, replay.Between(80, 119) - 1);
	}
	sim->ClearAll();
	int clone = Add(PT_PBCN, 100, 100);
	// With 3 left, two updates return 0 and the third removes the clone and returns 1.
	sim->parts[clone].tmp2 = 3;
	sim->velocityX[25][25] = 2.0f;
	EXPECT_EQ(Update(clone), 0);
	EXPECT_FLOAT_EQ(sim->parts[clone].vx, 0.2f) << "it drifts with the air";
	EXPECT_EQ(Update(clone), 0);
	EXPECT_EQ(Update(clone), 1);
	EXPECT_EQ(sim->parts[clone].type, 0);
}

TEST_F(PoweredCloneTest, LearnsOnlyWhatNeitherPowersNorHoldsIt)
{
	struct Case
	{
		int neighbour;
		int learnt;
	};
	const Case cases[] = {
		{ PT_CLNE, 0 }, { PT_PCLN, 0 }, { PT_BCLN, 0 }, { PT_PBCN, 0 }, { PT_SPRK, 0 }, { PT_PSCN, 0 },
		{ PT_NSCN, 0 }, { PT_DUST, PT_DUST }, { PT_PHOT, PT_PHOT },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int clone = Add(PT_PBCN, 100, 100);
		if (c.neighbour == PT_SPRK)
		{
			Spark(PT_METL, 101, 100, 4);
		}
		else
		{
			Add(c.neighbour, 101, 100);
		}
		Update(clone);
		EXPECT_EQ(sim->parts[clone].ctype, c.learnt) << c.neighbour;
	}
	sim->ClearAll();
	int clone = Add(PT_PBCN, 100, 100);
	sim->CreateParticle(-1, 105, 100, PT_STKM, -1);
	Add(PT_DUST, 99, 99);
	int lava = Add(PT_LAVA, 101, 101);
	sim->parts[lava].ctype = PT_GOLD;
	Update(clone);
	EXPECT_EQ(sim->parts[clone].ctype, PT_LAVA) << "the last in the scan wins";
	EXPECT_EQ(sim->parts[clone].tmp, PT_GOLD);
}

TEST_F(PoweredCloneTest, SparksSwitchTheCloneAndThePumpOnAndOff)
{
	for (int device : { PT_PBCN, PT_GPMP })
	{
		sim->ClearAll();
		int i = Add(device, 100, 100);
		sim->parts[i].life = 0;
		int spark = Spark(PT_PSCN, 101, 100, 3);
		Update(spark);
		EXPECT_EQ(sim->parts[i].life, 10) << device;
		sim->ClearAll();
		i = Add(device, 100, 100);
		sim->parts[i].life = 10;
		spark = Spark(PT_NSCN, 101, 100, 3);
		Update(spark);
		EXPECT_EQ(sim->parts[i].life, 9) << device;
	}
}

TEST_F(PoweredCloneTest, PowerSpreadsAndSwitchingOffSpreadsBack)
{
	for (int device : { PT_PBCN, PT_GPMP })
	{
		sim->ClearAll();
		int on = Add(device, 100, 100);
		sim->parts[on].life = 10;
		int off = Add(device, 102, 100);
		sim->parts[off].life = 0;
		Update(on);
		EXPECT_EQ(sim->parts[off].life, 10) << device;
		EXPECT_EQ(sim->parts[on].life, 10);
		int switching = Add(device, 98, 98);
		sim->parts[switching].life = 5;
		// This update sees the neighbour at life 5, which is switching off, and starts its own
		// countdown at 9. The neighbour itself is not updated and stays at 5.
		Update(on);
		EXPECT_EQ(sim->parts[on].life, 9);
		Update(on);
		EXPECT_EQ(sim->parts[on].life, 8) << "switching off counts down";
	}
}

TEST_F(PoweredCloneTest, PoweredCloneMakesItsType)
{
	int clone = Add(PT_PBCN, 100, 100);
	sim->parts[clone].ctype = PT_DUST;
	sim->parts[clone].life = 10;
	RNG replay = Replay();
	Update(clone);
	// dy is drawn before dx; swapping these two lines would look in the wrong cell. Offsets of 0
	// and 0 mean the clone's own cell, where there is nothing to check.
	int dy = replay.Between(-1, 1);
	int dx = replay.Between(-1, 1);
	if (dx || dy)
	{
		EXPECT_EQ(TypeAt(100 + dx, 100 + dy), PT_DUST);
	}
	EXPECT_EQ(sim->parts[clone].life, 10);
}

TEST_F(PoweredCloneTest, PoweredPhotonCloneShinesInEveryDirection)
{
	// A 5 by 5 block of diamond loses its middle to the clone and then the eight cells around it,
	// so the photons get free cells inside a closed ring.
	Fill(PT_DMND, 98, 98, 102, 102);
	sim->RemoveParticle(ID(sim->pmap[100][100]));
	int clone = Add(PT_PBCN, 100, 100);
	sim->parts[clone].ctype = PT_PHOT;
	sim->parts[clone].life = 10;
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			if (dx || dy)
			{
				sim->RemoveParticle(ID(sim->pmap[100 + dy][100 + dx]));
			}
		}
	}
	Update(clone);
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			if (!dx && !dy)
			{
				continue;
			}
			int r = sim->photons[100 + dy][100 + dx];
			ASSERT_EQ(TYP(r), PT_PHOT) << dx << ", " << dy;
			const Particle &photon = sim->parts[ID(r)];
			EXPECT_FLOAT_EQ(photon.vx, float(3 * dx));
			EXPECT_FLOAT_EQ(photon.vy, float(3 * dy));
			EXPECT_EQ((photon.flags & FLAG_SKIPMOVE) != 0, ID(r) > clone);
		}
	}
}

TEST_F(PoweredCloneTest, CloneLooks)
{
	int clone = Add(PT_PBCN, 100, 100);
	sim->parts[clone].life = 20;
	Look look = LookOf(clone);
	EXPECT_EQ(look.red, 0x3B + 100);
	EXPECT_EQ(look.green, 0x1D + 50);
	int pump = Add(PT_GPMP, 110, 100);
	sim->parts[pump].life = 4;
	look = LookOf(pump);
	EXPECT_EQ(look.green, 0x3B + 76);
	EXPECT_EQ(look.blue, 0x3B + 76);
}

TEST_F(GravityPumpTest, PoweredPumpWritesItsClampedTemperatureAsMass)
{
	struct Case
	{
		float temp;
		float stored;
		float mass;
	};
	// The temperature is held within 256 K of 273.15, and the mass is a fifth of the difference:
	// 1000 K is stored as 529.15 and gives 256 / 5 = 51.2, while 373.15 K gives 20. NaN ends at
	// the low limit.
	const Case cases[] = {
		{ 1000.0f, 529.15f, 51.2f },
		{ 0.0f, 17.149994f, -51.2f },
		{ 373.15f, 373.15f, 20.0f },
		{ std::nanf(""), 17.149994f, -51.2f },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int pump = sim->CreateParticle(-1, 100, 100, PT_GPMP, -1);
		EXPECT_EQ(sim->parts[pump].life, 10) << "placed powered";
		sim->parts[pump].temp = c.temp;
		// A value no case expects, so the pump has to overwrite it; the idle pump below must leave
		// it.
		sim->gravityInput.mass[25][25] = 3.0f;
		EXPECT_EQ(Update(pump), 0);
		EXPECT_FLOAT_EQ(sim->parts[pump].temp, c.stored) << c.temp;
		EXPECT_NEAR(sim->gravityInput.mass[25][25], c.mass, 1e-4f) << c.temp;
	}
	sim->ClearAll();
	int idle = Add(PT_GPMP, 100, 100);
	sim->parts[idle].life = 5;
	sim->gravityInput.mass[25][25] = 3.0f;
	Update(idle);
	EXPECT_FLOAT_EQ(sim->gravityInput.mass[25][25], 3.0f);
	EXPECT_EQ(sim->parts[idle].life, 4);
}

TEST_F(GravityPumpTest, PlacedPumpPumpsInItsFirstFrame)
{
	sim->EnableNewtonianGravity(true);
	int pump = sim->CreateParticle(-1, 100, 100, PT_GPMP, -1);
	sim->parts[pump].temp = 1000.0f;
	Frames(1);
	// EXPECT lets the test go on after a failure, so gravity is still switched off again.
	EXPECT_FLOAT_EQ(sim->gravityInput.mass[25][25], 51.2f);
	sim->EnableNewtonianGravity(false);
}
