// Protons that collide and condense, gravitons, polonium that absorbs protons and
// vibranium that stores energy until it explodes.
#include "../ElementTestSupport.h"
#include <cmath>

class ProtonTest : public ElementTest
{
protected:
	// Sets the velocity after the particle has been added, so the collision tests do not depend on
	// what creation gave it.
	int Proton(int x, int y, float vx, float vy)
	{
		int i = Add(PT_PROT, x, y);
		sim->parts[i].vx = vx;
		sim->parts[i].vy = vy;
		return i;
	}
};

TEST_F(ProtonTest, HeadOnCollisionsMergeOnlyAboveTheEnergyThreshold)
{
	struct Case
	{
		float speed;
		bool merges;
	};
	// The energy is the sum of both squared speeds: 2 gives 4 + 4 = 8, which is too little, and 3
	// gives 9 + 9 = 18.
	for (const Case &c : { Case{ 2.0f, false }, Case{ 3.0f, true } })
	{
		SCOPED_TRACE(c.speed);
		sim->ClearAll();
		int first = Proton(100, 100, c.speed, 0.0f);
		int second = Proton(100, 100, -c.speed, 0.0f);
		// The updated proton removes itself and leaves the energy in the other one's tmp. It takes
		// the other's own update to turn that energy into matter.
		EXPECT_EQ(Update(first), c.merges ? 1 : 0);
		EXPECT_EQ(Count(PT_PROT), c.merges ? 1 : 2);
		EXPECT_EQ(sim->parts[second].tmp, c.merges ? 18 : 0);
		if (c.merges)
		{
			EXPECT_EQ(Update(second), 1);
			EXPECT_EQ(Count(PT_PROT), 0);
			EXPECT_EQ(Count(PT_NBLE), 1) << "a collision energy of 18 condenses into noble gas";
			// The new particle lands on a random neighbouring cell, so it is searched for by type.
			// Its temperature is the energy times 100.
			for (int i = 0; i <= sim->lastActiveIndex; i++)
			{
				if (sim->parts[i].type == PT_NBLE)
				{
					EXPECT_EQ(sim->parts[i].temp, 1800.0f);
				}
			}
		}
	}
	// Not head-on: at right angles nothing merges, however fast.
	sim->ClearAll();
	// The summed energy is 25 + 25 = 50, far above the 18 that merged before, so only the angle
	// can prevent the merger.
	int first = Proton(100, 100, 5.0f, 0.0f);
	Proton(100, 100, 0.0f, 5.0f);
	EXPECT_EQ(Update(first), 0);
	EXPECT_EQ(Count(PT_PROT), 2);
}

TEST_F(ProtonTest, CondensedElementByEnergy)
{
	struct Case
	{
		int energy;
		int type;
		float temp;
	};
	// The temperature is the energy times 100, kept between 0 and 9999: 51 gives 5100, 250 would
	// give 25000 and is cut, and -5 ends at 0. The first two rows sit on either side of the limit
	// between noble gas and carbon dioxide.
	const Case cases[] = {
		{ 50, PT_NBLE, 5000.0f }, { 51, PT_CO2, 5100.0f }, { 250, PT_O2, 9999.0f }, { 310, PT_PLSM, 9999.0f },
		{ 420, PT_POLO, 9999.0f }, { 700, PT_URAN, 9999.0f }, { 500000, PT_PLUT, 9999.0f },
		// The energy times 100 is taken in float: no int overflow.
		{ 2000000000, PT_SING, 9999.0f }, { -5, PT_NBLE, 0.0f },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.energy);
		sim->ClearAll();
		int proton = Add(PT_PROT, 100, 100);
		sim->parts[proton].tmp = c.energy;
		// The offset is drawn with the row first and the column second. Picking a seed for (1, 0)
		// fixes the landing cell at (101, 100), which the checks below rely on.
		SeedWhere([](RNG &rng) {
			int dy = rng.Between(-1, 1);
			int dx = rng.Between(-1, 1);
			return dx == 1 && dy == 0;
		});
		EXPECT_EQ(Update(proton), 1);
		ASSERT_EQ(TypeAt(101, 100), c.type);
		if (c.type != PT_SING)
		{
			EXPECT_EQ(sim->parts[ID(sim->pmap[100][101])].temp, c.temp);
		}
	}
}

TEST_F(ProtonTest, LifeRunsOutOnlyInEmptySpace)
{
	int drawn = sim->CreateParticle(-2, 100, 100, PT_PROT, -1);
	ASSERT_GE(drawn, 0);
	EXPECT_EQ(sim->parts[drawn].life, 680);
	EXPECT_FLOAT_EQ(std::hypot(sim->parts[drawn].vx, sim->parts[drawn].vy), 2.0f);
	// The last unit of life is used up in this update, so the proton is removed and 1 is returned.
	sim->parts[drawn].life = 1;
	EXPECT_EQ(Update(drawn), 1);
	// A proton of life 0 lives for ever.
	int forever = Add(PT_PROT, 120, 100);
	sim->parts[forever].life = 0;
	for (int k = 0; k < 10; k++)
	{
		EXPECT_EQ(Update(forever), 0);
	}
}

TEST_F(ProtonTest, EffectsOnTheMatterItPasses)
{
	// A spark is put out and heated towards the proton.
	int spark = Spark(PT_METL, 100, 100, 3);
	int proton = Add(PT_PROT, 100, 100);
	sim->parts[proton].temp = 1000.0f;
	sim->parts[spark].temp = 200.0f;
	// One update both ends the spark and moves its temperature a quarter of the way to the
	// proton's: 200 + 800 / 4 = 400.
	Update(proton);
	EXPECT_EQ(sim->parts[spark].type, PT_METL);
	// The metal comes back with a life 44 above the 3 that the spark had left.
	EXPECT_EQ(sim->parts[spark].life, 47);
	EXPECT_EQ(sim->parts[spark].ctype, 0);
	EXPECT_FLOAT_EQ(sim->parts[spark].temp, 400.0f);

	// Solid resist swallows the proton.
	int resist = Add(PT_RSSS, 110, 100);
	int swallowed = Add(PT_PROT, 110, 100);
	// Both particles vanish: the proton reports its own end, and the resist is gone as well.
	EXPECT_EQ(Update(swallowed), 1);
	EXPECT_EQ(sim->parts[resist].type, 0);

	// A hot proton sets fire to what burns.
	int wood = Add(PT_WOOD, 120, 100);
	int hot = Add(PT_PROT, 120, 100);
	sim->parts[hot].temp = 800.0f;
	Update(hot);
	EXPECT_EQ(sim->parts[wood].type, PT_FIRE);
}

TEST_F(ProtonTest, DeuteriumFusesWithoutIntOverflow)
{
	int deut = Add(PT_DEUT, 100, 100);
	// life * 500 does not fit an int: the temperature is taken in float and clamped.
	sim->parts[deut].life = 5000000;
	sim->parts[deut].temp = 300.0f;
	int proton = Add(PT_PROT, 100, 100);
	// Counted with both particles present. The deuterium goes, 340 protons come, and the one that
	// started it stays.
	int before = sim->partCount;
	Update(proton);
	EXPECT_EQ(sim->parts[deut].type, 0);
	EXPECT_EQ(sim->partCount, before - 1 + 340);
	// Each of the 340 new protons takes 6 from the pressure, on top of a small fixed step of
	// 0.003.
	EXPECT_FLOAT_EQ(Pressure(100, 100), -0.003f - 6.0f * 340);
	int hot = 0;
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		// The starting proton is much colder, so an exact match with the limit counts the new ones
		// alone.
		if (sim->parts[i].type == PT_PROT && sim->parts[i].temp == MAX_TEMP)
		{
			hot++;
		}
	}
	EXPECT_EQ(hot, 340);
}

TEST_F(ProtonTest, GravitonMassIsClampedAndWritten)
{
	struct Case
	{
		int tmp;
		float mass;
	};
	// The mass is a fifth of tmp: 7 gives 1.4, while 500 would give 100 and is held at 20, with
	// the same limit on the negative side.
	for (const Case &c : { Case{ 500, 20.0f }, Case{ -500, -20.0f }, Case{ 7, 1.4f } })
	{
		SCOPED_TRACE(c.tmp);
		int i = Add(PT_GRVT, 100, 100);
		sim->parts[i].tmp = c.tmp;
		EXPECT_EQ(Update(i), 0);
		// Mass is stored on the coarse grid, so cell coordinates are divided by CELL.
		EXPECT_FLOAT_EQ(sim->gravityInput.mass[100 / CELL][100 / CELL], c.mass);
		// Without this the next case would have two gravitons writing to the same coarse cell.
		sim->RemoveParticle(i);
	}
	int drawn = sim->CreateParticle(-2, 100, 100, PT_GRVT, -1);
	// The life is drawn at random within these bounds, both included; the speed is fixed and only
	// the direction varies.
	EXPECT_GE(sim->parts[drawn].life, 250);
	EXPECT_LE(sim->parts[drawn].life, 449);
	EXPECT_FLOAT_EQ(std::hypot(sim->parts[drawn].vx, sim->parts[drawn].vy), 2.0f);
}

TEST_F(ProtonTest, PoloniumThatTookTenProtonsBecomesPlutonium)
{
	int polonium = Add(PT_POLO, 100, 100);
	// Five neutrons out: no emission, only absorption.
	sim->parts[polonium].tmp = 5;
	sim->parts[polonium].tmp2 = 9;
	sim->parts[polonium].temp = 400.0f;
	int proton = Add(PT_PROT, 100, 100);
	// Taking the tenth proton and changing type are separate updates. The first returns 0 because
	// the polonium is still there; the second finds the count of ten and returns 1.
	EXPECT_EQ(Update(polonium), 0);
	EXPECT_EQ(sim->parts[proton].type, 0);
	EXPECT_EQ(sim->parts[polonium].tmp2, 10);
	EXPECT_EQ(Update(polonium), 1);
	EXPECT_EQ(sim->parts[polonium].type, PT_PLUT);
	EXPECT_FLOAT_EQ(sim->parts[polonium].temp, 500.0f);
}

TEST_F(ProtonTest, PoloniumLooks)
{
	int live = Add(PT_POLO, 100, 100);
	EXPECT_EQ(Graphics(live).pixelMode, PMODE_FLAT | PMODE_GLOW);
	// The same count of five that ends the emission also ends the glow.
	sim->parts[live].tmp = 5;
	Look spent = Graphics(live);
	EXPECT_EQ(spent.pixelMode, PMODE_FLAT);
	EXPECT_EQ(spent.red, 112);
}

class VibraniumTest : public ElementTest
{
};

TEST_F(VibraniumTest, WarmVibraniumGainsOneUnitAndCoolsThreeKelvinPerUpdate)
{
	int i = Add(PT_VIBR, 100, 100);
	for (int k = 1; k <= 5; k++)
	{
		// Set again in each round, since the update takes three kelvin away and the next round
		// must start from the same warmth.
		sim->parts[i].temp = 280.0f;
		Update(i);
		EXPECT_EQ(sim->parts[i].tmp, k);
		EXPECT_FLOAT_EQ(sim->parts[i].temp, 277.0f);
	}
	// Pressure gives seven units and is taken out of the air.
	sim->parts[i].temp = 273.15f;
	Pressure(100, 100) = 3.0f;
	Update(i);
	EXPECT_EQ(sim->parts[i].tmp, 12);
	EXPECT_FLOAT_EQ(Pressure(100, 100), 2.0f);
}

TEST_F(VibraniumTest, TheCountdownFromSevenHundredAndFiftyEndsInTheBlast)
{
	int i = Add(PT_VIBR, 100, 100);
	// Just above the limit of 1000 stored units, so a single update starts the countdown.
	sim->parts[i].tmp = 1001;
	Update(i);
	ASSERT_EQ(sim->parts[i].life, 750);
	int frames = 0;
	// The bound of 800 ends the loop even if the blast never comes, and the range check afterwards
	// then fails.
	while (TypeAt(100, 100) == PT_VIBR && frames < 800)
	{
		Frames(1);
		frames++;
	}
	EXPECT_GE(frames, 745);
	EXPECT_LE(frames, 752);
	EXPECT_EQ(TypeAt(100, 100), PT_EXOT);
	// What the blast throws out (next test) reacts at once in a whole frame.
	EXPECT_GT(CountLive(), 1);
}

TEST_F(VibraniumTest, TheBlastItself)
{
	int i = Add(PT_VIBR, 100, 100);
	// The last step of the countdown, which skips the 750 frames before it.
	sim->parts[i].life = 1;
	EXPECT_EQ(Update(i), 1);
	EXPECT_EQ(sim->parts[i].type, PT_EXOT);
	EXPECT_EQ(sim->parts[i].temp, 9000.0f);
	EXPECT_GE(sim->parts[i].tmp2, 0);
	EXPECT_LT(sim->parts[i].tmp2, 1000);
	EXPECT_FLOAT_EQ(Pressure(100, 100), 50.0f);
	int made = 0;
	for (int k = 0; k <= sim->lastActiveIndex; k++)
	{
		int t = sim->parts[k].type;
		if (t == PT_ELEC || t == PT_PHOT || t == PT_BREC)
		{
			EXPECT_EQ(sim->parts[k].temp, 7000.0f) << t;
			// One bit for each kind, 1 for electrons, 2 for photons and 4 for broken electronics,
			// so 7 means that all three were thrown out at least once.
			made |= t == PT_ELEC ? 1 : (t == PT_PHOT ? 2 : 4);
		}
	}
	EXPECT_EQ(made, 7);

	// The blue state ends quietly instead.
	int blue = Add(PT_VIBR, 120, 100);
	sim->parts[blue].life = 1;
	sim->parts[blue].tmp2 = 1;
	sim->parts[blue].tmp = 500;
	// Returns 0 because the particle survives, with its energy, state and temperature set back for
	// a new start.
	EXPECT_EQ(Update(blue), 0);
	EXPECT_EQ(sim->parts[blue].type, PT_VIBR);
	EXPECT_EQ(sim->parts[blue].tmp, 0);
	EXPECT_EQ(sim->parts[blue].tmp2, 0);
	EXPECT_EQ(sim->parts[blue].temp, 273.15f);
}

TEST_F(VibraniumTest, AnarchyBreaksItAndEnergyIsShared)
{
	int i = Add(PT_VIBR, 100, 100);
	Add(PT_ANAR, 101, 100);
	Update(i);
	EXPECT_EQ(sim->parts[i].type, PT_BVBR);

	sim->ClearAll();
	// A full block: the first try that lands on a poorer one hands over half.
	Fill(PT_VIBR, 97, 97, 103, 103);
	int middle = ID(sim->pmap[100][100]);
	sim->parts[middle].tmp = 101;
	Update(middle);
	int total = 0;
	for (int k = 0; k <= sim->lastActiveIndex; k++)
	{
		total += sim->parts[k].tmp;
	}
	// Sharing moves energy and creates none, so the sum over the whole block has to stay at 101.
	EXPECT_EQ(total, 101);
	// Half of 101 is rounded down to 50 for the neighbour, and the giver keeps the odd unit.
	EXPECT_EQ(sim->parts[middle].tmp, 51);
}

TEST_F(VibraniumTest, Looks)
{
	int calm = Add(PT_VIBR, 100, 100);
	sim->parts[calm].tmp = 500;
	Look glowing = Graphics(calm);
	// An energy of 500 adds 100 to the base colour, so the green base of 0x50 becomes 180.
	EXPECT_EQ(glowing.red, 0x00 + 100);
	EXPECT_EQ(glowing.green, 0x50 + 100);
	EXPECT_EQ(glowing.blue, 100);
	EXPECT_EQ(glowing.fireAlpha, 30);
	EXPECT_EQ(glowing.pixelMode, PMODE_FLAT | FIRE_BLEND);
	sim->parts[calm].life = 750;
	Look flashing = Graphics(calm);
	EXPECT_EQ(flashing.pixelMode, FIRE_BLEND);
	// At the start of the countdown the sine is taken of 1, which gives 168 once the fraction is
	// dropped.
	EXPECT_EQ(flashing.red, int(std::fabs(std::sin(1.0f)) * 200.0f));
	EXPECT_EQ(flashing.green, 255);
	EXPECT_EQ(flashing.fireAlpha, 90);
	// A countdown a script set far out stays defined.
	sim->parts[calm].life = -2000000000;
	EXPECT_EQ(Graphics(calm).fireAlpha, 90);
}
