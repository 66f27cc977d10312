/*
 * Tests fireworks, fuses, fuse powder and antimatter by calling their update step on hand-placed
 * particles, with one scene run in real frames. A firework's tmp carries its stage: 1 once
 * launched, 2 when its life has ended and it will burst on the next update. Fuses use life for
 * burning and tmp for crumbling, both idle at 50 and counting down from 39 once triggered. A
 * return value of 1 goes with a particle that was removed or changed type. Predicted draws are
 * made on a copy of the generator taken after the particles are added.
 */
#include "../ElementTestSupport.h"
#include <cmath>

namespace
{
	class FireworkFuseAntimatterTest : public ElementTest
	{
	protected:
		// A waiting firework at (100, 100) with a flame beside it.
		int ReadyFirework()
		{
			int firework = Add(PT_FIRW, 100, 100);
			Add(PT_PLSM, 101, 100);
			return firework;
		}
	};
}

TEST_F(FireworkFuseAntimatterTest, FireworkIsLaunchedAgainstVerticalGravity)
{
	int firework = ReadyFirework();
	EXPECT_EQ(Update(firework), 0);
	const Particle &part = sim->parts[firework];
	EXPECT_EQ(part.tmp, 1);
	ASSERT_GE(part.life, 20);
	ASSERT_LE(part.life, 29);
	EXPECT_FLOAT_EQ(part.vx, 0.0f);
	// The speed is (life + 20) * 0.2, so a life of 25 gives 9 upwards and the range of lives gives
	// 8 to 9.8. The form 0.1 * (speed / 0.1) scales the gravity vector to that length.
	EXPECT_FLOAT_EQ(part.vy, -0.1f * (float(part.life + 20) * 0.2f / 0.1f));
}

TEST_F(FireworkFuseAntimatterTest, WithoutGravityTheLaunchDirectionIsDrawn)
{
	sim->gravityMode = GRAV_OFF;
	int firework = ReadyFirework();
	RNG replay = Replay();
	// The angle is the first draw, ahead of the life, and covers 0 to 6.283, one full turn in
	// radians. An angle of 0 launches straight up.
	float angle = float(replay.Between(0, 6283)) * 0.001f;
	Update(firework);
	const Particle &part = sim->parts[firework];
	// The drawn life is read back from the particle, so only the angle needs predicting.
	float speed = float(part.life + 20) * 0.2f;
	EXPECT_NEAR(part.vx, -std::sin(angle) * speed, 1e-4f);
	EXPECT_NEAR(part.vy, -std::cos(angle) * speed, 1e-4f);
}

TEST_F(FireworkFuseAntimatterTest, WeightlessFireworkWithoutAFieldStaysFinite)
{
	sim->gravityMode = GRAV_OFF;
	// With the element's own gravity at 0 as well, the launch direction has no length. Dividing
	// the speed by that length would give infinity, and infinity times 0 is not a number.
	catalog.elements[PT_FIRW].Gravity = 0.0f;
	int firework = ReadyFirework();
	Update(firework);
	const Particle &part = sim->parts[firework];
	EXPECT_EQ(part.tmp, 1);
	EXPECT_TRUE(std::isfinite(part.vx));
	EXPECT_TRUE(std::isfinite(part.vy));
	EXPECT_FLOAT_EQ(part.vx, 0.0f) << "no direction to launch in: it stays";
	EXPECT_FLOAT_EQ(part.vy, 0.0f);
}

TEST_F(FireworkFuseAntimatterTest, RisingFireworkIsNeverStagnantAndBurstsWhenItsLifeEnds)
{
	int firework = Add(PT_FIRW, 100, 100);
	sim->parts[firework].tmp = 1;
	sim->parts[firework].life = 3;
	sim->parts[firework].flags = FLAG_STAGNANT;
	Update(firework);
	EXPECT_EQ(sim->parts[firework].flags, 0U);
	// Life is set to 0 by hand instead of waiting for it to run out; the next update then moves
	// the firework to its bursting stage.
	sim->parts[firework].life = 0;
	Update(firework);
	EXPECT_EQ(sim->parts[firework].tmp, 2);
	EXPECT_TRUE(LookOf(firework).pixelMode & PMODE_GLOW);
}

TEST_F(FireworkFuseAntimatterTest, BurstMakesFortyEmbersOfOneColour)
{
	Renderer::BuildColourTables();
	int firework = Add(PT_FIRW, 100, 100);
	sim->parts[firework].tmp = 2;
	// The embers inherit half of this, which is why 1.0 is subtracted from their vx before their
	// own speed is measured.
	sim->parts[firework].vx = 2.0f;
	sim->parts[firework].dcolour = 0xFF112233;
	RNG replay = Replay();
	// A single colour draw comes before anything is drawn for the embers, and all 40 share it.
	int colour = int(Renderer::fireworksGradient[replay.Between(0, 199)].Pack());
	EXPECT_EQ(Update(firework), 1);
	EXPECT_EQ(Count(PT_FIRW), 0);
	EXPECT_FLOAT_EQ(Pressure(100, 100), 8.0f);
	// This has to stop the test on failure, or the loop below could pass without looking at any
	// ember.
	ASSERT_EQ(Count(PT_EMBR), 40);
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		const Particle &ember = sim->parts[i];
		if (ember.type != PT_EMBR)
		{
			continue;
		}
		EXPECT_EQ(ember.ctype, colour);
		EXPECT_EQ(ember.tmp, 1);
		EXPECT_GE(ember.life, 70);
		EXPECT_LE(ember.life, 109);
		EXPECT_GE(ember.temp, 5750.0f);
		EXPECT_LE(ember.temp, 6249.0f);
		EXPECT_EQ(ember.dcolour, 0xFF112233U);
		float speed = std::hypot(ember.vx - 1.0f, ember.vy);
		EXPECT_GE(speed, 2.0f - 1e-4f);
		EXPECT_LE(speed, 4.95f + 1e-4f);
	}
}

TEST_F(FireworkFuseAntimatterTest, BurstWithoutEmbersStillPushesTheAir)
{
	// Disabling embers makes their creation fail, so the colour draw is the only one left.
	catalog.elements[PT_EMBR].Enabled = 0;
	int firework = Add(PT_FIRW, 100, 100);
	sim->parts[firework].tmp = 2;
	RNG replay = Replay();
	replay.Next();
	EXPECT_EQ(Update(firework), 1);
	EXPECT_EQ(sim->parts[firework].type, 0);
	EXPECT_FLOAT_EQ(Pressure(100, 100), 8.0f);
	EXPECT_EQ(sim->rng.GetState(), replay.GetState()) << "a failed ember draws nothing";
}

TEST_F(FireworkFuseAntimatterTest, SceneFireworkLaunchedByFire)
{
	MakeInert(PT_PLSM);
	Fill(PT_DMND, 200, 301, 202, 301);
	int firework = Add(PT_FIRW, 201, 300);
	Add(PT_PLSM, 202, 300);
	SeededFrames(1);
	ASSERT_EQ(sim->parts[firework].type, PT_FIRW);
	EXPECT_EQ(sim->parts[firework].tmp, 1);
	EXPECT_LT(sim->parts[firework].vy, -7.0f);
	SeededFrames(5, 77);
	EXPECT_LT(sim->parts[firework].y, 280.0f) << "rising";
	EXPECT_EQ(TypeAt(201, 300), 0);
	// The launch life is at most 29 and this makes 46 frames in all, so the burst falls within
	// them.
	SeededFrames(40, 78);
	EXPECT_EQ(Count(PT_FIRW), 0) << "burst";
	EXPECT_GT(Count(PT_EMBR), 0);
}

TEST_F(FireworkFuseAntimatterTest, HotFuseCatchesFireOneNeighbourInTwenty)
{
	int fuse = Add(PT_FUSE, 100, 100);
	Add(PT_DMND, 101, 100);
	Add(PT_DMND, 99, 101);
	sim->parts[fuse].temp = 1000.0f;
	// Each of the two neighbours gets its own one-in-20 draw. Diamond does not burn, which shows
	// that the neighbour need not be flammable.
	SeedWhere([](RNG &rng) { return !rng.Chance(1, 20) && !rng.Chance(1, 20); });
	Update(fuse);
	EXPECT_EQ(sim->parts[fuse].life, 50);
	SeedWhere([](RNG &rng) { return !rng.Chance(1, 20) && rng.Chance(1, 20); });
	Update(fuse);
	EXPECT_EQ(sim->parts[fuse].life, 39);

	sim->ClearAll();
	fuse = Add(PT_FUSE, 100, 100);
	// The spark is two columns and two rows away, still within reach, and lights the fuse without
	// a draw.
	Add(PT_SPRK, 102, 102);
	RNG before = Replay();
	Update(fuse);
	EXPECT_EQ(sim->parts[fuse].life, 39) << "a spark lights it at room temperature";
	EXPECT_EQ(sim->rng.GetState(), before.GetState());
}

TEST_F(FireworkFuseAntimatterTest, CrushedFuseCrumblesToPowderAndBurntFuseToPlasma)
{
	int fuse = Add(PT_FUSE, 100, 100);
	Pressure(100, 100) = 3.0f;
	Update(fuse);
	EXPECT_EQ(sim->parts[fuse].tmp, 39);
	// With the pressure gone, the countdown has to continue by itself.
	Pressure(100, 100) = 0.0f;
	// These updates take tmp from 39 to 0; reaching 0 does not yet crumble the fuse, the update
	// after that does.
	for (int k = 0; k < 39; k++)
	{
		Update(fuse);
	}
	EXPECT_EQ(sim->parts[fuse].type, PT_FUSE);
	EXPECT_EQ(Update(fuse), 1);
	EXPECT_EQ(sim->parts[fuse].type, PT_FSEP);
	EXPECT_EQ(sim->parts[fuse].life, 50);

	sim->ClearAll();
	fuse = Add(PT_FUSE, 100, 100);
	sim->parts[fuse].life = 0;
	EXPECT_EQ(Update(fuse), 1);
	EXPECT_EQ(sim->parts[fuse].type, PT_PLSM);
	EXPECT_EQ(sim->parts[fuse].life, 50);
}

TEST_F(FireworkFuseAntimatterTest, HotFusePowderCatchesFireOneNeighbourInFifteen)
{
	int powder = Add(PT_FSEP, 100, 100);
	Add(PT_DMND, 101, 100);
	sim->parts[powder].temp = 700.0f;
	SeedWhere([](RNG &rng) { return rng.Chance(1, 15); });
	Update(powder);
	EXPECT_EQ(sim->parts[powder].life, 39);
	RNG replay = Replay();
	// Burning powder makes one draw of its own. Visiting the diamond for ignition would add a
	// second and move the generator further.
	replay.Chance(1, 10);
	Update(powder);
	EXPECT_EQ(sim->parts[powder].life, 38) << "burning: no ignition visit";
	EXPECT_EQ(sim->rng.GetState(), replay.GetState());
}

TEST_F(FireworkFuseAntimatterTest, AntimatterDestroysAtMostThreeParticles)
{
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			if (dx || dy)
			{
				Add(PT_DUST, 100 + dx, 100 + dy);
			}
		}
	}
	int antimatter = Add(PT_AMTR, 100, 100);
	EXPECT_EQ(Update(antimatter), 1);
	EXPECT_EQ(sim->parts[antimatter].type, 0);
	EXPECT_EQ(Count(PT_DUST), 5);
	for (int dy = -1; dy <= 1; dy++)
	{
		EXPECT_EQ(TypeAt(99, 100 + dy), 0) << "the first three in visit order: the left column";
	}
	EXPECT_EQ(TypeAt(100, 99), PT_DUST) << "the fourth survives";
	// Three particles destroyed at -2 each.
	EXPECT_FLOAT_EQ(Pressure(100, 100), -6.0f);
}

TEST_F(FireworkFuseAntimatterTest, AntimatterSparesClonesVoidsDiamondHolesAndPortals)
{
	// Another antimatter particle is in the list too, so two of them side by side leave each other
	// alone.
	for (int type : { PT_CLNE, PT_VOID, PT_DMND, PT_BHOL, PT_AMTR, PT_PCLN, PT_PRTI, PT_PRTO, PT_NBHL })
	{
		sim->ClearAll();
		int antimatter = Add(PT_AMTR, 100, 100);
		int other = Add(type, 101, 100);
		EXPECT_EQ(Update(antimatter), 0);
		EXPECT_EQ(sim->parts[antimatter].life, 0) << type;
		EXPECT_EQ(sim->parts[other].type, type);
	}
}
