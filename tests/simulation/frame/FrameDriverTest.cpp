/*
 * Covers how a frame is prepared, run and finished. UpdateUpTo prepares a frame once, updates
 * particle slots up to the given index and can be called again to continue; finishing the frame
 * advances frameCount, consumes the EMP count and notifies the observer. Other tests call
 * PrepareStep or CheckOverstacking directly to look at one stage alone. Worlds are compared by
 * hash, which needs the same generator state, the same building order and the same number of
 * frames on both sides.
 */
#include "FrameTestSupport.h"
#include "simulation/AirField.h"
#include "simulation/ElementHooks.h"

namespace
{
	using FrameDriverTest = FrameTest;

	// A mixed scene that exercises air, heat, diffusion, falling and spreading.
	void BuildMixedScene(Simulation &sim)
	{
		sim.aheat_enable = 1;
		for (int x = 150; x < 450; x++)
		{
			sim.CreateParticle(-3, x, 300, PT_DMND, -1);
		}
		for (int y = 200; y < 240; y++)
		{
			// The offsets keep the squares apart: dust at x 200 to 239, water at x 300 to 339, and
			// gas at x 350 to 389 but 100 rows higher.
			for (int x = 200; x < 240; x++)
			{
				sim.CreateParticle(-3, x, y, PT_DUST, -1);
				sim.CreateParticle(-3, x + 100, y, PT_WATR, -1);
				sim.CreateParticle(-3, x + 150, y - 100, PT_GAS, -1);
			}
		}
		for (int y = 250; y < 260; y++)
		{
			for (int x = 380; x < 400; x++)
			{
				int i = sim.CreateParticle(-3, x, y, PT_OIL, -1);
				sim.parts[i].temp = 320.0f;
			}
		}
	}

	// Counts the observer calls. The sim pointer must be set before a frame finishes, because
	// AfterSim reads frameCount through it.
	struct Events : Simulation::FrameObserver
	{
		int before = 0;
		int after = 0;
		std::uint64_t frameAtAfter = 0;
		Simulation *sim = nullptr;

		void BeforeSim() override
		{
			before++;
		}

		void AfterSim() override
		{
			after++;
			frameAtAfter = sim->frameCount;
		}
	};

	// The trigger is a plain function pointer and carries no state, so the recorder writes to
	// variables at namespace scope, and the test resets the call count itself.
	int empCalls;
	int empCount;
	void RecordEmp(Simulation *, int count)
	{
		empCalls++;
		empCount = count;
	}
}

TEST_F(FrameDriverTest, SameSeedAndSceneGiveTheSameWorld)
{
	auto other = std::make_unique<Simulation>();
	other->rng.SetState(sim->rng.GetState());
	BuildMixedScene(*sim);
	BuildMixedScene(*other);
	// Comparing before the first frame separates a difference in building from one in updating.
	ASSERT_EQ(WorldHash(*sim), WorldHash(*other));
	for (int k = 0; k < 30; k++)
	{
		sim->UpdateUpTo(MAX_PARTS);
		other->UpdateUpTo(MAX_PARTS);
	}
	EXPECT_EQ(WorldHash(*sim), WorldHash(*other));

	auto reseeded = std::make_unique<Simulation>();
	// Only the seed differs from the first world, so the unequal hash shows that random draws do
	// affect the state.
	reseeded->rng.SetState({ 99, 614 });
	BuildMixedScene(*reseeded);
	for (int k = 0; k < 30; k++)
	{
		reseeded->UpdateUpTo(MAX_PARTS);
	}
	EXPECT_NE(WorldHash(*sim), WorldHash(*reseeded));
}

TEST_F(FrameDriverTest, FrameRunInPiecesEqualsOneWholePass)
{
	auto whole = std::make_unique<Simulation>();
	whole->rng.SetState(sim->rng.GetState());
	BuildMixedScene(*sim);
	BuildMixedScene(*whole);
	// The split is tried on a world already in motion, which also makes 5 the expected frame count
	// until the sixth frame is finished.
	for (int k = 0; k < 5; k++)
	{
		sim->UpdateUpTo(MAX_PARTS);
		whole->UpdateUpTo(MAX_PARTS);
	}
	int activeBefore = sim->activeFrameCount;
	// The stops rise within one frame; the step from 2000 to 2001 is a piece of a single slot.
	const int stops[] = { 1, 2000, 2001, 3500, 7000 };
	for (int stop : stops)
	{
		sim->UpdateUpTo(stop);
		EXPECT_EQ(sim->nextUpdateIndex, stop);
		EXPECT_EQ(sim->frameCount, 5U);
	}
	// The frame stands at slot 7000, so a stop of 0 means finishing it without beginning the next
	// one.
	sim->UpdateUpTo(0);
	whole->UpdateUpTo(MAX_PARTS);
	EXPECT_EQ(sim->activeFrameCount, activeBefore + 1) << "the frame is prepared once";
	EXPECT_EQ(sim->nextUpdateIndex, 0);
	EXPECT_EQ(sim->lastUpdatedID, -1);
	EXPECT_EQ(sim->frameCount, 6U);
	EXPECT_EQ(WorldHash(*sim), WorldHash(*whole));
}

TEST_F(FrameDriverTest, ObserverSeesTheFrameAroundIt)
{
	Events events;
	events.sim = sim.get();
	sim->UpdateUpTo(100, &events);
	EXPECT_EQ(events.before, 1);
	EXPECT_EQ(events.after, 0);
	// This continues the frame left open at slot 100, so BeforeSim is not called a second time.
	sim->UpdateUpTo(MAX_PARTS, &events);
	EXPECT_EQ(events.before, 1);
	EXPECT_EQ(events.after, 1);
	// The counter already reads 1 inside AfterSim, so it is advanced before the observer is told.
	EXPECT_EQ(events.frameAtAfter, 1U);

	sim->paused = 1;
	sim->UpdateUpTo(MAX_PARTS, &events);
	EXPECT_EQ(events.before, 1) << "no BEFORESIM while paused";
	EXPECT_EQ(events.after, 2);
}

TEST_F(FrameDriverTest, EmpTriggersRunAfterTheLastSlot)
{
	empCalls = 0;
	// The pointer is global, so the installed function is kept and put back below. The checks in
	// between are non-fatal, because a fatal one would return early and leave the recorder in
	// place for later tests.
	auto *installed = Element_EMP_Trigger;
	Element_EMP_Trigger = &RecordEmp;
	sim->UpdateUpTo(10);
	// Set between two pieces of the same frame, after preparation, as if particles updated so far
	// had asked for pulses.
	sim->empTriggerCount = 3;
	sim->UpdateUpTo(20);
	EXPECT_EQ(empCalls, 0);
	sim->UpdateUpTo(MAX_PARTS);
	EXPECT_EQ(empCalls, 1);
	EXPECT_EQ(empCount, 3);
	EXPECT_EQ(sim->empTriggerCount, 0);
	Element_EMP_Trigger = nullptr;

	sim->empTriggerCount = 2;
	sim->UpdateUpTo(MAX_PARTS);
	Element_EMP_Trigger = installed;
	EXPECT_EQ(sim->empTriggerCount, 0) << "without the pulse the count is still consumed";
}

TEST_F(FrameDriverTest, PausedPreparationOnlyShadesMasksAndRebuilds)
{
	sim->paused = 1;
	sim->pressure[10][10] = 5.0f;
	sim->elecMap[20][20] = 9;
	sim->empFlash = 30;
	sim->wallMap[30][30] = WL_GRAV;
	sim->gravityWallChanged = true;
	int i = Add(PT_DUST, 100, 100);
	// The map now disagrees with the particle, so the entry can return only if the maps are
	// rebuilt.
	sim->pmap[100][100] = 0;
	int phase = sim->grainPhase;
	RNG::State rngBefore = sim->rng.GetState();
	sim->PrepareStep();
	EXPECT_FLOAT_EQ(sim->pressure[10][10], 5.0f);
	EXPECT_EQ(sim->elecMap[20][20], 9);
	EXPECT_EQ(sim->empFlash, 30);
	EXPECT_EQ(sim->activeFrameCount, 0);
	EXPECT_EQ(sim->grainPhase, phase + 1);
	// The mask is cleared at the gravity wall even though the world is paused.
	EXPECT_EQ(sim->gravityInput.mask[30][30], 0U);
	EXPECT_EQ(sim->pmap[100][100], PMAP(i, PT_DUST)) << "the maps are rebuilt";
	EXPECT_EQ(sim->rng.GetState(), rngBefore);

	sim->paused = 0;
	sim->PrepareStep();
	EXPECT_EQ(sim->elecMap[20][20], 8);
	// In integer arithmetic 30 / 25 is 1, plus 2 gives 3, so the flash falls from 30 to 27.
	EXPECT_EQ(sim->empFlash, 30 - (30 / 25 + 2));
	EXPECT_EQ(sim->activeFrameCount, 1);
	EXPECT_NE(sim->pressure[10][10], 5.0f);
}

TEST_F(FrameDriverTest, BlockMapsFollowTheWalls)
{
	sim->wallMap[5][5] = WL_WALL;
	sim->wallMap[5][6] = WL_EWALL;
	sim->wallMap[5][7] = WL_EWALL;
	sim->elecMap[5][7] = 3;
	sim->wallMap[5][8] = WL_GRAV;
	sim->wallMap[5][9] = WL_STREAM;
	sim->PrepareStep();
	// The five blocks are a plain wall, an uncharged and a charged WL_EWALL, WL_GRAV and
	// WL_STREAM. Charge opens the WL_EWALL to air and heat; it survives preparation, which lowers
	// 3 to 2. WL_GRAV stops heat but lets air through.
	const int air[] = { 1, 1, 0, 0, 0 };
	const int heat[] = { 8, 8, 0, 8, 0 };
	for (int k = 0; k < 5; k++)
	{
		EXPECT_EQ(sim->airField->airBlockMap[5][5 + k], air[k]) << k;
		EXPECT_EQ(sim->airField->heatBlockMap[5][5 + k], heat[k]) << k;
	}
}

TEST_F(FrameDriverTest, CrowdedCellCollapsesIntoABlackHole)
{
	for (int k = 0; k < 1501; k++)
	{
		Add(PT_DUST, 100, 100);
	}
	// The particles were stacked directly into one cell; the rebuild refreshes the counts per cell
	// that are examined next.
	sim->RebuildFreeList(false);
	ASSERT_EQ(sim->pmapCount[100][100], 1501);
	sim->forceStackingCheck = true;
	sim->CheckOverstacking();
	EXPECT_FALSE(sim->forceStackingCheck);
	EXPECT_EQ(Count(PT_DUST), 0);
	ASSERT_EQ(Count(PT_NBHL), 1);
	EXPECT_EQ(sim->parts[0].type, PT_NBHL);
	// The black hole records in tmp how many particles it replaced.
	EXPECT_EQ(sim->parts[0].tmp, 1501);
	EXPECT_FLOAT_EQ(sim->parts[0].temp, MAX_TEMP);
}

TEST_F(FrameDriverTest, EholeBlocksOnlyCollapseAboveTheHardLimit)
{
	// Cell (101, 101) belongs to block (25, 25), since 101 / 4 is 25.
	sim->wallMap[25][25] = WL_EHOLE;
	for (int k = 0; k < 1500; k++)
	{
		Add(PT_DUST, 101, 101);
	}
	sim->RebuildFreeList(false);
	RNG::State rngBefore = sim->rng.GetState();
	sim->CheckOverstacking();
	EXPECT_EQ(Count(PT_DUST), 1500);
	EXPECT_EQ(sim->rng.GetState(), rngBefore) << "no draw inside EHOLE blocks";
}

TEST_F(FrameDriverTest, LoveParticleDrawsTheHeartOfItsSquare)
{
	Add(PT_LOVE, 50, 50);
	Add(PT_LOVE, 5, 200);
	sim->PrepareStep();
	// Each row lists x offsets from 45 and ends with -1, which stops the inner loop. The square is
	// 9 cells wide and starts at 45, a multiple of 9. The original particle at (50, 50) has offset
	// (5, 5), which is not in row 5, so it disappears.
	const int rows[9][5] = { { 2, 3, 5, 6, -1 }, { 1, 4, 7, -1 }, { 0, 8, -1 }, { 0, 8, -1 }, { 1, 7, -1 },
		{ 1, 7, -1 }, { 2, 6, -1 }, { 3, 5, -1 }, { 4, -1 } };
	int dots = 0;
	for (int dy = 0; dy < 9; dy++)
	{
		for (int k = 0; rows[dy][k] >= 0; k++)
		{
			EXPECT_EQ(TypeAt(45 + rows[dy][k], 45 + dy), PT_LOVE) << rows[dy][k] << ", " << dy;
			dots++;
		}
	}
	EXPECT_EQ(Count(PT_LOVE), dots) << "the particle off the pattern and the one near the edge are gone";
	EXPECT_EQ(TypeAt(50, 50), 0);
}

TEST_F(FrameDriverTest, WirelessChannelsShiftWhileActive)
{
	sim->wireless[7][1] = 1;
	sim->wirelessActive = 2;
	// Preparation moves the value from index 1 to index 0, clears index 1 and counts
	// wirelessActive down by one.
	sim->PrepareStep();
	EXPECT_EQ(sim->wireless[7][0], 1);
	EXPECT_EQ(sim->wireless[7][1], 0);
	EXPECT_EQ(sim->wirelessActive, 1);
}

TEST_F(FrameDriverTest, PendingPipeTriggersMoveDown)
{
	int i = Add(PT_PPIP, 100, 100);
	sim->parts[i].tmp = int(0x80000001U);
	sim->pipeTriggerPending = true;
	sim->PrepareStep();
	// The top bit moves down three places, from bit 31 to bit 28, while the lowest bit stays. The
	// unsigned cast avoids comparing negative numbers.
	EXPECT_EQ(std::uint32_t(sim->parts[i].tmp), 0x10000001U);
	EXPECT_FALSE(sim->pipeTriggerPending);
}
