/*
 * Tests the update functions of clone and water, mostly on single particles, and the icon of the
 * eraser. UpdateOf calls one particle's update directly, which keeps movement and the other stages
 * of a frame out of the result; one test runs whole frames to show that the clone also works
 * there.
 */
#include "FrameTestSupport.h"
#include "graphics/VideoBuffer.h"

namespace
{
	using BasicMaterialsTest = FrameTest;

	// The function is looked up by the particle's current type, so a particle that has changed
	// type runs its new element's update on the next call. The two arguments after the coordinates
	// are fixed at 0.
	int UpdateOf(Simulation &sim, int i)
	{
		const Particle &part = sim.parts[i];
		int x = CellCoordinate(part.x);
		int y = CellCoordinate(part.y);
		return SimulationCatalog::Ref().elements[part.type].Update(&sim, i, x, y, 0, 0, sim.parts, sim.pmap);
	}
}

TEST_F(BasicMaterialsTest, CloneLearnsTheLastNeighbourInVisitOrder)
{
	int clone = Add(PT_CLNE, 100, 100);
	Add(PT_PHOT, 100, 99);
	Add(PT_DUST, 100, 101);
	Add(PT_CLNE, 99, 100);
	UpdateOf(*sim, clone);
	// The dust comes after the photon in visit order and replaces it, while the neighbouring clone
	// is not taken as a type to copy.
	EXPECT_EQ(sim->parts[clone].ctype, PT_DUST);
}

TEST_F(BasicMaterialsTest, CloneMakesItsTypeNextToItself)
{
	int clone = Add(PT_CLNE, 100, 100);
	sim->parts[clone].ctype = PT_DUST;
	// A clone picks among nine cells, its own included. The chance of missing a given neighbour
	// 200 times is (8/9)^200, below one in a billion.
	for (int k = 0; k < 200; k++)
	{
		UpdateOf(*sim, clone);
	}
	EXPECT_EQ(Count(PT_DUST), 8) << "every free neighbour filled, none elsewhere";
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			EXPECT_EQ(TypeAt(100 + dx, 100 + dy), dx || dy ? PT_DUST : PT_CLNE);
		}
	}
}

TEST_F(BasicMaterialsTest, CloneRelearnsADisabledType)
{
	int clone = Add(PT_CLNE, 100, 100);
	Add(PT_STNE, 101, 101);
	sim->parts[clone].ctype = PT_DUST;
	// With its stored type disabled, the clone has to search its neighbours again and finds the
	// stone.
	catalog.elements[PT_DUST].Enabled = 0;
	UpdateOf(*sim, clone);
	EXPECT_EQ(sim->parts[clone].ctype, PT_STNE);
	EXPECT_EQ(Count(PT_DUST), 0);
}

TEST_F(BasicMaterialsTest, CloneKeepsLavaOfMeltingTypes)
{
	struct Case
	{
		int molten;
		int expected;
	};
	// The clone notes the molten type in tmp in both cases, but the copied lava carries it on for
	// metal and gets 0 for water.
	for (Case c : { Case{ PT_METL, PT_METL }, Case{ PT_WATR, 0 } })
	{
		sim->ClearAll();
		int lava = Add(PT_LAVA, 101, 100);
		sim->parts[lava].ctype = c.molten;
		int clone = Add(PT_CLNE, 100, 100);
		UpdateOf(*sim, clone);
		ASSERT_EQ(sim->parts[clone].ctype, PT_LAVA);
		EXPECT_EQ(sim->parts[clone].tmp, c.molten);
		// With the source gone, any lava found later must be the clone's copy.
		sim->RemoveParticle(lava);
		// The clone picks one random neighbour cell per update and makes nothing when it
		// picks its own, so update until the copy appears.
		int made = -1;
		for (int tries = 0; tries < 100 && made < 0; tries++)
		{
			UpdateOf(*sim, clone);
			for (int i = 0; i <= sim->lastActiveIndex; i++)
			{
				if (sim->parts[i].type == PT_LAVA)
				{
					made = i;
				}
			}
		}
		ASSERT_GE(made, 0);
		EXPECT_EQ(sim->parts[made].ctype, c.expected);
	}
}

TEST_F(BasicMaterialsTest, CloneCopiesThroughTheWholeFrame)
{
	int clone = Add(PT_CLNE, 200, 200);
	Add(PT_WATR, 200, 199);
	Frames(3);
	EXPECT_EQ(sim->parts[clone].ctype, PT_WATR);
	EXPECT_GT(Count(PT_WATR), 1);
}

TEST_F(BasicMaterialsTest, WaterNextToRubidiumDrawsOnlyWhenWarm)
{
	int water = Add(PT_WATR, 100, 100);
	Add(PT_RBDM, 101, 100);
	sim->parts[water].temp = 280.0f;
	RNG::State before = sim->rng.GetState();
	UpdateOf(*sim, water);
	// An unchanged generator state proves that no random number was drawn, which the particles
	// alone could not show.
	EXPECT_EQ(sim->rng.GetState(), before);
	EXPECT_EQ(sim->parts[water].type, PT_WATR);

	// The water is still at 280, so the draw that follows comes from this setting and not from
	// warmth.
	sim->legacyEnable = 1;
	UpdateOf(*sim, water);
	EXPECT_NE(sim->rng.GetState(), before);
}

TEST_F(BasicMaterialsTest, WaterTurnsSaltyAtTheExpectedRate)
{
	int salty = 0;
	int saltTurned = 0;
	for (int k = 0; k < 2000; k++)
	{
		sim->ClearAll();
		int water = Add(PT_WATR, 100, 100);
		int salt = Add(PT_SALT, 100, 101);
		UpdateOf(*sim, water);
		salty += sim->parts[water].type == PT_SLTW;
		saltTurned += sim->parts[salt].type == PT_SLTW;
	}
	// 40 in 2000 is a rate of 1 in 50. Chance alone gives a standard deviation of about 6, so the
	// margin of 15 tolerates luck but not a doubled rate.
	EXPECT_NEAR(salty, 40, 15);
	EXPECT_LT(saltTurned, salty);
}

TEST_F(BasicMaterialsTest, WaterPutsOutFireButNotItsOwnFlame)
{
	int water = Add(PT_WATR, 100, 100);
	int fire = Add(PT_FIRE, 101, 100);
	int ownFlame = Add(PT_FIRE, 99, 100);
	// Apart from the side they stand on, the two fires differ in this ctype, which is what spares
	// the second one.
	sim->parts[ownFlame].ctype = PT_WATR;
	UpdateOf(*sim, water);
	EXPECT_EQ(sim->parts[fire].type, 0);
	EXPECT_EQ(sim->parts[ownFlame].type, PT_FIRE);
}

TEST_F(BasicMaterialsTest, EraserIconIsARedGlyphOnTransparency)
{
	auto icon = catalog.elements[PT_NONE].IconGenerator(0, { 26, 14 });
	ASSERT_TRUE(icon);
	EXPECT_EQ(icon->Size(), Vec2<int>(26, 14));
	int red = 0;
	for (int k = 0; k < 26 * 14; k++)
	{
		Pixel p = icon->Data()[k];
		if (p)
		{
			// The mask drops the top byte, so the comparison covers the three colour channels
			// alone.
			red += (p & 0xFFFFFF) == 0xFF0000;
		}
	}
	EXPECT_GT(red, 0);
}
