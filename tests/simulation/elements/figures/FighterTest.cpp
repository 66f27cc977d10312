// The fighter: its slot in the fighter table, its choice of target and commands, and the
// use of what it holds.
#include "../ElementTestSupport.h"
#include "simulation/StickmanHooks.h"
#include "simulation/elements/PortalStore.h"
#include <cmath>
#include <limits>

class FighterTest : public ElementTest
{
protected:
	// A fighter's tmp is its slot in the table. The returned reference is the live record, so
	// writes through it steer the next update; tmp has to be a valid slot when this is called.
	Stickman &Record(int fighter)
	{
		return sim->fighters[sim->parts[fighter].tmp];
	}
};

TEST_F(FighterTest, WithoutASpawnedStickmanItStands)
{
	int fighter = Add(PT_FIGH, 100, 100);
	ASSERT_EQ(sim->parts[fighter].tmp, 0);
	// Bits 1 and 2 of a command mean left and right, 4 means up and 8 means use. A stale command
	// is set here to show that a fighter without a target drops it.
	Record(fighter).command = 2 | 4;
	EXPECT_EQ(Update(fighter), 0);
	EXPECT_EQ(Record(fighter).command, 0);
	EXPECT_EQ(Record(fighter).previousCommand, 0);
	// tmp2 tells which stickman is the target, and 0 means none.
	EXPECT_EQ(sim->parts[fighter].tmp2, 0);
}

TEST_F(FighterTest, ItUsesOnlyWhatCanHarmAtCloseRange)
{
	struct Case
	{
		int element;
		bool uses;
	};
	const Case cases[] = {
		{ PT_DUST, false }, { PT_WATR, false }, { PT_PLUT, true }, { PT_LIGH, true }, { PT_NEUT, true },
		{ PT_ACID, true }, { PT_FIRE, true }, { PT_LO2, true },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.element);
		sim->ClearAll();
		// Ten cells away, close enough that only the held element decides whether the use bit is
		// set.
		Add(PT_STKM, 110, 100);
		int fighter = Add(PT_FIGH, 100, 100);
		Record(fighter).element = c.element;
		// Cleared so that the check of the direction bits below sees what the update left and not
		// a remainder.
		Record(fighter).command = 0;
		Update(fighter);
		EXPECT_EQ(sim->parts[fighter].tmp2, 1);
		EXPECT_EQ(bool(Record(fighter).command & 8), c.uses);
		EXPECT_EQ(Record(fighter).command & 3, 0) << "the direction of the last frame stays";
	}
}

TEST_F(FighterTest, ItHeadsForTheNearerStickman)
{
	// A floor just under the feet (twelve cells below the head).
	Fill(PT_DMND, 20, 203, 580, 212);
	int fighter = Add(PT_FIGH, 300, 190);
	Add(PT_STKM, 200, 190);
	Update(fighter);
	EXPECT_EQ(Record(fighter).command & 3, 1) << "left, towards the only one";
	// The second stickman is 50 cells to the right and the first 100 to the left, so the choice
	// has to change.
	Add(PT_STKM2, 350, 190);
	Update(fighter);
	EXPECT_EQ(Record(fighter).command & 3, 2) << "right, towards the nearer";
	EXPECT_EQ(Record(fighter).previousCommand, Record(fighter).command);
}

TEST_F(FighterTest, AHundredFillTheTableAndRemovalFreesASlot)
{
	std::vector<int> fighters;
	for (int k = 0; k < MAX_FIGHTERS; k++)
	{
		// Rows of fifty, ten cells apart, so each fighter gets a free cell of its own and a
		// refusal can only come from the table.
		int i = sim->CreateParticle(-1, 10 + (k % 50) * 10, 50 + (k / 50) * 40, PT_FIGH, -1);
		ASSERT_GE(i, 0) << k;
		EXPECT_EQ(sim->parts[i].tmp, k);
		fighters.push_back(i);
	}
	EXPECT_EQ(sim->fighterCount, MAX_FIGHTERS);
	EXPECT_EQ(sim->CreateParticle(-1, 300, 300, PT_FIGH, -1), -1) << "the 101st is refused";
	sim->RemoveParticle(fighters[37]);
	EXPECT_EQ(sim->fighterCount, MAX_FIGHTERS - 1);
	EXPECT_FALSE(sim->fighters[37].spawned);
	int again = sim->CreateParticle(-1, 300, 300, PT_FIGH, -1);
	ASSERT_GE(again, 0);
	// Slot 37 is the only free one, so the new fighter must find the gap; counting on from the end
	// would leave the table.
	EXPECT_EQ(sim->parts[again].tmp, 37);
	EXPECT_EQ(sim->fighterCount, MAX_FIGHTERS);
}

TEST_F(FighterTest, ASlotOutsideTheTableIsRemovedBeforeAnyRead)
{
	for (int tmp : { -1, 100, 257 })
	{
		SCOPED_TRACE(tmp);
		sim->ClearAll();
		int bad = Add(PT_FIGH, 100, 100);
		int other = Add(PT_FIGH, 120, 100);
		// The order of creation matters: the bad one takes slot 0 and its neighbour slot 1, the
		// slot that a cut-down 257 would hit.
		ASSERT_EQ(sim->parts[other].tmp, 1);
		sim->fighters[1].command = 2;
		// Record must not be used for this fighter from here on, because it would index the table
		// with the bad value.
		sim->parts[bad].tmp = tmp;
		EXPECT_EQ(Update(bad), 1);
		EXPECT_EQ(sim->parts[bad].type, 0);
		// 257 has the low byte of slot 1: that fighter is left alone.
		EXPECT_EQ(sim->fighters[1].command, 2);
		EXPECT_TRUE(sim->fighters[1].spawned);
		EXPECT_EQ(sim->parts[other].type, PT_FIGH);
	}
}

TEST_F(FighterTest, AFighterChangedIntoAFighterKeepsItsOneSlot)
{
	// Takes slot 0 first, so the fighter under test sits in slot 1. A wrong reset would then show
	// as 0 and a second claim as 2.
	Add(PT_FIGH, 80, 100);
	int fighter = Add(PT_FIGH, 100, 100);
	ASSERT_EQ(sim->parts[fighter].tmp, 1);
	EXPECT_FALSE(sim->ChangeParticleType(fighter, 100, 100, PT_FIGH));
	EXPECT_EQ(sim->parts[fighter].tmp, 1);
	EXPECT_EQ(sim->fighterCount, 2);
	EXPECT_FALSE(sim->fighters[2].spawned);
	// Made anew in its own slot, it keeps the slot too.
	EXPECT_EQ(sim->CreateParticle(fighter, 100, 100, PT_FIGH, -1), fighter);
	EXPECT_EQ(sim->parts[fighter].tmp, 1);
	EXPECT_EQ(sim->fighterCount, 2);
	EXPECT_FALSE(sim->fighters[2].spawned);
	// Changed into something else, it frees it.
	sim->ChangeParticleType(fighter, 100, 100, PT_DUST);
	EXPECT_EQ(sim->fighterCount, 1);
	EXPECT_FALSE(sim->fighters[1].spawned);
}

TEST_F(FighterTest, AFighterThroughAPortalKeepsOneSlotAndTheCount)
{
	int fighter = Add(PT_FIGH, 100, 100);
	sim->pmap[100][100] = PMAP(fighter, PT_FIGH);
	Add(PT_FIGH, 60, 100);
	ASSERT_EQ(sim->fighterCount, 2);
	Add(PT_PRTI, 101, 100);
	Update(fighter);
	// The fighter has left the grid, but the count stays at two, so no newcomer can take its slot
	// while it is inside the portal.
	ASSERT_EQ(Count(PT_FIGH), 1);
	EXPECT_EQ(sim->fighterCount, 2) << "the slot stays reserved while it travels";
	EXPECT_TRUE(sim->fighters[0].spawned);
	int exit = Add(PT_PRTO, 200, 200);
	// The exit may need several updates to release its content, so it is tried up to 50 times and
	// stops at the first success.
	for (int k = 0; k < 50 && Count(PT_FIGH) < 2; k++)
	{
		Update(exit);
	}
	ASSERT_EQ(Count(PT_FIGH), 2);
	EXPECT_EQ(sim->fighterCount, 2);
	int spawned = 0;
	// Counts the flags themselves, because fighterCount alone would not show a slot claimed twice
	// or left behind.
	for (const Stickman &figure : sim->fighters)
	{
		spawned += figure.spawned;
	}
	EXPECT_EQ(spawned, 2);
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		if (sim->parts[i].type == PT_FIGH && std::abs(CellCoordinate(sim->parts[i].x) - 200) <= 1)
		{
			EXPECT_EQ(sim->parts[i].tmp, 0) << "the released fighter has its own slot back";
		}
	}
}

TEST_F(FighterTest, NotANumberLegsStayDefined)
{
	Add(PT_STKM, 150, 100);
	int fighter = Add(PT_FIGH, 100, 100);
	// Comparisons with a NaN are false and converting one to int is undefined in C++, so positions
	// have to be checked before they become cell coordinates.
	float nan = std::numeric_limits<float>::quiet_NaN();
	for (float &point : Record(fighter).legPoints)
	{
		point = nan;
	}
	for (float &point : sim->stickman1.legPoints)
	{
		point = nan;
	}
	Update(fighter);
	// The target is still chosen, so the update ran on without depending on the broken leg
	// positions.
	EXPECT_EQ(sim->parts[fighter].tmp2, 1);
}

TEST_F(FighterTest, ThePasteAllocatorClaimsTheLowestFreeSlot)
{
	ASSERT_NE(Element_FIGH_Allocate, nullptr);
	// The flag and the count are set by hand and must agree: the flag tells the allocator which
	// slot is taken, the count whether there is room.
	sim->fighters[0].spawned = 1;
	sim->fighterCount = 1;
	EXPECT_EQ(Element_FIGH_Allocate(sim.get()), 1);
	EXPECT_EQ(sim->fighters[1].element, PT_DUST);
	EXPECT_EQ(sim->fighterCount, 2);
	sim->fighterCount = MAX_FIGHTERS;
	// Most slots are still unclaimed here, so the refusal comes from the count alone.
	EXPECT_EQ(Element_FIGH_Allocate(sim.get()), -1);
}

TEST_F(FighterTest, ItTurnsBackAtADropAndJumpsAtAWall)
{
	// On a ledge that ends five cells to its left, the stickman beyond the drop.
	Fill(PT_DMND, 95, 203, 200, 212);
	int fighter = Add(PT_FIGH, 100, 190);
	Add(PT_STKM, 40, 190);
	// The stickman is to the left, yet the ledge ends at 95, so the result must be right, away
	// from the target.
	Update(fighter);
	EXPECT_EQ(Record(fighter).command & 3, 2) << "a drop ahead: turn back";

	// With rocket boots it flies on instead, upwards to a target above it.
	Record(fighter).rocketBoots = true;
	// 100 lies well above the fighter's 190, so the up bit joins the left bit and the command
	// becomes 5.
	sim->stickman1.legPoints[3] = 100.0f;
	Update(fighter);
	EXPECT_EQ(Record(fighter).command, 1 | 4);
}
