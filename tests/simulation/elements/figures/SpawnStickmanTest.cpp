// Spawn points, the second stickman and the respawn of both figures.
#include "../ElementTestSupport.h"
#include "graphics/renderer/RenderSettings.h"

namespace
{
	// One row per figure lets a single test body run for both. The record is a pointer to a
	// member, so the constant table can name a field of Simulation without holding on to any
	// particular world.
	struct Player
	{
		const char *name;
		int figure;
		int spawn;
		Stickman Simulation::*record;
	};

	const Player players[] = {
		{ "first", PT_STKM, PT_SPAWN, &Simulation::stickman1 },
		{ "second", PT_STKM2, PT_SPAWN2, &Simulation::stickman2 },
	};

	class SpawnStickmanTest : public ElementTest
	{
	protected:
		Stickman &Record(const Player &player)
		{
			// The member pointer is applied to the fixture's current world, and the returned
			// reference shows changes made by later calls.
			return (*sim).*player.record;
		}

		// The slot of the only particle of type t, -1 when there is none or more than one.
		int Only(int t) const
		{
			int found = -1;
			// lastActiveIndex is itself a slot to look at, hence the inclusive bound.
			for (int i = 0; i <= sim->lastActiveIndex; i++)
			{
				if (sim->parts[i].type == t)
				{
					if (found >= 0)
					{
						// A duplicate gives the same -1 as an absence, so a caller's check for 0
						// or more proves both that the particle exists and that it is the only
						// one.
						return -1;
					}
					found = i;
				}
			}
			return found;
		}
	};
}

TEST_F(SpawnStickmanTest, SpawnPointIsRecordedOnceAndForgottenWhenItGoes)
{
	for (const Player &player : players)
	{
		SCOPED_TRACE(player.name);
		sim->ClearAll();
		int spawn = sim->CreateParticle(-1, 100, 100, player.spawn, -1);
		ASSERT_GE(spawn, 0);
		EXPECT_EQ(Record(player).spawnPoint, spawn);
		EXPECT_EQ(sim->CreateParticle(-1, 120, 100, player.spawn, -1), -1) << "a second spawn point is refused";
		int stone = Add(PT_STNE, 130, 100);
		// Conversion is tried as well as creation, because a particle already in the world could
		// otherwise become a second spawn point without passing through CreateParticle.
		sim->ChangeParticleType(stone, 130, 100, player.spawn);
		EXPECT_EQ(sim->parts[stone].type, PT_STNE) << "nothing turns into a second one either";

		sim->ChangeParticleType(spawn, 100, 100, PT_DUST);
		EXPECT_EQ(Record(player).spawnPoint, -1) << "converting it forgets it";
		int again = sim->CreateParticle(-1, 120, 100, player.spawn, -1);
		ASSERT_GE(again, 0);
		EXPECT_EQ(Record(player).spawnPoint, again);
		sim->RemoveParticle(again);
		EXPECT_EQ(Record(player).spawnPoint, -1) << "removing it forgets it";
		// Neither figure has a spawn point at this stage, so both records must read -1, whichever
		// row is running.
		EXPECT_EQ(sim->stickman1.spawnPoint == -1 && sim->stickman2.spawnPoint == -1, true) << "the other record is untouched";
	}
}

TEST_F(SpawnStickmanTest, OnlyOneSecondStickman)
{
	int head = sim->CreateParticle(-1, 100, 100, PT_STKM2, -1);
	ASSERT_GE(head, 0);
	Stickman &record = sim->stickman2;
	EXPECT_TRUE(record.spawned);
	// No spawn point was placed by hand: creating the head made it and entered its slot in the
	// record.
	ASSERT_GE(record.spawnPoint, 0);
	EXPECT_EQ(sim->parts[record.spawnPoint].type, PT_SPAWN2);
	EXPECT_FLOAT_EQ(sim->parts[record.spawnPoint].x, 100.0f);
	EXPECT_FALSE(sim->stickman1.spawned);
	EXPECT_EQ(sim->stickman1.spawnPoint, -1);
	EXPECT_FLOAT_EQ(record.legPoints[0], 99.0f) << "the legs are placed round the head";
	EXPECT_EQ(sim->CreateParticle(-1, 200, 100, PT_STKM2, -1), -1) << "while one exists";

	sim->RemoveParticle(head);
	EXPECT_FALSE(record.spawned);
	// The flag is set with no figure in the world, so the refusal can only come from the record
	// and not from finding another head.
	record.spawned = 1;
	EXPECT_EQ(sim->CreateParticle(-1, 200, 100, PT_STKM2, -1), -1) << "while the record is marked spawned";
	record.spawned = 0;
	EXPECT_GE(sim->CreateParticle(-1, 200, 100, PT_STKM2, -1), 0);
	// Two heads were created in turn, but the spawn point made for the first outlived it and
	// serves the second.
	EXPECT_EQ(Count(PT_SPAWN2), 1) << "the first spawn point stays the only one";
}

TEST_F(SpawnStickmanTest, SecondStickmanRunsOnItsOwnRecord)
{
	Fill(PT_DMND, 80, 110, 120, 118);
	int head = Add(PT_STKM2, 100, 100);
	// Both records are copied before the update, so that the whole structures can be compared
	// afterwards without listing their fields.
	Stickman first = sim->stickman1;
	sim->stickman2.command = 2;
	Stickman before = sim->stickman2;
	EXPECT_EQ(Update(head), 0);
	EXPECT_NE(std::memcmp(&before, &sim->stickman2, sizeof(Stickman)), 0) << "its record stepped";
	EXPECT_EQ(std::memcmp(&first, &sim->stickman1, sizeof(Stickman)), 0) << "the first record is left alone";
	EXPECT_EQ(catalog.elements[PT_STKM2].Graphics, catalog.elements[PT_STKM].Graphics);
}

TEST_F(SpawnStickmanTest, DeadFigureRespawnsAtTheEndOfTheNextPreparationAndKeepsOneSpawnPoint)
{
	for (const Player &player : players)
	{
		SCOPED_TRACE(player.name);
		sim->ClearAll();
		Fill(PT_DMND, 60, 130, 140, 134);
		ASSERT_GE(sim->CreateParticle(-1, 100, 110, player.figure, -1), 0);
		// The slot is noted before the loop, so that a respawn which replaced the spawn point
		// would show up in any of the five rounds.
		int spawn = Record(player).spawnPoint;
		for (int round = 0; round < 5; round++)
		{
			// The slot is looked up anew in each round, as the respawned head need not take the
			// slot of the dead one.
			int head = Only(player.figure);
			ASSERT_GE(head, 0) << round;
			sim->RemoveParticle(head);
			EXPECT_FALSE(Record(player).spawned);
			sim->PrepareStep();
			head = Only(player.figure);
			ASSERT_GE(head, 0) << "round " << round;
			// The position is read before StepParticles, while the head still stands exactly on
			// its spawn point.
			EXPECT_FLOAT_EQ(sim->parts[head].x, 100.0f);
			EXPECT_FLOAT_EQ(sim->parts[head].y, 110.0f);
			EXPECT_TRUE(Record(player).spawned);
			sim->StepParticles(0, MAX_PARTS);
			EXPECT_EQ(Count(player.spawn), 1) << "round " << round;
			EXPECT_EQ(Record(player).spawnPoint, spawn);
		}
		// The spawn point has to go before the head, otherwise the following frames would bring
		// the figure back.
		sim->RemoveParticle(spawn);
		EXPECT_EQ(Record(player).spawnPoint, -1);
		sim->RemoveParticle(Only(player.figure));
		Frames(3);
		EXPECT_EQ(Count(player.figure), 0) << "without its spawn point it stays dead";
	}
}

// The figure conducts no heat, so the update never applies its temperature transition by
// itself; turned into the FIRE its record names, it is dead and comes back at its spawn
// point.
TEST_F(SpawnStickmanTest, SecondStickmanTurnedToFireComesBackAtItsSpawnPoint)
{
	Fill(PT_DMND, 60, 130, 140, 134);
	int head = sim->CreateParticle(-1, 100, 110, PT_STKM2, -1);
	ASSERT_GE(head, 0);
	EXPECT_EQ(catalog.elements[PT_STKM2].HighTemperatureTransition, PT_FIRE);
	sim->parts[head].temp = 625.0f;
	sim->StepParticles(0, MAX_PARTS);
	EXPECT_EQ(sim->parts[head].type, PT_STKM2) << "a particle without conduction never changes by temperature";
	// The transition is made by hand, since the step above left the type alone. It must clear the
	// spawned flag just as a removal does.
	sim->ChangeParticleType(head, 100, 110, PT_FIRE);
	EXPECT_EQ(sim->parts[head].type, PT_FIRE);
	EXPECT_FALSE(sim->stickman2.spawned);
	sim->RemoveParticle(head);
	sim->PrepareStep();
	int back = Only(PT_STKM2);
	ASSERT_GE(back, 0);
	EXPECT_FLOAT_EQ(sim->parts[back].x, 100.0f);
	// The new head starts at the element's default temperature, so the 625 given to the old one is
	// not carried over.
	EXPECT_FLOAT_EQ(sim->parts[back].temp, catalog.elements[PT_STKM2].DefaultProperties.temp);
	EXPECT_TRUE(sim->stickman2.spawned);
}

TEST_F(SpawnStickmanTest, SceneSecondFigureIsDrawnWithItsOwnLegs)
{
	Fill(PT_DMND, 60, 130, 140, 134);
	ASSERT_GE(sim->CreateParticle(-1, 100, 110, PT_STKM2, -1), 0);
	ASSERT_GE(sim->CreateParticle(-1, 40, 110, PT_STKM, -1), 0);
	SeededFrames(3);
	Renderer::BuildColourTables();
	Renderer renderer;
	RenderSettings settings;
	DrawSimulationFrame(renderer, settings, *sim);
	// Entries 4 and 5 are x and y of the first foot. The mask drops the top byte, leaving only
	// red, green and blue to compare.
	auto footPixel = [&](const Stickman &figure) {
		return renderer.frame(int(figure.legPoints[4]), int(figure.legPoints[5])) & 0xFFFFFF;
	};
	// The second figure's foot is light blue (100, 100, 255) and the first one's is white, so legs
	// drawn from the wrong record would fail here.
	EXPECT_EQ(footPixel(sim->stickman2), 0x6464FFU) << std::hex << footPixel(sim->stickman2);
	EXPECT_EQ(footPixel(sim->stickman1), 0xFFFFFFU) << std::hex << footPixel(sim->stickman1);
}
