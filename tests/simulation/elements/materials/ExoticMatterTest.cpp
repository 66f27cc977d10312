// Exotic matter: its load, excitement and warp, and the electrons it shares.
#include "../ElementTestSupport.h"
#include <climits>
#include <cmath>
#include <limits>

namespace
{
	using ExoticMatterTest = ElementTest;
}

TEST_F(ExoticMatterTest, OverloadTurnsItIntoWarpUnlessExcited)
{
	struct Case
	{
		int life;
		int electrons;
		int result;
		int type;
		int electronsAfter;
	};
	// One electron is lost before the check: 6002 becomes 6001, which is over 6000, while 6001
	// becomes 6000 and passes. Zero is lifted to 1. INT_MIN minus one wraps to INT_MAX and counts
	// as an overload.
	const Case cases[] = {
		{ 1000, 6002, 1, PT_WARP, 10000 },
		{ 1500, 6002, 0, PT_EXOT, 10000 },
		{ 1000, 6001, 0, PT_EXOT, 6000 },
		{ 1000, 0, 0, PT_EXOT, 1 },
		// The count wraps like every field a script sets.
		{ 1000, INT_MIN, 1, PT_WARP, 10000 },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int i = Add(PT_EXOT, 100, 100);
		sim->parts[i].life = c.life;
		sim->parts[i].tmp2 = c.electrons;
		EXPECT_EQ(Update(i), c.result) << c.life << " " << c.electrons;
		EXPECT_EQ(sim->parts[i].type, c.type) << c.life << " " << c.electrons;
		// Excited matter with too many electrons is also set to 10000, though it stays exotic
		// matter.
		EXPECT_EQ(sim->parts[i].tmp2, c.electronsAfter) << c.life << " " << c.electrons;
	}
}

TEST_F(ExoticMatterTest, ElectronsWarmTheAirAndSqueezedHotMatterWarps)
{
	int i = Add(PT_EXOT, 100, 100);
	sim->parts[i].tmp2 = 81;
	Update(i);
	// The 81 electrons lose one first, so 80 of them each add 6.25e-6 to the pressure, 0.0005 in
	// all.
	EXPECT_FLOAT_EQ(sim->pressure[25][25], 80.0f * 6.25e-6f);
	EXPECT_EQ(sim->parts[i].tmp, 243) << "the counter counts down";

	sim->ClearAll();
	i = Add(PT_EXOT, 100, 100);
	sim->parts[i].tmp2 = 300;
	sim->parts[i].temp = 9500.0f;
	sim->pressure[25][25] = 201.0f;
	EXPECT_EQ(Update(i), 1);
	EXPECT_EQ(sim->parts[i].type, PT_WARP);
	// The 6000 tells this way into warp from the overload, which leaves 10000. With 300 electrons
	// the overload is out of reach, so heat and pressure must have done it.
	EXPECT_EQ(sim->parts[i].tmp2, 6000);
}

TEST_F(ExoticMatterTest, CounterWrapsIntoItsRange)
{
	// The counter drops by one, and a result below 1 or above 250 becomes 250: 1 falls to 0 and
	// restarts, 252 falls to 251 and is cut, 251 lands on 250 by itself. INT_MIN wraps to a huge
	// number and is cut as well.
	for (auto [tmp, after] : { std::pair{ 1, 250 }, { 251, 250 }, { 252, 250 }, { 100, 99 }, { INT_MIN, 250 } })
	{
		sim->ClearAll();
		int i = Add(PT_EXOT, 100, 100);
		sim->parts[i].tmp = tmp;
		Update(i);
		EXPECT_EQ(sim->parts[i].tmp, after) << tmp;
	}
}

TEST_F(ExoticMatterTest, ColdMatterStopsAndDrawsTheAirInUnlessCharged)
{
	struct Case
	{
		float temp;
		int ctype;
		float pressure;
		int type;
		float tempAfter;
	};
	// Without a charge, matter below 273.15 lowers the pressure by 0.01 and keeps its temperature.
	// Charged matter cools by one degree instead: 50 ends at 49 and stays, 49 would end at 48 and
	// turns. The -1 is never compared, as the loop goes on once the type has changed.
	const Case cases[] = {
		{ 270.0f, 0, -0.01f, PT_EXOT, 270.0f },
		{ 274.0f, 0, 0.0f, PT_EXOT, 274.0f },
		{ 270.0f, PT_PROT, 0.0f, PT_EXOT, 269.0f },
		{ 50.0f, PT_PROT, 0.0f, PT_EXOT, 49.0f },
		{ 49.0f, PT_PROT, 0.0f, PT_HFLM, -1.0f },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int i = Add(PT_EXOT, 100, 100);
		Particle &part = sim->parts[i];
		part.temp = c.temp;
		part.ctype = c.ctype;
		// Without electrons there is nothing to warm the air, so the pressure shows the effect of
		// the cold alone.
		part.tmp2 = 0;
		part.vx = 1.0f;
		part.vy = -1.0f;
		Update(i);
		EXPECT_EQ(part.type, c.type) << c.temp << " " << c.ctype;
		EXPECT_FLOAT_EQ(sim->pressure[25][25], c.pressure) << c.temp << " " << c.ctype;
		if (c.type != PT_EXOT)
		{
			continue;
		}
		EXPECT_FLOAT_EQ(part.temp, c.tempAfter);
		bool stopped = c.temp < 273.15f && !c.ctype;
		EXPECT_FLOAT_EQ(part.vx, stopped ? 0.0f : 1.0f);
		// Stopped matter loses a second count in the same update, 242 instead of 243.
		EXPECT_EQ(part.tmp, stopped ? 242 : 243);
	}
}

TEST_F(ExoticMatterTest, NeighboursChargeExciteAndDissolveIt)
{
	struct Case
	{
		int neighbour;
		int ctype;
		int life;
		int result;
		int ownCtype;
	};
	const Case cases[] = {
		{ PT_EXOT, PT_PROT, 1000, 0, PT_PROT },
		{ PT_LAVA, PT_TTAN, 0, 1, 0 },
		{ PT_LAVA, PT_GOLD, 0, 1, 0 },
		{ PT_LAVA, PT_METL, 0, 0, 0 },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int i = Add(PT_EXOT, 100, 100);
		int j = Add(c.neighbour, 98, 98);
		sim->parts[j].ctype = c.ctype;
		sim->parts[j].life = c.life;
		// The one in ten chance is made to come true for the lava, so plain molten metal stays
		// unchanged because of its kind and not by luck.
		SeedWhere([](RNG &r) { return r.Chance(1, 10); });
		EXPECT_EQ(Update(i), c.result) << c.neighbour << " " << c.ctype;
		if (c.result)
		{
			// The exotic particle is used up, which is why the update returned 1, and its
			// neighbour keeps its slot with a new ctype.
			EXPECT_EQ(sim->parts[i].type, 0);
			EXPECT_EQ(sim->parts[j].ctype, PT_VIBR) << "the molten metal becomes vibranium";
		}
		else
		{
			EXPECT_EQ(sim->parts[i].ctype, c.ownCtype);
		}
	}
}

TEST_F(ExoticMatterTest, ExcitedMatterBecomesWhatItTouches)
{
	for (auto [neighbour, becomes] : { std::pair{ PT_STNE, true }, { PT_DMND, false }, { PT_NBHL, false }, { PT_WATR, true } })
	{
		sim->ClearAll();
		int i = Add(PT_EXOT, 100, 100);
		sim->parts[i].life = 1500;
		sim->parts[i].tmp = 246;
		Add(neighbour, 101, 101);
		// A result of 1 goes with the particle taking its neighbour's type in its own slot, so i
		// can still be read afterwards.
		EXPECT_EQ(Update(i), becomes ? 1 : 0) << neighbour;
		EXPECT_EQ(sim->parts[i].type, becomes ? neighbour : PT_EXOT) << neighbour;
	}
}

TEST_F(ExoticMatterTest, ElectronsAreSharedDownWithExoticMatterAround)
{
	int i = Add(PT_EXOT, 100, 100);
	int j = Add(PT_EXOT, 101, 100);
	sim->parts[i].tmp2 = 501;
	sim->parts[j].tmp2 = 100;
	// The first try, (1, 0), finds the neighbour.
	SeedWhere([](RNG &r) { return r.Between(-2, 2) == 1 && r.Between(-2, 2) == 0; });
	Update(i);
	// One electron is lost first, then half the difference moves over: (500 - 100) / 2 = 200,
	// which leaves both at 300.
	EXPECT_EQ(sim->parts[i].tmp2, 500 - 200);
	EXPECT_EQ(sim->parts[j].tmp2, 300);
}

TEST_F(ExoticMatterTest, NeutronsExciteIt)
{
	int excited = 0;
	for (std::uint64_t seed = 1; seed <= 400; seed++)
	{
		sim->ClearAll();
		int exot = Add(PT_EXOT, 101, 100);
		int neutron = Add(PT_NEUT, 100, 100);
		sim->rng.SetState({ seed, 614 });
		Update(neutron);
		// The comparison adds 0 or 1. At one in twenty, 400 seeds give about 20 hits, and the wide
		// limits of 5 and 50 leave room for scatter. The seeds are fixed, so the count is the same
		// in each run.
		excited += sim->parts[exot].life == 1500;
	}
	EXPECT_GT(excited, 5) << "about one in twenty";
	EXPECT_LT(excited, 50);
}

TEST_F(ExoticMatterTest, LooksByExcitementAndLoad)
{
	int i = Add(PT_EXOT, 100, 100);
	Particle &part = sim->parts[i];
	part.life = 1500;
	part.tmp = 120;
	part.temp = 500.0f;
	Look excited = Graphics(i);
	// 120 * 10 / 29 is a whole number division giving 41. With sin(12.5) * 127 at about -8.4 and
	// the 80 added, the sum 112.6 is cut to 112. The float and double casts matter, as a different
	// rounding could shift the cut.
	int grey = int(std::sin(double(500.0f * 0.013f + 6.0f)) * 127.0 + double(120 * 10 / 29) + 80.0);
	EXPECT_EQ(excited.red, grey);
	EXPECT_EQ(excited.blue, grey);
	EXPECT_EQ(excited.alpha, 20);
	EXPECT_EQ(excited.pixelMode, PMODE_FLAT | FIRE_ADD | PMODE_BLUR);

	part.life = 1000;
	part.tmp2 = 0;
	Look calm = Graphics(i);
	float c = 500.0f * 0.00045f;
	// Here the sum is about -112.2 + 70, so red comes out at -42: the colour is not held to 0 and
	// above at this point.
	EXPECT_EQ(calm.red, int(double(std::sin(c + 4.0f) * 127.0f) + double(120 * 10 / 17)));
	EXPECT_EQ(calm.green, int(double(std::sin(c + 6.0f) * 127.0f) + double(120 * 10 / 17)));
	EXPECT_EQ(calm.fireRed, calm.red);

	// Loaded to the full the flicker always shows.
	part.tmp2 = 1001;
	Look flicker = Graphics(i);
	float l = 1001.0f * 0.04045f;
	EXPECT_EQ(flicker.red, int(std::sin(l + 4.0f) * 127.0f + 150.0f));
	EXPECT_EQ(flicker.fireAlpha, 100);
	EXPECT_EQ(flicker.pixelMode, PMODE_FLAT | PMODE_FLARE);

	// What a script may set draws without overflow or an undefined conversion.
	part.life = 1500;
	part.tmp = INT_MAX;
	part.temp = std::numeric_limits<float>::quiet_NaN();
	Look odd = Graphics(i);
	// Converting a NaN to int is undefined in C++ and INT_MAX * 10 would overflow, so the drawing
	// code has to settle on 0 by itself.
	EXPECT_EQ(odd.red, 0);
	part.life = 0;
	part.tmp2 = 0;
	Look oddCalm = Graphics(i);
	EXPECT_EQ(oddCalm.red, 0);
	EXPECT_EQ(oddCalm.alpha, INT_MAX / 6);
}
