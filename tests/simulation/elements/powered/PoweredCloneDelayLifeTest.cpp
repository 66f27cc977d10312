/*
 * Checks the powered clone PCLN, the heat switch, iron, the steam train, life cells and the delay,
 * mostly by one Update of a single particle with its fields set by hand. For the clone and the
 * heat switch life is the switch: 10 is on, and a lower value counts down by one per update. Where
 * a result is random, a test either picks a seed with SeedWhere or draws the same numbers from a
 * Replay copy taken before the update. The two scenes at the end run whole frames instead.
 */
#include "../ElementTestSupport.h"
#include "simulation/LifeRules.h"
#include <set>
#include <utility>

namespace
{
	class PoweredCloneDelayLifeTest : public ElementTest
	{
	protected:
		// Sets an empty rule list before the base teardown, so a rule set by one test does not
		// stay in the catalog for code that runs later.
		void TearDown() override
		{
			catalog.SetCustomGol({});
			ElementTest::TearDown();
		}

		using Cells = std::set<std::pair<int, int>>;

		// A set compares cells by place alone, so the slot order of the particles does not matter;
		// two particles in one cell would count once.
		Cells LifeCells() const
		{
			Cells cells;
			for (int i = 0; i <= sim->lastActiveIndex; i++)
			{
				if (sim->parts[i].type == PT_LIFE)
				{
					cells.insert({ CellCoordinate(sim->parts[i].x), CellCoordinate(sim->parts[i].y) });
				}
			}
			return cells;
		}

		void PlaceLife(const Cells &cells, int value)
		{
			for (auto [x, y] : cells)
			{
				ASSERT_GE(sim->CreateParticle(-1, x, y, PT_LIFE, value), 0);
			}
		}
	};
}

TEST_F(PoweredCloneDelayLifeTest, PoweredCloneLearnsTheLastCellButNeverSparksOrSemiconductors)
{
	int clone = Add(PT_PCLN, 100, 100);
	Add(PT_DUST, 99, 99);
	Add(PT_WATR, 101, 99);
	Add(PT_SPRK, 101, 101);
	Add(PT_PSCN, 100, 101);
	Add(PT_NSCN, 99, 101);
	Update(clone);
	EXPECT_EQ(sim->parts[clone].ctype, PT_WATR) << "the last qualifying cell, not the spark after it";

	sim->ClearAll();
	clone = Add(PT_PCLN, 100, 100);
	Add(PT_DUST, 101, 101);
	// The photon shares (101, 101) with the dust, so ctype shows which of the two the clone
	// prefers.
	Photon(101.0f, 101.0f, 0.0f, 0.0f);
	Update(clone);
	EXPECT_EQ(sim->parts[clone].ctype, PT_PHOT) << "a photon before the matter in its cell";

	sim->ClearAll();
	clone = Add(PT_PCLN, 100, 100);
	Add(PT_SPRK, 101, 100);
	Add(PT_PSCN, 99, 100);
	Add(PT_NSCN, 100, 99);
	Update(clone);
	EXPECT_EQ(sim->parts[clone].ctype, 0);
}

TEST_F(PoweredCloneDelayLifeTest, PoweredCloneIsSwitchedBySparksAndSpreadsItsState)
{
	struct Case
	{
		const char *name;
		int life;
		int neighbour;
		int neighbourLife;
		int neighbourCtype;
		int after;
	};
	// Switching off starts from 10 and loses one, hence 9, whether a spark or a neighbour at 4
	// causes it; the neighbour's own count is not copied. A neighbour at 0 has no say, so 6 just
	// becomes 5. The neighbour sits at (102, 98), two cells off on both axes.
	const Case cases[] = {
		{ "PSCN spark switches on", 0, PT_SPRK, 3, PT_PSCN, 10 },
		{ "NSCN spark switches off", 10, PT_SPRK, 2, PT_NSCN, 9 },
		{ "a fresh spark does not yet", 0, PT_SPRK, 4, PT_PSCN, 0 },
		{ "an on neighbour switches on", 0, PT_PCLN, 10, 0, 10 },
		{ "a switching-off neighbour switches off", 10, PT_PCLN, 4, 0, 9 },
		{ "switching off counts down", 6, PT_PCLN, 0, 0, 5 },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int clone = Add(PT_PCLN, 100, 100);
		sim->parts[clone].life = c.life;
		int n = Add(c.neighbour, 102, 98);
		sim->parts[n].life = c.neighbourLife;
		sim->parts[n].ctype = c.neighbourCtype;
		Update(clone);
		EXPECT_EQ(sim->parts[clone].life, c.after) << c.name;
	}
}

TEST_F(PoweredCloneDelayLifeTest, PoweredCloneMakesMoltenIronAndPhotonsWhileOn)
{
	struct Case
	{
		int tmp;
		int lavaCtype;
	};
	for (Case c : { Case{ PT_IRON, PT_IRON }, Case{ 0, 0 } })
	{
		sim->ClearAll();
		int clone = Add(PT_PCLN, 100, 100);
		sim->parts[clone].ctype = PT_LAVA;
		sim->parts[clone].tmp = c.tmp;
		sim->parts[clone].life = 10;
		// Both draws must be 1, so the lava lands at (101, 101) whichever of them is dx.
		SeedWhere([](RNG &rng) { return rng.Between(-1, 1) == 1 && rng.Between(-1, 1) == 1; });
		Update(clone);
		ASSERT_EQ(TypeAt(101, 101), PT_LAVA);
		EXPECT_EQ(sim->parts[ID(sim->pmap[101][101])].ctype, c.lavaCtype);
	}

	sim->ClearAll();
	int clone = Add(PT_PCLN, 100, 100);
	sim->parts[clone].ctype = PT_PHOT;
	sim->parts[clone].life = 10;
	Update(clone);
	EXPECT_EQ(Count(PT_PHOT), 8);
	// The map is indexed [y][x], so this is the photon at (99, 101): offsets -1 and 1, times a
	// speed of 3.
	const Particle &corner = sim->parts[ID(sim->photons[101][99])];
	EXPECT_FLOAT_EQ(corner.vx, -3.0f);
	EXPECT_FLOAT_EQ(corner.vy, 3.0f);
	EXPECT_TRUE(corner.flags & FLAG_SKIPMOVE) << "made after the clone's slot";
}

TEST_F(PoweredCloneDelayLifeTest, PoweredCloneRefusesDrawnSparksAndKeepsALifeRule)
{
	int clone = Add(PT_PCLN, 100, 100);
	auto draw = catalog.elements[PT_PCLN].CtypeDraw;
	ASSERT_NE(draw, nullptr);
	for (int t : { PT_SPRK, PT_PSCN, PT_NSCN, PT_PCLN })
	{
		EXPECT_FALSE(draw(sim.get(), clone, t, 0)) << t;
	}
	EXPECT_TRUE(draw(sim.get(), clone, PT_LIFE, 5));
	EXPECT_EQ(sim->parts[clone].ctype, PT_LIFE);
	EXPECT_EQ(sim->parts[clone].tmp, 5);
}

TEST_F(PoweredCloneDelayLifeTest, HeatSwitchTakesAFilterTemperatureAndSwitchesOnItsNeighbours)
{
	struct Case
	{
		int ctype;
		float temp;
	};
	// The filter's ctype less 0x10000000 is the temperature in kelvin, so 500 is taken. 10000 is
	// too high and -1 too low, and the switch keeps its default 295.15 K.
	for (Case c : { Case{ 0x10000000 + 500, 500.0f }, Case{ 0x10000000 + 10000, 295.15f }, Case{ 0x10000000 - 1, 295.15f } })
	{
		sim->ClearAll();
		int hswc = Add(PT_HSWC, 100, 100);
		sim->parts[hswc].life = 10;
		sim->parts[hswc].tmp = 1;
		int filter = Add(PT_FILT, 101, 101);
		sim->parts[filter].ctype = c.ctype;
		int idle = Add(PT_HSWC, 102, 100);
		Update(hswc);
		EXPECT_FLOAT_EQ(sim->parts[hswc].temp, c.temp);
		EXPECT_EQ(sim->parts[idle].life, 10);
	}
	int hswc = Add(PT_HSWC, 200, 200);
	sim->parts[hswc].life = 7;
	Update(hswc);
	EXPECT_EQ(sim->parts[hswc].life, 6);
	EXPECT_EQ(LookOf(hswc).red, 0x3B + 19 * 6);
}

TEST_F(PoweredCloneDelayLifeTest, IronRustsAtItsFirstWillingNeighbourUnlessResting)
{
	int iron = Add(PT_IRON, 100, 100);
	Add(PT_LO2, 101, 100);
	sim->parts[iron].life = 2;
	Update(iron);
	EXPECT_EQ(sim->parts[iron].type, PT_IRON) << "resting after a spark";
	sim->parts[iron].life = 0;
	// The copy is taken after the resting update and right before the one that rusts. Its first
	// draw must be tmp, so the oxygen has to act without a draw for its chance.
	RNG replay = Replay();
	int tmp = replay.Between(20, 29);
	Update(iron);
	EXPECT_EQ(sim->parts[iron].type, PT_BMTL) << "liquid oxygen always";
	EXPECT_EQ(sim->parts[iron].tmp, tmp);

	sim->ClearAll();
	iron = Add(PT_IRON, 100, 100);
	Add(PT_SALT, 99, 100);
	SeedWhere([](RNG &rng) { return !rng.Chance(1, 47); });
	Update(iron);
	EXPECT_EQ(sim->parts[iron].type, PT_IRON);
}

TEST_F(PoweredCloneDelayLifeTest, SteamTrainPuffsSmokeAbove)
{
	int train = Add(PT_MORT, 100, 100);
	Update(train);
	EXPECT_EQ(TypeAt(100, 99), PT_SMKE);
}

TEST_F(PoweredCloneDelayLifeTest, LifeCellTakesItsTypeColoursAndStates)
{
	int plain = sim->CreateParticle(-1, 100, 100, PT_LIFE, -1);
	EXPECT_EQ(sim->parts[plain].ctype, 0);
	EXPECT_EQ(sim->parts[plain].dcolour, builtinGol[0].colour1.Pack());
	EXPECT_EQ(sim->parts[plain].tmp, int(builtinGol[0].colour2.Pack()));
	EXPECT_EQ(sim->parts[plain].tmp2, ((builtinGol[0].rule >> 17) & 15) + 1);

	int rule = ParseLifeRule("B36/S23/5");
	ASSERT_GT(rule, 0);
	// The rule has to be registered before the cell is made, since the colours are looked up at
	// creation.
	catalog.SetCustomGol({ CustomGol{ rule, 0x112233, 0x445566, "HIGH" } });
	int custom = sim->CreateParticle(-1, 101, 100, PT_LIFE, rule);
	EXPECT_EQ(sim->parts[custom].ctype, rule);
	EXPECT_EQ(sim->parts[custom].dcolour, 0x112233U);
	EXPECT_EQ(sim->parts[custom].tmp, 0x445566);
	// Five states are stored as 3 in bits 17 to 20 of the rule, and tmp2 starts at 3 + 1 = 4.
	EXPECT_EQ(sim->parts[custom].tmp2, 4) << "five states: the rule counts states minus two";
	int born = sim->CreateParticle(-1, 102, 100, PT_LIFE, rule | 0x200000);
	EXPECT_EQ(sim->parts[born].ctype, rule) << "bit 21 is not part of the type";
	EXPECT_EQ(sim->parts[born].dcolour, 0U) << "and skips the colour lookup";

	Look look = LookOf(custom);
	EXPECT_EQ(look.red, 0x11);
	EXPECT_EQ(look.blue, 0x33);
	EXPECT_TRUE(look.pixelMode & NO_DECO);
	sim->parts[custom].tmp2 = 1;
	EXPECT_EQ(LookOf(custom).green, 0x55) << "the second colour when the states have run out";
}

TEST_F(PoweredCloneDelayLifeTest, DelayCountsFromItsTemperatureAndNeverGoesBelowOneFrame)
{
	int delay = Add(PT_DLAY, 100, 100);
	sim->parts[delay].temp = 283.15f;
	int spark = Add(PT_SPRK, 101, 100);
	sim->parts[spark].ctype = PT_PSCN;
	sim->parts[spark].life = 3;
	Update(delay);
	// One frame for each kelvin above 273.15: 283.15 gives 10, and red gains ten times that. The
	// floor of one frame is 274.15 K.
	EXPECT_EQ(sim->parts[delay].life, 10);
	EXPECT_EQ(LookOf(delay).red, 0x75 + 100);
	sim->parts[delay].temp = 200.0f;
	Update(delay);
	EXPECT_FLOAT_EQ(sim->parts[delay].temp, 274.15f);
}

TEST_F(PoweredCloneDelayLifeTest, DelaySpreadsThroughConnectedDelays)
{
	int first = Add(PT_DLAY, 100, 100);
	int second = Add(PT_DLAY, 101, 100);
	sim->parts[first].life = 7;
	Update(first);
	EXPECT_EQ(sim->parts[second].life, 7) << "6 plus one: the later slot has not counted down yet";
	sim->parts[first].life = 0;
	sim->parts[second].life = 5;
	Update(first);
	// The later slot's 5 is still to be counted down this frame, so taking 5 - 1 keeps the two in
	// step.
	EXPECT_EQ(sim->parts[first].life, 4);
}

TEST_F(PoweredCloneDelayLifeTest, SceneDelaySparksNscnTenFramesAfterThePscnSpark)
{
	Add(PT_PSCN, 100, 100);
	int delay = Add(PT_DLAY, 101, 100);
	sim->parts[delay].temp = 283.15f;
	Add(PT_DLAY, 102, 100);
	Add(PT_NSCN, 103, 100);
	ASSERT_GE(sim->CreateParticle(-1, 100, 100, PT_SPRK, -1), 0);
	int started = -1;
	int sparked = -1;
	// Whole frames run until NSCN is sparked, 20 at most. If that does not happen, sparked stays
	// -1 and the difference below cannot be 10.
	for (int frame = 1; frame <= 20 && sparked < 0; frame++)
	{
		SeededFrames(1, std::uint64_t(frame));
		if (started < 0 && sim->parts[delay].life == 10)
		{
			started = frame;
		}
		if (TypeAt(103, 100) == PT_SPRK)
		{
			sparked = frame;
		}
	}
	ASSERT_GT(started, 0);
	EXPECT_EQ(sparked - started, 10);
	EXPECT_EQ(sim->parts[ID(sim->pmap[100][103])].ctype, PT_NSCN);
}

TEST_F(PoweredCloneDelayLifeTest, SceneGameOfLifeUnderACustomRule)
{
	// HighLife: a blinker and a glider behave as in the classic rule.
	int rule = ParseLifeRule("B36/S23");
	catalog.SetCustomGol({ CustomGol{ rule, 0xFFFFFF, 0x00FF00, "HIGHLIFE" } });
	const Cells blinker = { { 200, 200 }, { 201, 200 }, { 202, 200 } };
	const Cells upright = { { 201, 199 }, { 201, 200 }, { 201, 201 } };
	PlaceLife(blinker, rule);
	// A glider heading down and right, about to cross the right edge of the live area.
	const Cells glider = { { 605, 100 }, { 606, 101 }, { 604, 102 }, { 605, 102 }, { 606, 102 } };
	PlaceLife(glider, rule);
	auto expectedGlider = [&](int shift) {
		Cells cells;
		for (auto [x, y] : glider)
		{
			int wx = x + shift;
			// A column past XRES - CELL - 1 drops by XRES - 2 * CELL, so the first one beyond the
			// edge comes back at column CELL.
			cells.insert({ wx > XRES - CELL - 1 ? wx - (XRES - 2 * CELL) : wx, y + shift });
		}
		return cells;
	};
	Cells expected = upright;
	for (auto cell : expectedGlider(0))
	{
		expected.insert(cell);
	}
	// Each frame is one generation. The blinker turns every generation, and the glider moves one
	// cell right and down in four, so eight frames give a shift of 2.
	SeededFrames(4);
	Cells afterFour = LifeCells();
	EXPECT_EQ(afterFour.count({ 201, 199 }) + afterFour.count({ 201, 201 }), 0U) << "four generations: the blinker is flat again";
	for (auto cell : blinker)
	{
		EXPECT_EQ(afterFour.count(cell), 1U);
	}
	SeededFrames(1);
	Cells afterFive = LifeCells();
	for (auto cell : upright)
	{
		EXPECT_EQ(afterFive.count(cell), 1U) << "upright after an odd number";
	}
	SeededFrames(3);
	Cells afterEight = LifeCells();
	Cells wanted = expectedGlider(2);
	for (auto cell : blinker)
	{
		wanted.insert(cell);
	}
	EXPECT_EQ(afterEight, wanted) << "the glider moved two cells and wrapped to the left edge";
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		if (sim->parts[i].type == PT_LIFE)
		{
			// Cells born on the way must hold the plain rule too, without bit 21.
			EXPECT_EQ(sim->parts[i].ctype, rule);
		}
	}
}
