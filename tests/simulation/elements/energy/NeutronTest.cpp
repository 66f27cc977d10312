/*
 * Covers what a neutron does to the particles around it and how plutonium decays by itself. Most
 * tests choose a generator state that forces one branch, copy that generator, run a single update,
 * and then step the copy through the expected draws. Equal states at the end prove the number of
 * draws as well as the outcome, so adding or reordering a draw in the simulation breaks these
 * tests. The last test instead runs a whole plutonium pile for 100 frames and checks rough totals.
 */
#include "../ElementTestSupport.h"
#include <cmath>

namespace
{
	using NeutronTest = ElementTest;

	// A generator draw whose value modulo 1000 is `value`.
	std::function<bool(RNG &)> DrawModThousand(std::uint64_t value)
	{
		// The value is captured by copy because the returned function outlives this call.
		return [value](RNG &r) { return r.Next() % 1000 == value; };
	}
}

TEST_F(NeutronTest, FissionChanceFollowsThePressure)
{
	struct Case
	{
		const char *name;
		float pressure;
		int draws;
		std::uint64_t draw;
		bool splits;
	};
	// The chance in 1000 is the pressure, truncated towards zero, plus 3: -2.5 gives -2 + 3 = 1
	// and -3.5 gives 0, which still costs a draw. At -4.5 the sum is -1 and the generator is not
	// touched.
	const Case cases[] = {
		{ "pressure 0: 3 in 1000, a 2 splits", 0.0f, 1, 2, true },
		{ "pressure 0: a 3 does not", 0.0f, 1, 3, false },
		{ "pressure -2.5: 1 in 1000, a 0 splits", -2.5f, 1, 0, true },
		{ "pressure -2.5: a 1 does not", -2.5f, 1, 1, false },
		{ "pressure -3.5 draws and never splits", -3.5f, 1, 0, false },
		{ "pressure -4.5 draws nothing", -4.5f, 0, 0, false },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		sim->ClearAll();
		int neutron = Add(PT_NEUT, 100, 100);
		int plutonium = Add(PT_PLUT, 101, 100);
		Pressure(100, 100) = c.pressure;
		SeedWhere(DrawModThousand(c.draw));
		RNG expected = Replay();
		for (int k = 0; k < c.draws; k++)
		{
			expected.Next();
		}
		Update(neutron);
		EXPECT_EQ(sim->parts[plutonium].type != PT_PLUT, c.splits);
		// A split draws further numbers for its products, so the state is compared for the other
		// outcomes only.
		if (!c.splits)
		{
			EXPECT_EQ(sim->rng.GetState(), expected.GetState());
		}
	}
}

TEST_F(NeutronTest, FissionProducts)
{
	struct Case
	{
		const char *name;
		bool heavy;
		bool lava;
		int becomes;
	};
	for (Case c : { Case{ "lava", true, true, PT_LAVA }, Case{ "uranium", true, false, PT_URAN }, Case{ "a neutron", false, false, PT_NEUT } })
	{
		SCOPED_TRACE(c.name);
		sim->ClearAll();
		int neutron = Add(PT_NEUT, 100, 100);
		sim->parts[neutron].vx = 1.0f;
		sim->parts[neutron].vy = -0.5f;
		int plutonium = Add(PT_PLUT, 101, 100);
		// Mirrors the order of the draws: 3 in 1000 to split, 1 in 3 for a heavy product, then 2
		// in 3 for lava instead of uranium. The last draw is asked for only when the product is
		// heavy.
		SeedWhere([c](RNG &r) {
			return r.Chance(3, 1000) && r.Chance(1, 3) == c.heavy && (!c.heavy || r.Chance(2, 3) == c.lava);
		});
		RNG expected = Replay();
		expected.Chance(3, 1000);
		expected.Chance(1, 3);
		float vx = 0.0f;
		float vy = 0.0f;
		if (c.heavy)
		{
			if (expected.Chance(2, 3))
			{
				// Lava costs one more draw than uranium; its value is not checked, but the copy
				// has to move on by it.
				expected.Between(240, 359);
			}
		}
		else
		{
			// The same three draws as for any new neutron: speed, angle, life. The product then
			// flies with a quarter of that velocity plus the velocity of the neutron that hit,
			// here (1, -0.5).
			float speed = float(expected.Between(128, 255)) * 0.007874016f;
			float angle = float(expected.Between(0, 359)) * 0.017453277f;
			expected.Between(480, 959);
			vx = 0.25f * (speed * std::cos(angle)) + 1.0f;
			vy = 0.25f * (speed * std::sin(angle)) - 0.5f;
		}
		Update(neutron);
		const Particle &part = sim->parts[plutonium];
		EXPECT_EQ(part.type, c.becomes);
		// Cells 100 and 101 lie in the same pressure block of four cells, so the split shows at
		// the neutron's position.
		EXPECT_FLOAT_EQ(Pressure(100, 100), 10.0f);
		EXPECT_EQ(sim->rng.GetState(), expected.GetState());
		if (c.heavy)
		{
			EXPECT_FLOAT_EQ(part.temp, 9999.0f);
		}
		if (c.lava)
		{
			EXPECT_EQ(part.ctype, PT_PLUT);
			EXPECT_EQ(part.tmp, 100);
		}
		if (c.becomes == PT_NEUT)
		{
			EXPECT_FLOAT_EQ(part.vx, vx);
			EXPECT_FLOAT_EQ(part.vy, vy);
		}
	}
}

TEST_F(NeutronTest, FusionReleasesNeutronsByTheDeuteriumsLife)
{
	struct Case
	{
		int life;
		int released;
		bool full;
	};
	// Life 120 gives 120 / 50 = 2 neutrons, life 0 is raised to 1, and 20000 would give 400 but is
	// held at 340. The last case repeats 120 with no room for new particles.
	for (Case c : { Case{ 0, 1, false }, Case{ 120, 2, false }, Case{ 20000, 340, false }, Case{ 120, 0, true } })
	{
		SCOPED_TRACE(c.life);
		sim->ClearAll();
		// The deuterium sits in the next block, whose pressure is its own.
		int neutron = Add(PT_NEUT, 103, 100);
		int deuterium = Add(PT_DEUT, 104, 100);
		sim->parts[deuterium].life = c.life;
		sim->parts[deuterium].temp = 300.0f;
		// The chance grows by 1 in 1000 per 100 life: 4 for life 0, 5 for life 120, 204 for life
		// 20000.
		int k0 = 3 + 1 + c.life / 100;
		SeedWhere([k0](RNG &r) { return r.Chance(k0, 1000); });
		if (c.full)
		{
			// An empty free list stands for a full particle array: nothing can be released, yet
			// the deuterium is still used up and the pressure still rises.
			sim->freeListHead = -1;
		}
		Update(neutron);
		EXPECT_EQ(sim->parts[deuterium].type == PT_DEUT, false) << "the deuterium is used up";
		EXPECT_EQ(Count(PT_NEUT), 1 + c.released);
		// One number sets both the neutrons and the pressure, at 6 per neutron, so 340 gives 2040.
		int k = std::clamp(c.life / 50, 1, 340);
		EXPECT_FLOAT_EQ(Pressure(104, 100), float(6 * k));
		// Life 120 would give 60300 and is capped at 9999; life 0 keeps the deuterium's own 300.
		float temp = std::min(float(c.life) * 500.0f + 300.0f, 9999.0f);
		for (int i = 0; i <= sim->lastActiveIndex; i++)
		{
			if (sim->parts[i].type == PT_NEUT && i != neutron)
			{
				ASSERT_FLOAT_EQ(sim->parts[i].temp, temp);
			}
		}
	}
}

TEST_F(NeutronTest, ResistUnderTheNeutronComesBack)
{
	struct Case
	{
		int ctype;
		int tmp;
		int becomes;
		int newCtype;
	};
	// The resist turns into the type in ctype, or into PT_RSST when that is 0. Its tmp is handed
	// on as the new ctype for lava, which becomes molten gold here, while dust drops it.
	for (Case c : { Case{ 0, 0, PT_RSST, 0 }, Case{ PT_METL, 0, PT_METL, 0 }, Case{ PT_LAVA, PT_GOLD, PT_LAVA, PT_GOLD }, Case{ PT_DUST, PT_GOLD, PT_DUST, 0 } })
	{
		SCOPED_TRACE(c.ctype);
		sim->ClearAll();
		int neutron = Add(PT_NEUT, 100, 100);
		int resist = Add(PT_RSSS, 100, 100);
		sim->parts[resist].ctype = c.ctype;
		sim->parts[resist].tmp = c.tmp;
		EXPECT_EQ(Update(neutron), 1);
		EXPECT_EQ(sim->parts[neutron].type, 0);
		EXPECT_EQ(sim->parts[resist].type, c.becomes);
		EXPECT_EQ(sim->parts[resist].ctype, c.newCtype);
	}
	sim->ClearAll();
	int neutron = Add(PT_NEUT, 100, 100);
	int beside = Add(PT_RSSS, 101, 100);
	EXPECT_EQ(Update(neutron), 0) << "only the resist in the neutron's own cell";
	EXPECT_EQ(sim->parts[beside].type, PT_RSSS);
}

TEST_F(NeutronTest, NeutronsSlowInWaterAndTransmute)
{
	int neutron = Add(PT_NEUT, 100, 100);
	sim->parts[neutron].vx = 1.0f;
	sim->parts[neutron].vy = 2.0f;
	int water = Add(PT_WATR, 101, 100);
	// Makes the 3 in 20 draw fail so that the water stays and the slowing by a factor of 0.995 can
	// be seen alone.
	SeedWhere([](RNG &r) { return !r.Chance(3, 20); });
	Update(neutron);
	EXPECT_EQ(sim->parts[water].type, PT_WATR);
	EXPECT_FLOAT_EQ(sim->parts[neutron].vx, 0.995f);
	EXPECT_FLOAT_EQ(sim->parts[neutron].vy, 1.99f);

	struct Case
	{
		int type;
		int numerator;
		int denominator;
		int becomes;
	};
	const Case cases[] = {
		{ PT_GUNP, 3, 200, PT_DUST },
		{ PT_NITR, 3, 200, PT_DESL },
		{ PT_PLEX, 3, 200, PT_GOO },
		{ PT_OIL, 3, 200, PT_GAS },
		{ PT_DUST, 1, 20, PT_FWRK },
		{ PT_PLNT, 1, 20, PT_WOOD },
		{ PT_ACID, 1, 20, PT_ISOZ },
		{ PT_BCOL, 1, 20, PT_SAWD },
		{ PT_YEST, 0, 1, PT_DYST },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.type);
		sim->ClearAll();
		neutron = Add(PT_NEUT, 100, 100);
		int n = Add(c.type, 100, 101);
		// Yeast has a numerator of 0: its change needs no lucky draw, so the generator is left as
		// it is.
		if (c.numerator)
		{
			SeedWhere([c](RNG &r) { return r.Chance(c.numerator, c.denominator); });
		}
		Update(neutron);
		EXPECT_EQ(sim->parts[n].type, c.becomes);
	}

	sim->ClearAll();
	neutron = Add(PT_NEUT, 100, 100);
	Add(PT_TTAN, 99, 99);
	SeedWhere([](RNG &r) { return r.Chance(1, 20); });
	EXPECT_EQ(Update(neutron), 1) << "titanium absorbs the neutron";
	EXPECT_EQ(sim->parts[neutron].type, 0);
}

TEST_F(NeutronTest, NeutronCreateAndLook)
{
	// Copied before creation, then drawn in the order speed, angle, life. Speeds run from about
	// 1.008 (128 times the factor) to 2.008 (255 times).
	RNG expected = Replay();
	float speed = float(expected.Between(128, 255)) * 0.007874016f;
	float angle = float(expected.Between(0, 359)) * 0.017453277f;
	int life = expected.Between(480, 959);
	int neutron = Add(PT_NEUT, 100, 100);
	EXPECT_EQ(sim->parts[neutron].life, life);
	EXPECT_FLOAT_EQ(sim->parts[neutron].vx, speed * std::cos(angle));
	EXPECT_FLOAT_EQ(sim->parts[neutron].vy, speed * std::sin(angle));

	Look look = Graphics(neutron);
	EXPECT_EQ(look.result, 1);
	EXPECT_EQ(look.pixelMode, PMODE_FLAT | FIRE_ADD);
	EXPECT_EQ(look.fireAlpha, 120);
	EXPECT_EQ(look.fireRed, 10);
	EXPECT_EQ(look.fireGreen, 80);
	EXPECT_EQ(look.fireBlue, 120);
}

TEST_F(NeutronTest, PlutoniumDecaysOnlyUnderPressure)
{
	struct Case
	{
		const char *name;
		float pressure;
		std::function<bool(RNG &)> draws;
		bool decays;
	};
	// Each function describes the draws up to the decision. For pressure 0 the second draw is
	// taken but its value does not matter, and under suction there is no second draw. At pressure
	// 10 the limit is 50, so 49 is the last value that decays.
	const Case cases[] = {
		{ "the first draw fails", 10.0f, [](RNG &r) { return !r.Chance(1, 100); }, false },
		{ "pressure 0 never decays", 0.0f, [](RNG &r) { return r.Chance(1, 100) && (r.Next(), true); }, false },
		{ "pressure 10: 50 in 1000, a 49 decays", 10.0f, [](RNG &r) { return r.Chance(1, 100) && r.Next() % 1000 == 49; }, true },
		{ "pressure 10: a 50 does not", 10.0f, [](RNG &r) { return r.Chance(1, 100) && r.Next() % 1000 == 50; }, false },
		{ "suction draws once", -1.0f, [](RNG &r) { return r.Chance(1, 100); }, false },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		sim->ClearAll();
		int plutonium = Add(PT_PLUT, 100, 100);
		Pressure(100, 100) = c.pressure;
		SeedWhere(c.draws);
		RNG expected = Replay();
		// Running the same function on the copy advances it by just the draws it describes, since
		// a failed first test skips the second.
		c.draws(expected);
		EXPECT_EQ(Update(plutonium), 0);
		EXPECT_EQ(sim->parts[plutonium].type, c.decays ? PT_NEUT : PT_PLUT);
		if (!c.decays)
		{
			EXPECT_EQ(sim->rng.GetState(), expected.GetState());
		}
	}
}

TEST_F(NeutronTest, CompressedPlutoniumRunsAChainReaction)
{
	Box(200, 100, 240, 140);
	// 41 columns by 30 rows make 1230 plutonium, the total used in the check at the end. The
	// neutrons start inside the pile, on row 125.
	Fill(PT_PLUT, 200, 111, 240, 140);
	for (int k = 0; k < 10; k++)
	{
		Add(PT_NEUT, 210 + 2 * k, 125);
	}
	for (int frame = 0; frame < 100; frame++)
	{
		// Blocks are four cells wide, so rows 25 to 35 and columns 50 to 60 span the whole box.
		// The pressure is set again before each frame, as the simulation would otherwise change it
		// and with it the fission chance.
		for (int by = 25; by <= 35; by++)
		{
			for (int bx = 50; bx <= 60; bx++)
			{
				sim->pressure[by][bx] = 20.0f;
			}
		}
		Frames(1);
	}
	EXPECT_LT(Count(PT_PLUT), 1230 / 3) << "most of the pile split";
	EXPECT_GT(Count(PT_LAVA), 100);
	EXPECT_GT(Count(PT_URAN), 50);
	EXPECT_GT(Count(PT_LAVA), Count(PT_URAN)) << "two lava for every uranium";
}
