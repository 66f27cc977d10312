/*
 * Checks how the four shield particle types grow, rise a level, fall back and break. Most tests
 * set up a few cells around 100, 100, choose a random seed for which a wanted draw comes out, run
 * one update of the shield and read types and lives back from the particle array. The seed has to
 * be chosen after the scene is built and just before the update, because the update spends the
 * draws. The last test runs whole frames and also compares a drawn pixel.
 */
#include "../ElementTestSupport.h"

namespace
{
	using ShieldTest = ElementTest;

	constexpr int shieldLevels[4] = { PT_SHLD1, PT_SHLD2, PT_SHLD3, PT_SHLD4 };
}

TEST_F(ShieldTest, FirstLevelFillsTheFreeCellsAroundASparkAndMayRise)
{
	// Both outcomes of the 11 in 40 draw are forced in turn, so neither branch depends on luck.
	for (bool rises : { true, false })
	{
		sim->ClearAll();
		int shield = Add(PT_SHLD1, 100, 100);
		Spark(PT_METL, 101, 100, 3);
		// The stone occupies one of the spark's eight neighbours and the shield another, which
		// leaves six cells to fill.
		int taken = Add(PT_STNE, 102, 101);
		SeedWhere([rises](RNG &r) { return r.Chance(11, 40) == rises; });
		EXPECT_EQ(Update(shield), 0);
		EXPECT_EQ(sim->parts[shield].type, rises ? PT_SHLD2 : PT_SHLD1);
		// A shield that rises gets life 7, while the new cells checked below start at 0.
		EXPECT_EQ(sim->parts[shield].life, rises ? 7 : 0);
		for (auto [x, y] : { std::pair{ 100, 99 }, { 100, 101 }, { 101, 99 }, { 101, 101 }, { 102, 99 }, { 102, 100 } })
		{
			ASSERT_EQ(TypeAt(x, y), PT_SHLD1) << x << ", " << y;
			EXPECT_EQ(sim->parts[ID(sim->pmap[y][x])].life, 0);
		}
		EXPECT_EQ(sim->parts[taken].type, PT_STNE);
		EXPECT_EQ(TypeAt(99, 100), 0) << "only the cells around the spark grow";
		// Six grown cells plus the shield itself make 7. Both types are counted because the shield
		// may have become PT_SHLD2.
		EXPECT_EQ(Count(PT_SHLD1) + Count(PT_SHLD2), 7);
	}
}

TEST_F(ShieldTest, HigherLevelsGrowLiveShieldAroundSparksAndMayRise)
{
	struct Case
	{
		int level;
		int numerator;
		int denominator;
		int raised;
	};
	// Each row holds a level, its odds of rising and the level it rises to. The fourth has nothing
	// above it, so its odds are 0 and its raised type is itself.
	const Case cases[] = { { PT_SHLD2, 1, 8, PT_SHLD3 }, { PT_SHLD3, 3, 500, PT_SHLD4 }, { PT_SHLD4, 0, 1, PT_SHLD4 } };
	for (const Case &c : cases)
	{
		for (bool rises : { true, false })
		{
			if (c.level == PT_SHLD4 && rises)
			{
				continue;
			}
			sim->ClearAll();
			// Boxed in but for the spark, so that no empty cell of its own draws first.
			Fill(PT_DMND, 99, 99, 101, 101);
			// Opens the middle for the shield and the cell to its right for the spark, so the free
			// cells around the spark are the three at x 102.
			sim->RemoveParticle(ID(sim->pmap[100][100]));
			sim->RemoveParticle(ID(sim->pmap[100][101]));
			int shield = Add(c.level, 100, 100);
			Spark(PT_METL, 101, 100, 3);
			int n = c.numerator;
			int d = c.denominator;
			// For the fourth level the predicate accepts without drawing, as there is no rise to
			// steer.
			SeedWhere([&](RNG &r) { return c.level == PT_SHLD4 || r.Chance(n, d) == rises; });
			EXPECT_EQ(Update(shield), 0);
			EXPECT_EQ(sim->parts[shield].type, rises ? c.raised : c.level) << c.level;
			for (int y = 99; y <= 101; y++)
			{
				ASSERT_EQ(TypeAt(102, y), PT_SHLD1) << c.level << " at y " << y;
				EXPECT_EQ(sim->parts[ID(sim->pmap[y][102])].life, 7);
			}
		}
	}
}

TEST_F(ShieldTest, ShieldWithLifeIgnoresSparks)
{
	for (int level : shieldLevels)
	{
		sim->ClearAll();
		int shield = Add(level, 100, 100);
		// Life above zero is what makes a shield ignore sparks. It may still fill its own
		// neighbours, up to x 101, so the check below looks at column 102, which only growth
		// around the spark could reach.
		sim->parts[shield].life = 2;
		Spark(PT_METL, 101, 100, 3);
		Update(shield);
		EXPECT_EQ(sim->parts[shield].type, level);
		EXPECT_EQ(sim->parts[shield].life, 2);
		for (int y = 99; y <= 101; y++)
		{
			EXPECT_EQ(TypeAt(102, y), 0) << level << " grew beyond its own neighbours at y " << y;
		}
	}
}

TEST_F(ShieldTest, EachLevelBreaksOnlyAboveItsPressure)
{
	const std::pair<int, float> limits[] = { { PT_SHLD1, 7.0f }, { PT_SHLD2, 15.0f }, { PT_SHLD3, 25.0f }, { PT_SHLD4, 40.0f } };
	for (auto [level, limit] : limits)
	{
		// The limit itself must hold and a pressure half a unit higher must break the shield: 7.0
		// keeps PT_SHLD1, 7.5 removes it.
		for (float pressure : { limit, limit + 0.5f })
		{
			sim->ClearAll();
			int shield = Add(level, 100, 100);
			sim->parts[shield].life = 1;
			Pressure(100, 100) = pressure;
			sim->StepParticles(0, MAX_PARTS);
			EXPECT_EQ(sim->parts[shield].type, pressure > limit ? 0 : level) << level << " at " << pressure;
		}
	}
}

TEST_F(ShieldTest, ThirdAndFourthLevelsFallBackWhenTheySeed)
{
	// The second number is n in the 1 in n chance of falling back. Both levels fall to PT_SHLD2,
	// so the fourth drops two levels at once.
	const std::pair<int, int> cases[] = { { PT_SHLD3, 2500 }, { PT_SHLD4, 5500 } };
	for (auto [level, odds] : cases)
	{
		sim->ClearAll();
		// One free cell, the first of the scan.
		Fill(PT_DMND, 99, 99, 101, 101);
		sim->RemoveParticle(ID(sim->pmap[100][100]));
		sim->RemoveParticle(ID(sim->pmap[99][99]));
		int shield = Add(level, 100, 100);
		sim->parts[shield].life = 2;
		// The init capture copies the value because C++17 does not let a lambda capture a
		// structured binding by name.
		SeedWhere([odds = odds](RNG &r) { return r.Chance(1, odds); });
		Update(shield);
		EXPECT_EQ(sim->parts[shield].type, PT_SHLD2) << level;
		EXPECT_EQ(sim->parts[shield].life, 2) << "its own life stays";
		ASSERT_EQ(TypeAt(99, 99), PT_SHLD1);
		EXPECT_EQ(sim->parts[ID(sim->pmap[99][99])].life, 7);
	}
}

TEST_F(ShieldTest, SecondLevelSeedsOnlyWhileItsLifeLasts)
{
	// With life 1 all eight free neighbours are seeded, with life 0 none.
	for (int life : { 1, 0 })
	{
		sim->ClearAll();
		int shield = Add(PT_SHLD2, 100, 100);
		sim->parts[shield].life = life;
		RNG before = Replay();
		Update(shield);
		EXPECT_EQ(Count(PT_SHLD1), life ? 8 : 0) << life;
		EXPECT_EQ(sim->rng.GetState(), before.GetState()) << "seeding draws nothing";
	}
}

TEST_F(ShieldTest, LevelsPassTheirStateToNeighbours)
{
	// In the first two rows a shield without life rises one level beside one two levels above it.
	// In the others the shield raises a neighbour two levels below it, which needs a life above 3:
	// 4 raises it, 3 does not.
	struct Case
	{
		int own;
		int ownLife;
		int neighbour;
		int neighbourAfter;
		int ownAfter;
	};
	// Odds 2 in 5 on the first two rows; the seed makes that draw come true.
	const Case cases[] = {
		{ PT_SHLD1, 0, PT_SHLD3, PT_SHLD3, PT_SHLD2 },
		{ PT_SHLD2, 0, PT_SHLD4, PT_SHLD4, PT_SHLD3 },
		{ PT_SHLD3, 4, PT_SHLD1, PT_SHLD2, PT_SHLD3 },
		{ PT_SHLD3, 3, PT_SHLD1, PT_SHLD1, PT_SHLD3 },
		{ PT_SHLD4, 4, PT_SHLD2, PT_SHLD3, PT_SHLD4 },
		{ PT_SHLD4, 3, PT_SHLD2, PT_SHLD2, PT_SHLD4 },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		Fill(PT_DMND, 99, 99, 101, 101);
		sim->RemoveParticle(ID(sim->pmap[100][100]));
		sim->RemoveParticle(ID(sim->pmap[100][101]));
		int shield = Add(c.own, 100, 100);
		sim->parts[shield].life = c.ownLife;
		int other = Add(c.neighbour, 101, 100);
		SeedWhere([](RNG &r) { return r.Chance(2, 5); });
		Update(shield);
		EXPECT_EQ(sim->parts[other].type, c.neighbourAfter) << c.own << " beside " << c.neighbour;
		EXPECT_EQ(sim->parts[shield].type, c.ownAfter) << c.own << " beside " << c.neighbour;
		// Life 7 marks a particle whose level has just changed, so it is checked just where the
		// row expects a change.
		if (c.neighbourAfter != c.neighbour)
		{
			EXPECT_EQ(sim->parts[other].life, 7);
		}
		if (c.ownAfter != c.own)
		{
			EXPECT_EQ(sim->parts[shield].life, 7);
		}
	}
}

TEST_F(ShieldTest, EveryLevelIsQuietAmongItsOwnKind)
{
	for (int level : shieldLevels)
	{
		sim->ClearAll();
		const Element &element = catalog.elements[level];
		EXPECT_EQ(element.QuietAmongOwnKind, element.Update);
		Fill(level, 99, 99, 101, 101);
		int middle = ID(sim->pmap[100][100]);
		// Life 5 is high enough for the third and fourth levels to raise lower neighbours, so the
		// silence below comes from the surroundings and not from a spent life.
		for (int i = 0; i <= sim->lastActiveIndex; i++)
		{
			sim->parts[i].life = 5;
		}
		RNG before = Replay();
		EXPECT_EQ(Update(middle), 0);
		EXPECT_EQ(Count(level), 9);
		// An unchanged generator state proves that the update drew nothing, which a check of the
		// particles alone would miss.
		EXPECT_EQ(sim->rng.GetState(), before.GetState()) << level;
	}
}

TEST_F(ShieldTest, SceneShieldGrowsRoundASparkedWire)
{
	Fill(PT_METL, 100, 100, 140, 100);
	Add(PT_SHLD1, 120, 99);
	sim->CreateParticle(-2, 100, 100, PT_SPRK, -1);
	SeededFrames(40);
	int shields = 0;
	for (int t : shieldLevels)
	{
		shields += Count(t);
	}
	EXPECT_GT(shields, 20) << "the spark passing under the shield grew it";
	EXPECT_EQ(TypeAt(120, 99) != 0, true);
	Renderer::BuildColourTables();
	Renderer renderer;
	RenderSettings settings;
	DrawSimulationFrame(renderer, settings, *sim);
	std::uint32_t pixel = renderer.frame(120, 99) & 0xFFFFFF;
	// The shield may have risen during the frames, so the expected colour is taken from the type
	// now in the cell.
	int level = TypeAt(120, 99);
	const auto &colour = catalog.elements[level].Colour;
	EXPECT_EQ(pixel, std::uint32_t(colour.Red << 16 | colour.Green << 8 | colour.Blue)) << std::hex << pixel;
}
