// The stick figure: damage and healing, the command bits, death and respawn.
#include "../ElementTestSupport.h"
#include "simulation/StickmanController.h"

namespace
{
	constexpr int HeadX = 100;
	constexpr int HeadY = 100;
}

class StickmanTest : public ElementTest
{
protected:
	// Slot of the figure, valid from SetUpFigure until the next ClearAll. A test that clears the
	// world has to set the figure up again before using Head().
	int head = -1;

	// A first stickman at (100, 100) standing in a diamond floor from row 110 down.
	void SetUpFigure(bool floor = true)
	{
		if (floor)
		{
			// The feet start 12 rows below the head, at row 112, which puts them inside this floor
			// from the beginning.
			Fill(PT_DMND, 80, 110, 120, 118);
		}
		head = Add(PT_STKM, HeadX, HeadY);
		// The head's cell is entered in the map by hand, because Update is called directly,
		// without a frame preparing the map first.
		sim->pmap[HeadY][HeadX] = PMAP(head, PT_STKM);
	}

	// The reference goes by slot, not by type, so it can still be read after the figure has died,
	// when the type is 0.
	Particle &Head()
	{
		return sim->parts[head];
	}

	Stickman &Figure()
	{
		return sim->stickman1;
	}
};

TEST_F(StickmanTest, CreationPlacesSpawnPointAndLegs)
{
	SetUpFigure(false);
	EXPECT_TRUE(Figure().spawned);
	ASSERT_GE(Figure().spawnPoint, 0);
	EXPECT_EQ(sim->parts[Figure().spawnPoint].type, PT_SPAWN);
	// Pairs of x and y, with each joint given twice in a row. As offsets from the head they are
	// (-1, 6) and (-3, 12) for one leg, (1, 6) and (3, 12) for the other; the first foot, for
	// example, is at 100 - 3 = 97 and 100 + 12 = 112.
	const float expected[16] = { 99, 106, 99, 106, 97, 112, 97, 112, 101, 106, 101, 106, 103, 112, 103, 112 };
	for (int k = 0; k < 16; k++)
	{
		EXPECT_FLOAT_EQ(Figure().legPoints[k], expected[k]) << k;
	}
	// The cell is far from the first figure, so the refusal is not a matter of an occupied place.
	EXPECT_EQ(sim->CreateParticle(-1, 200, 200, PT_STKM, -1), -1) << "only one first stickman";
	sim->RemoveParticle(head);
	EXPECT_FALSE(Figure().spawned);
}

TEST_F(StickmanTest, NeutronsHurtByTheLifeLeft)
{
	struct Case
	{
		int life;
		int after;
	};
	// The loss is 1 at life 100, 26 at life 50 and 20 at life 200: below the normal 100 a weaker
	// figure loses more, not less.
	for (Case c : { Case{ 100, 99 }, Case{ 50, 24 }, Case{ 200, 180 } })
	{
		SCOPED_TRACE(c.life);
		sim->ClearAll();
		SetUpFigure();
		Head().life = c.life;
		int neutron = Add(PT_NEUT, HeadX + 1, HeadY);
		Update(head);
		EXPECT_EQ(Head().life, c.after);
		EXPECT_EQ(sim->parts[neutron].type, 0);
		EXPECT_EQ(Figure().element, PT_NEUT) << "energy particles are picked up";
	}
}

TEST_F(StickmanTest, PlantHealsUpToOneHundred)
{
	struct Case
	{
		int life;
		int after;
		bool eaten;
	};
	// A plant gives 5, so 90 becomes 95, while 99 stops at 100 instead of reaching 104. At 100
	// nothing is gained and the plant is left standing.
	for (Case c : { Case{ 90, 95, true }, Case{ 99, 100, true }, Case{ 100, 100, false } })
	{
		SCOPED_TRACE(c.life);
		sim->ClearAll();
		SetUpFigure();
		Head().life = c.life;
		int plant = Add(PT_PLNT, HeadX - 2, HeadY);
		Update(head);
		EXPECT_EQ(Head().life, c.after);
		EXPECT_EQ(sim->parts[plant].type == 0, c.eaten);
	}
}

TEST_F(StickmanTest, SparkDamagesUnlessHoldingLightning)
{
	struct Case
	{
		int element;
		int life;
		bool hurt;
	};
	for (Case c : { Case{ PT_DUST, 100, true }, Case{ PT_LIGH, 100, false } })
	{
		SCOPED_TRACE(c.element);
		sim->ClearAll();
		SetUpFigure(false);
		Figure().element = c.element;
		int metal = Add(PT_METL, 150, 150);
		// Sparking the metal puts the spark in its cell, far from the figure, so only the direct
		// call to StickmanInteract brings the two together.
		sim->CreateParticle(-1, 150, 150, PT_SPRK, -1);
		// The expected life allows for the spark's damage alone, so the spark's temperature is set
		// to a mild value.
		sim->parts[metal].temp = 300.0f;
		// The copy has to be taken after all creation and directly before the interaction, so that
		// its first draw is the one that decides the damage.
		RNG replay = Replay();
		int damage = replay.Between(32, 51);
		StickmanInteract(sim.get(), Figure(), head, 150, 150);
		EXPECT_EQ(Head().life, c.hurt ? 100 - damage : 100);
		EXPECT_TRUE(damage >= 32 && damage <= 51);
	}
}

TEST_F(StickmanTest, DamageEqualToLifeLeavesZeroAndAboveKills)
{
	SetUpFigure(false);
	Add(PT_ACID, 150, 150);
	sim->parts[ID(sim->pmap[150][150])].temp = 300.0f;
	// Life 5 less the acid's 5 leaves 0, and the figure still stands; only its next update removes
	// it. With life 4, further down, the damage exceeds the life and the interaction itself kills.
	Head().life = 5;
	StickmanInteract(sim.get(), Figure(), head, 150, 150);
	EXPECT_EQ(Head().life, 0) << "acid does 5";
	EXPECT_EQ(Head().type, PT_STKM);
	EXPECT_EQ(Update(head), 0);
	EXPECT_EQ(Head().type, 0) << "dies on its next step";

	sim->ClearAll();
	SetUpFigure(false);
	Add(PT_ACID, 150, 150);
	Head().life = 4;
	StickmanInteract(sim.get(), Figure(), head, 150, 150);
	EXPECT_EQ(Head().type, 0);
}

TEST_F(StickmanTest, PressureKillsWithoutFan)
{
	struct Case
	{
		float pressure;
		bool fan;
		bool dies;
	};
	// The limit is inclusive: 4.49 is survived and 4.5 kills. With the fan even 20 does no harm.
	for (Case c : { Case{ 4.49f, false, false }, Case{ 4.5f, false, true }, Case{ 20.0f, true, false } })
	{
		SCOPED_TRACE(c.pressure);
		sim->ClearAll();
		SetUpFigure(false);
		Figure().fan = c.fan;
		Figure().element = PT_DUST;
		Pressure(HeadX, HeadY) = c.pressure;
		Update(head);
		EXPECT_EQ(Head().type == 0, c.dies);
		EXPECT_EQ(Figure().spawned == 0, c.dies);
	}
}

TEST_F(StickmanTest, DeathScattersTheElementOverTheRing)
{
	SetUpFigure(false);
	Figure().element = PT_DUST;
	// A pressure of 5 is over the limit of 4.5, so this single update kills the figure.
	Pressure(HeadX, HeadY) = 5.0f;
	ASSERT_EQ(Update(head), 0);
	EXPECT_EQ(Head().type, 0);
	EXPECT_FALSE(Figure().spawned);
	int ring = 0;
	for (int dx = -2; dx <= 2; dx++)
	{
		for (int dy = -2; dy <= 2; dy++)
		{
			// The ring is the edge of a 5 by 5 square: 25 cells less the inner 9 make 16. The
			// inner cells are checked too and must hold no dust.
			bool onRing = std::abs(dx) == 2 || std::abs(dy) == 2;
			EXPECT_EQ(TypeAt(HeadX + dx, HeadY + dy) == PT_DUST, onRing) << dx << ", " << dy;
			ring += TypeAt(HeadX + dx, HeadY + dy) == PT_DUST;
		}
	}
	EXPECT_EQ(ring, 16);
}

TEST_F(StickmanTest, ColdTakesLifeAndKillsAtZero)
{
	SetUpFigure(false);
	Head().temp = 200.0f;
	Head().life = 2;
	Update(head);
	EXPECT_EQ(Head().life, 1);
	// The cold takes one life per step. The step that takes the last one also kills, unlike damage
	// that leaves exactly 0, which waits for the next update.
	Update(head);
	EXPECT_EQ(Head().type, 0);

	sim->ClearAll();
	SetUpFigure(false);
	Head().temp = 300.0f;
	Update(head);
	EXPECT_FLOAT_EQ(Head().temp, 301.0f) << "warms itself towards body temperature";
}

TEST_F(StickmanTest, RespawnsAtItsSpawnPointWithTheSameElement)
{
	SetUpFigure(false);
	// The element is kept in the record and not in the particle, which is why it can outlive the
	// removal of the head.
	Figure().element = PT_WATR;
	sim->RemoveParticle(head);
	Frames(1);
	EXPECT_EQ(Count(PT_STKM), 1);
	EXPECT_TRUE(Figure().spawned);
	EXPECT_EQ(Figure().element, PT_WATR);
}

// The command bits, each compared with a step of the same figure without the bit.
class StickmanCommandTest : public StickmanTest
{
protected:
	// Holds copies, because the next Run clears the same world and reuses its record.
	struct Step
	{
		Particle head;
		Stickman figure;
		int plasma;
	};

	// Builds a fresh world, gives one command and makes one update. Callers subtract a run with
	// command 0 from it, which cancels gravity and whatever else acts on both, leaving the effect
	// of the bit alone.
	Step Run(std::uint8_t command, bool rocketBoots, bool floor, int gravityMode = GRAV_VERTICAL)
	{
		sim->ClearAll();
		// The mode is set on each run, so that one without gravity does not carry over into the
		// next.
		sim->gravityMode = gravityMode;
		SetUpFigure(floor);
		Figure().command = command;
		Figure().rocketBoots = rocketBoots;
		Update(head);
		return { Head(), Figure(), Count(PT_PLSM) };
	}
};

TEST_F(StickmanCommandTest, JumpNeedsGroundAndPushesAgainstGravity)
{
	Step rest = Run(0, false, true);
	Step jump = Run(4, false, true);
	// Rows grow downwards, so a jump shows as a negative change of vy.
	EXPECT_NEAR(jump.head.vy - rest.head.vy, -4.0f, 1e-4f);
	EXPECT_NEAR(jump.head.vx - rest.head.vx, 0.0f, 1e-4f);

	Step restInAir = Run(0, false, false);
	Step jumpInAir = Run(4, false, false);
	EXPECT_FLOAT_EQ(jumpInAir.head.vy, restInAir.head.vy) << "no ground to jump from";
}

TEST_F(StickmanCommandTest, WalkingSetsKneeAndFootAccelerations)
{
	Step rest = Run(0, false, true);
	// Command bit 1 walks left and bit 2 walks right; 4 jumps and 8 uses the element.
	Step left = Run(1, false, true);
	Step right = Run(2, false, true);
	EXPECT_NEAR(left.figure.legAccelerations[0] - rest.figure.legAccelerations[0], -1.0f, 1e-5f) << "knee 1 x = -dy";
	EXPECT_NEAR(right.figure.legAccelerations[0] - rest.figure.legAccelerations[0], 1.0f, 1e-5f) << "knee 1 x = dy";
	EXPECT_EQ(left.plasma, 0);
}

TEST_F(StickmanCommandTest, RocketBootsFlyAndEmitPlasma)
{
	Step rest = Run(0, true, false);
	Step up = Run(4, true, false);
	EXPECT_NEAR(up.head.vy - rest.head.vy, -0.3f, 1e-4f);
	EXPECT_EQ(up.plasma, 2);

	Step left = Run(1, true, false);
	EXPECT_NEAR(left.head.vx - rest.head.vx, -0.35f, 1e-4f);
	EXPECT_EQ(left.plasma, 2);

	// Command 3 is left and right together. Each direction fires one foot here, so the total is 2,
	// the same as for one direction alone.
	Step hover = Run(3, true, false);
	EXPECT_EQ(hover.plasma, 2) << "foot 1 for left, foot 2 for right";

	Step restOff = Run(0, true, false, GRAV_OFF);
	Step upOff = Run(4, true, false, GRAV_OFF);
	EXPECT_NEAR(upOff.head.vy - restOff.head.vy, -0.35f, 1e-4f) << "facing (0, 1) without gravity";
}

TEST_F(StickmanCommandTest, PlasmaNeitherPickedUpNorHarmfulWithRocketBoots)
{
	sim->ClearAll();
	SetUpFigure(false);
	Figure().rocketBoots = true;
	Figure().element = PT_DUST;
	Add(PT_PLSM, HeadX + 1, HeadY);
	Update(head);
	EXPECT_EQ(Figure().element, PT_DUST);
	EXPECT_EQ(Head().life, 100);
}

TEST_F(StickmanCommandTest, UsingTheElementShootsItTheFacingWay)
{
	sim->ClearAll();
	SetUpFigure(false);
	Figure().element = PT_DUST;
	Figure().command = 8;
	// The previous command gives the facing, here right, as the current command holds only the use
	// bit.
	Figure().previousCommand = 2;
	RNG replay = Replay();
	// The first draw picks the height of the shot, one or three rows above the head: 99 or 97.
	int hy = HeadY - 1 - 2 * replay.Between(0, 1);
	Update(head);
	ASSERT_EQ(TypeAt(HeadX + 3, hy), PT_DUST);
	EXPECT_FLOAT_EQ(sim->parts[ID(sim->pmap[hy][HeadX + 3])].vx, 5.0f);
	EXPECT_EQ(Figure().frameCount, 0u);
}

TEST_F(StickmanCommandTest, FanBlowsAirInsteadOfShooting)
{
	sim->ClearAll();
	SetUpFigure(false);
	Figure().fan = true;
	Figure().element = PT_DUST;
	Figure().command = 8;
	Figure().previousCommand = 2;
	Update(head);
	EXPECT_EQ(Count(PT_DUST), 0);
	EXPECT_GT(Pressure(HeadX + 7, HeadY), 0.0f);
	// The count went from 0 to 1 in this step, whereas a shot would have set it back to 0.
	EXPECT_EQ(Figure().frameCount, 1u) << "blowing does not reset the count";
}

TEST_F(StickmanCommandTest, LightningAtMostOnceEveryThirtySteps)
{
	sim->ClearAll();
	SetUpFigure(false);
	Figure().element = PT_LIGH;
	Figure().command = 8;
	Figure().previousCommand = 2;
	// Each update counts first and then compares: 28 becomes 29, which is too early, and the
	// second update reaches 30 and fires.
	Figure().frameCount = 28;
	Update(head);
	EXPECT_EQ(Count(PT_LIGH), 0) << "29 steps";
	Update(head);
	ASSERT_EQ(Count(PT_LIGH), 1);
	EXPECT_EQ(Figure().frameCount, 0u);
}

TEST_F(StickmanCommandTest, PhotonShotFliesAtSpeedThreeOrIsRemoved)
{
	int removed = 0;
	int flying = 0;
	// Whether the photon survives hangs on the generator, so thirty states are tried and both
	// outcomes have to occur, with flying the more frequent.
	for (std::uint64_t seed = 1; seed <= 30; seed++)
	{
		SCOPED_TRACE(seed);
		sim->ClearAll();
		SetUpFigure(false);
		Figure().element = PT_PHOT;
		Figure().command = 8;
		Figure().previousCommand = 1;
		// The state is set after the figure is built, so that draws made during creation cannot
		// shift the outcome of the shot.
		sim->rng.SetState({ seed, 614 });
		Update(head);
		// Holds in both outcomes: a shot whose photon was removed resets the count as well.
		EXPECT_EQ(Figure().frameCount, 0u);
		int photons = 0;
		for (int i = 0; i <= sim->lastActiveIndex; i++)
		{
			if (sim->parts[i].type == PT_PHOT)
			{
				photons++;
				EXPECT_FLOAT_EQ(sim->parts[i].vx, -3.0f) << "facing left";
				EXPECT_FLOAT_EQ(sim->parts[i].vy, 0.0f);
			}
		}
		(photons ? flying : removed)++;
	}
	EXPECT_GT(removed, 0);
	EXPECT_GT(flying, removed);
}
