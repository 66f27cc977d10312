/*
 * Pastes small hand-made saves into a world with PasteSave and checks what arrives, what is
 * refused and what the world's counts say afterwards. The offset is given in blocks of 4 cells, so
 * an offset of 10 moves a particle by 40. Particles are looked up by cell through At or counted by
 * type, because the paste gives out slots and links anew. Several fighter tests replace the global
 * allocator function or a callback in the element catalog.
 */
#include "SaveWorldSupport.h"
#include "simulation/ElementHooks.h"
#include "simulation/StickmanHooks.h"
#include <cmath>
#include <limits>
#include <set>
#include <string>

using savetest::Add;
using savetest::MakeParticle;

namespace
{
	class PasteSaveTest : public SaveWorldTest
	{
	protected:
		// Installs a fighter allocator (none by default) for the test and puts back the one
		// it found.
		struct AllocatorScope
		{
			// Reads the global before the constructor body overwrites it, since member
			// initialisers run first. The destructor restores it even when a failed ASSERT leaves
			// the test early.
			int (*found)(Simulation *) = Element_FIGH_Allocate;

			explicit AllocatorScope(int (*allocate)(Simulation *) = Allocate)
			{
				Element_FIGH_Allocate = allocate;
			}
			~AllocatorScope()
			{
				Element_FIGH_Allocate = found;
			}

			// Hands out the lowest free slot and raises the count with it. Count and flags are
			// looked at separately: a full count refuses at once, and a table whose flags are all
			// set gives -1 even when the count is lower.
			static int Allocate(Simulation *sim)
			{
				if (sim->fighterCount >= MAX_FIGHTERS)
				{
					return -1;
				}
				for (int slot = 0; slot < MAX_FIGHTERS; slot++)
				{
					if (!sim->fighters[slot].spawned)
					{
						sim->fighters[slot].spawned = 1;
						sim->fighters[slot].element = PT_DUST;
						sim->fighterCount++;
						return slot;
					}
				}
				return -1;
			}
		};

		// A fighter's slot comes with the type and goes with it.
		static void FighterChangeType(Simulation *sim, int i, int, int, int, int to)
		{
			Particle &part = sim->parts[i];
			if (to == PT_FIGH)
			{
				// When no slot can be had, tmp becomes -1. The range check in the other branch
				// then ignores it, so removing such a fighter frees nothing.
				part.tmp = Element_FIGH_Allocate(sim);
			}
			else if (part.tmp >= 0 && part.tmp < MAX_FIGHTERS && sim->fighters[part.tmp].spawned)
			{
				sim->fighters[part.tmp].spawned = 0;
				sim->fighterCount--;
			}
		}

	};

	std::unique_ptr<GameSave> SaveOf(Vec2<int> blocks, std::initializer_list<Particle> particles)
	{
		// Particles are added in list order, which gives the positions that soap links refer to.
		// The current version applies unless a test sets an older one to get its conversions.
		auto save = std::make_unique<GameSave>(blocks);
		save->version = currentVersion;
		for (auto &part : particles)
		{
			Add(*save, part);
		}
		return save;
	}
}

TEST_F(PasteSaveTest, OffsetMovesParticlesWallsAndSigns)
{
	auto dust = MakeParticle(PT_DUST, 1.5f, 2.0f);
	dust.life = 7;
	auto save = SaveOf({ 3, 2 }, { dust });
	save->wallMap(1, 1) = WL_FAN;
	save->fanVelocityX(1, 1) = 0.75f;
	save->signs.emplace_back(String("here"), 5, 6, 2);

	sim->PasteSave(*save, false, { 10, 20 });
	// x is 10 * 4 + 1.5 = 41.5, found at cell 42 because cells are taken by rounding; y is 20 * 4
	// + 2 = 82.
	const Particle *pasted = At(*sim, 42, 82);
	ASSERT_NE(pasted, nullptr);
	EXPECT_EQ(pasted->type, PT_DUST);
	// The whole record, its position moved but not snapped.
	EXPECT_EQ(pasted->x, 41.5f);
	EXPECT_EQ(pasted->y, 82.0f);
	EXPECT_EQ(pasted->life, 7);
	EXPECT_EQ(sim->wallMap[21][11], WL_FAN);
	EXPECT_EQ(sim->fanVelocityX[21][11], 0.75f);
	ASSERT_EQ(sim->signs.size(), 1u);
	EXPECT_EQ(sim->signs[0].x, 45);
	EXPECT_EQ(sim->signs[0].y, 86);
	EXPECT_EQ(sim->signs[0].ju, 2);
	EXPECT_EQ(sim->lastActiveIndex, 0);
	EXPECT_TRUE(sim->forceStackingCheck);
	EXPECT_TRUE(sim->gravityWallChanged);
}

TEST_F(PasteSaveTest, WhatFallsOutsideTheWorldIsDropped)
{
	auto save = SaveOf({ 4, 4 }, { MakeParticle(PT_DUST, 2, 2), MakeParticle(PT_STNE, 12, 2), MakeParticle(PT_STNE, 2, 12) });
	save->wallMap(0, 0) = WL_WALL;
	save->wallMap(3, 0) = WL_WALL;
	save->signs.emplace_back(String("in"), 1, 1, 0);
	save->signs.emplace_back(String("out"), 9, 1, 0);

	// The save's corner lands at cell XRES - 8, YRES - 8, which leaves 2 blocks each way inside.
	// The stones at 12, the wall in column 3 and the sign at 9 fall past the edge, while the dust
	// at 2 ends at XRES - 6.
	sim->PasteSave(*save, false, { XCELLS - 2, YCELLS - 2 });
	EXPECT_EQ(sim->partCount, 1);
	EXPECT_NE(At(*sim, XRES - 6, YRES - 6), nullptr);
	EXPECT_EQ(sim->wallMap[YCELLS - 2][XCELLS - 2], WL_WALL);
	ASSERT_EQ(sim->signs.size(), 1u);
	EXPECT_EQ(sim->signs[0].text, String("in"));
}

TEST_F(PasteSaveTest, RefusedParticlesAreSkipped)
{
	// Everything but the dust at x = 4 is refused: no type, a type past the last element, a
	// disabled element, a CreateAllowed that says no, and two positions that are no cell. NaN and
	// 1e30 have no int value, so they cannot be turned into a cell number first and checked later.
	auto save = SaveOf({ 4, 1 }, {
		MakeParticle(0, 1, 1),
		MakeParticle(PT_NUM, 2, 1),
		MakeParticle(PT_WATR, 3, 1),
		MakeParticle(PT_DUST, 4, 1),
		MakeParticle(PT_STNE, 5, 1),
		MakeParticle(PT_DUST, std::nanf(""), 1),
		MakeParticle(PT_DUST, 6, 1e30f),
	});
	save->signs.emplace_back(String("far"), std::numeric_limits<int>::max(), 1, 0);
	catalog.elements[PT_WATR].Enabled = 0;
	catalog.elements[PT_STNE].CreateAllowed = [](Simulation *, int, int, int, int) {
		return false;
	};
	sim->PasteSave(*save, false, { 0, 0 });
	EXPECT_EQ(sim->partCount, 1);
	ASSERT_NE(At(*sim, 4, 1), nullptr);
	EXPECT_EQ(At(*sim, 4, 1)->type, PT_DUST);
	EXPECT_TRUE(sim->signs.empty());
}

TEST_F(PasteSaveTest, ReplacesOnlyTheCellsThatReceiveAParticle)
{
	for (int x = 40; x < 48; x++)
	{
		for (int y = 40; y < 48; y++)
		{
			Place(PT_SAND, x, y);
		}
	}
	// Two on one cell: the second removes nothing more, and neither removes the other.
	auto save = SaveOf({ 2, 2 }, { MakeParticle(PT_WATR, 1, 1), MakeParticle(PT_STNE, 5, 6), MakeParticle(PT_DUST, 5, 6) });
	// The 2 by 2 blocks cover the whole sand square, cells 40..47, yet just 41,41 and 45,46 are
	// emptied: 64 - 2 = 62. Stone and dust then share the second cell.
	sim->PasteSave(*save, false, { 10, 10 });
	EXPECT_EQ(CountType(*sim, PT_SAND), 62);
	EXPECT_EQ(At(*sim, 41, 41)->type, PT_WATR);
	EXPECT_EQ(CountType(*sim, PT_STNE), 1);
	EXPECT_EQ(CountType(*sim, PT_DUST), 1);
	EXPECT_EQ(sim->pmapCount[46][45], 2);

	// The same again: the first paste's particles are existing ones now.
	sim->PasteSave(*save, false, { 10, 10 });
	// 62 grains of sand plus three pasted particles; the three of the first paste made room for
	// the new ones.
	EXPECT_EQ(sim->partCount, 65);
	EXPECT_EQ(CountType(*sim, PT_STNE), 1);
	EXPECT_EQ(CountType(*sim, PT_SAND), 62);
}

TEST_F(PasteSaveTest, ParticlesOutsideThePasteAreaReplaceNothing)
{
	Place(PT_SAND, 20, 20);
	// Beyond the save's own blocks, so beyond the area being replaced.
	auto save = SaveOf({ 1, 1 }, { MakeParticle(PT_DUST, 8, 8) });
	// The area is cells 12..15, and the dust lands at 3 * 4 + 8 = 20, on the sand. It is created
	// all the same, so the cell then holds both.
	sim->PasteSave(*save, false, { 3, 3 });
	EXPECT_EQ(CountType(*sim, PT_SAND), 1);
	EXPECT_EQ(CountType(*sim, PT_DUST), 1);
}

TEST_F(PasteSaveTest, OnlyOneOfEachPlayerAndSpawnPoint)
{
	auto save = SaveOf({ 8, 2 }, {
		MakeParticle(PT_STKM, 2, 2),
		MakeParticle(PT_STKM, 6, 2),
		MakeParticle(PT_STKM2, 10, 2),
		MakeParticle(PT_SPAWN, 14, 2),
		MakeParticle(PT_SPAWN, 18, 2),
		MakeParticle(PT_SPAWN2, 22, 2),
	});
	// The offset is 20 cells: the first player lands at x 22, its double would be at 26, and the
	// saved SPAWNs at 34 and 38. A spawn point found at 22 is therefore the one made with the
	// player.
	sim->PasteSave(*save, false, { 5, 5 });
	EXPECT_EQ(CountType(*sim, PT_STKM), 1);
	EXPECT_EQ(CountType(*sim, PT_STKM2), 1);
	EXPECT_EQ(CountType(*sim, PT_SPAWN), 1);
	EXPECT_EQ(CountType(*sim, PT_SPAWN2), 1);
	EXPECT_TRUE(sim->stickman1.spawned);
	EXPECT_TRUE(sim->stickman2.spawned);
	EXPECT_EQ(sim->stickman1.element, PT_DUST);
	// Creating the stickman makes its spawn point at its own cell, so the saved SPAWNs
	// are skipped: one of the type is already there.
	const Particle &spawn = sim->parts[sim->stickman1.spawnPoint];
	EXPECT_EQ(spawn.type, PT_SPAWN);
	EXPECT_EQ(spawn.x, 22.0f);
	EXPECT_EQ(sim->parts[sim->stickman2.spawnPoint].type, PT_SPAWN2);
	int first = -1;
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		if (sim->parts[i].type == PT_STKM)
		{
			first = i;
		}
	}
	ASSERT_GE(first, 0);
	EXPECT_EQ(sim->parts[first].x, 22.0f);

	// With the player in the world, a pasted one stays out.
	sim->PasteSave(*SaveOf({ 1, 1 }, { MakeParticle(PT_STKM, 1, 1) }), false, { 50, 50 });
	EXPECT_EQ(CountType(*sim, PT_STKM), 1);
}

// Whichever comes first in the save, a player and its spawn point leave one spawn point,
// which the record names and where the player comes back.
TEST_F(PasteSaveTest, PlayersAndSpawnPointsInEitherOrderLeaveOneSpawnPointEach)
{
	struct Case
	{
		bool spawnFirst;
		float spawnX;
	};
	// The pasted figures stand at x 22 and 30, their saved spawn points at 42 and 46.
	for (Case c : { Case{ true, 42.0f }, Case{ false, 22.0f } })
	{
		SCOPED_TRACE(c.spawnFirst);
		sim->ClearAll();
		std::unique_ptr<GameSave> save;
		if (c.spawnFirst)
		{
			save = SaveOf({ 8, 2 }, { MakeParticle(PT_SPAWN, 22, 2), MakeParticle(PT_SPAWN2, 26, 2), MakeParticle(PT_STKM, 2, 2),
				MakeParticle(PT_STKM2, 10, 2) });
		}
		else
		{
			save = SaveOf({ 8, 2 }, { MakeParticle(PT_STKM, 2, 2), MakeParticle(PT_STKM2, 10, 2), MakeParticle(PT_SPAWN, 22, 2),
				MakeParticle(PT_SPAWN2, 26, 2) });
		}
		sim->PasteSave(*save, false, { 5, 5 });
		EXPECT_EQ(CountType(*sim, PT_SPAWN), 1);
		EXPECT_EQ(CountType(*sim, PT_SPAWN2), 1);
		const Particle &spawn = sim->parts[sim->stickman1.spawnPoint];
		ASSERT_EQ(spawn.type, PT_SPAWN);
		EXPECT_EQ(spawn.x, c.spawnX);
		const Particle &spawn2 = sim->parts[sim->stickman2.spawnPoint];
		ASSERT_EQ(spawn2.type, PT_SPAWN2);
		EXPECT_EQ(spawn2.x, c.spawnFirst ? 46.0f : 30.0f);

		for (int i = 0; i <= sim->lastActiveIndex; i++)
		{
			if (sim->parts[i].type == PT_STKM || sim->parts[i].type == PT_STKM2)
			{
				sim->RemoveParticle(i);
			}
		}
		// With the figures gone and their spawn points left, this step creates the players again,
		// which tests the spawn point in use and not just its record.
		sim->PrepareStep();
		for (int i = 0; i <= sim->lastActiveIndex; i++)
		{
			const Particle &part = sim->parts[i];
			if (part.type == PT_STKM)
			{
				EXPECT_EQ(part.x, c.spawnX) << "the first player comes back at its spawn point";
			}
			if (part.type == PT_STKM2)
			{
				EXPECT_EQ(part.x, c.spawnFirst ? 46.0f : 30.0f) << "the second player comes back at its spawn point";
			}
		}
		// These counts also catch a player that did not come back, for which the loop above would
		// check nothing.
		EXPECT_EQ(CountType(*sim, PT_STKM), 1);
		EXPECT_EQ(CountType(*sim, PT_STKM2), 1);
		EXPECT_EQ(CountType(*sim, PT_SPAWN), 1);
		EXPECT_EQ(CountType(*sim, PT_SPAWN2), 1);
	}
}

TEST_F(PasteSaveTest, OlderSavesGiveTheFanThroughTheHeldElement)
{
	struct Case
	{
		SaveVersion version;
		int ctype;
		bool fan;
	};
	// The same held number gives the fan in some versions and not in later ones: 236 does at 87
	// but not at 90, and 256 does at 92.5 but not at 93. The rows sit on either side of each
	// change.
	const Case cases[] = {
		{ { 87, 0 }, 236, true },
		{ { 90, 0 }, 236, false },
		{ { 92, 5 }, 256, true },
		{ { 93, 0 }, 256, false },
		{ currentVersion, 256, false },
	};
	for (auto &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.version.major) + " with " + std::to_string(c.ctype));
		sim->ClearAll();
		auto stickman = MakeParticle(PT_STKM, 1, 1);
		stickman.ctype = c.ctype;
		auto save = SaveOf({ 1, 1 }, { stickman });
		save->version = c.version;
		save->stkm.rocketBoots1 = true;
		sim->PasteSave(*save, false, { 10, 10 });
		EXPECT_EQ(sim->stickman1.fan, c.fan);
		EXPECT_TRUE(sim->stickman1.rocketBoots);
	}
	sim->ClearAll();
	auto save = SaveOf({ 1, 1 }, { MakeParticle(PT_STKM2, 1, 1) });
	save->stkm.fan2 = true;
	sim->PasteSave(*save, false, { 10, 10 });
	EXPECT_TRUE(sim->stickman2.fan);
	EXPECT_FALSE(sim->stickman2.rocketBoots);
}

TEST_F(PasteSaveTest, FightersWithoutAnAllocatorAreDropped)
{
	AllocatorScope none(nullptr);
	// A creation callback such as FighterChangeType would call the allocator, which is null here.
	// With the callback cleared, the paste has to find out by itself that no slot can be had.
	catalog.elements[PT_FIGH].ChangeType = nullptr;
	sim->PasteSave(*SaveOf({ 1, 1 }, { MakeParticle(PT_FIGH, 1, 1) }), false, { 10, 10 });
	EXPECT_EQ(CountType(*sim, PT_FIGH), 0);
	EXPECT_EQ(sim->elementCount[PT_FIGH], 0);
	EXPECT_EQ(sim->fighterCount, 0);
}

TEST_F(PasteSaveTest, FightersClaimNewSlotsAndKeepTheirEquipment)
{
	AllocatorScope allocator;
	// Slot 0 is taken, so the pasted fighters get 1 and 2, whatever their saved tmp of 7 and 3
	// says. The saved number still finds the equipment: 7 is in the rocket boots list, so slot 1
	// gets the boots.
	sim->fighters[0].spawned = 1;
	sim->fighterCount = 1;
	auto armed = MakeParticle(PT_FIGH, 1, 1);
	armed.tmp = 7;
	armed.ctype = PT_PLUT;
	auto old = MakeParticle(PT_FIGH, 3, 1);
	old.tmp = 3;
	old.ctype = 256;
	auto save = SaveOf({ 2, 1 }, { armed, old });
	save->version = { 92, 0 };
	save->stkm.rocketBootsFigh = { 7 };
	// Matches neither pasted fighter, so the fan expected in slot 2 has to come from the ctype 256
	// in a save of version 92.
	save->stkm.fanFigh = { 9 };
	sim->PasteSave(*save, false, { 10, 10 });

	EXPECT_EQ(sim->fighterCount, 3);
	const Particle *first = At(*sim, 41, 41);
	const Particle *second = At(*sim, 43, 41);
	ASSERT_TRUE(first && second);
	ASSERT_EQ(first->tmp, 1);
	ASSERT_EQ(second->tmp, 2);
	EXPECT_EQ(sim->fighters[1].element, PT_PLUT);
	EXPECT_TRUE(sim->fighters[1].rocketBoots);
	EXPECT_FALSE(sim->fighters[1].fan);
	// The held fan of an older save becomes the fan itself.
	EXPECT_EQ(second->ctype, 0);
	EXPECT_EQ(sim->fighters[2].element, PT_DUST);
	EXPECT_TRUE(sim->fighters[2].fan);
	EXPECT_FALSE(sim->fighters[2].rocketBoots);
	EXPECT_TRUE(sim->fighters[2].spawned);
}

TEST_F(PasteSaveTest, AFighterThatClaimedItsSlotOnCreationClaimsNoSecond)
{
	AllocatorScope allocator;
	catalog.elements[PT_FIGH].ChangeType = FighterChangeType;
	auto save = SaveOf({ 2, 1 }, { MakeParticle(PT_FIGH, 1, 1), MakeParticle(PT_FIGH, 3, 1) });
	sim->PasteSave(*save, false, { 10, 10 });
	// The callback claims the slot while the particle is created. A further claim by the paste
	// would raise the count past 2 and leave a slot without a particle.
	EXPECT_EQ(sim->fighterCount, 2);
	EXPECT_EQ(At(*sim, 41, 41)->tmp, 0);
	EXPECT_EQ(At(*sim, 43, 41)->tmp, 1);
	EXPECT_FALSE(sim->fighters[2].spawned);
}

TEST_F(PasteSaveTest, ADroppedFighterLeavesTheOthersSlotsAlone)
{
	AllocatorScope allocator;
	catalog.elements[PT_FIGH].ChangeType = FighterChangeType;
	// Every slot is taken although the count says otherwise: no slot can be had.
	for (auto &figure : sim->fighters)
	{
		figure.spawned = 1;
	}
	sim->fighterCount = MAX_FIGHTERS - 1;
	auto fighter = MakeParticle(PT_FIGH, 1, 1);
	// Slot 5 belongs to another fighter. If the dropped particle carried this number when it was
	// removed, FighterChangeType would free that slot and lower the count.
	fighter.tmp = 5;
	sim->PasteSave(*SaveOf({ 1, 1 }, { fighter }), false, { 10, 10 });
	EXPECT_EQ(CountType(*sim, PT_FIGH), 0);
	EXPECT_TRUE(sim->fighters[5].spawned);
	EXPECT_EQ(sim->fighterCount, MAX_FIGHTERS - 1);
}

// With the fighter's own callbacks: a full table keeps the hundred and drops the rest,
// each pasted fighter in a slot of its own.
TEST_F(PasteSaveTest, PastingMoreFightersThanTheTableHoldsKeepsAHundred)
{
	ASSERT_NE(Element_FIGH_Allocate, nullptr);
	auto save = std::make_unique<GameSave>(Vec2<int>{ 26, 1 });
	save->version = currentVersion;
	// One fighter more than there are slots, each in a column of its own: 26 blocks give 104
	// columns for the 101. The last one's saved tmp lies outside the table.
	for (int k = 0; k < MAX_FIGHTERS + 1; k++)
	{
		auto fighter = MakeParticle(PT_FIGH, float(k), 1);
		fighter.tmp = k;
		Add(*save, fighter);
	}
	sim->PasteSave(*save, false, { 2, 10 });
	EXPECT_EQ(CountType(*sim, PT_FIGH), MAX_FIGHTERS);
	EXPECT_EQ(sim->elementCount[PT_FIGH], MAX_FIGHTERS);
	EXPECT_EQ(sim->fighterCount, MAX_FIGHTERS);
	std::set<int> slots;
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		if (sim->parts[i].type == PT_FIGH)
		{
			slots.insert(sim->parts[i].tmp);
		}
	}
	// A set drops duplicates, so this size means that no two fighters share a slot. With the ends
	// at 0 and MAX_FIGHTERS - 1, the whole table is in use.
	EXPECT_EQ(slots.size(), std::size_t(MAX_FIGHTERS));
	EXPECT_EQ(*slots.begin(), 0);
	EXPECT_EQ(*slots.rbegin(), MAX_FIGHTERS - 1);
}

TEST_F(PasteSaveTest, PressureAveragesNeedThePressure)
{
	auto glass = MakeParticle(PT_GLAS, 1, 1);
	glass.tmp3 = 50;
	auto quartz = MakeParticle(PT_QRTZ, 2, 1);
	quartz.tmp3 = 60;
	auto dust = MakeParticle(PT_DUST, 3, 1);
	dust.tmp3 = 70;
	auto save = SaveOf({ 1, 1 }, { glass, quartz, dust });
	// One save serves both rounds. Since the round without pressure comes first, the 50 and 60 of
	// the second also show that the values were cleared in the world and not in the save.
	for (bool includePressure : { false, true })
	{
		sim->ClearAll();
		sim->PasteSave(*save, includePressure, { 10, 10 });
		EXPECT_EQ(At(*sim, 41, 41)->tmp3, includePressure ? 50 : 0);
		EXPECT_EQ(At(*sim, 42, 41)->tmp3, includePressure ? 60 : 0);
		EXPECT_EQ(At(*sim, 43, 41)->tmp3, 70);
	}
}

TEST_F(PasteSaveTest, SignsStopAtTheLimit)
{
	for (int k = 0; k < 10; k++)
	{
		sim->signs.emplace_back(String("old"), 100, 100 + k, 0);
	}
	auto save = SaveOf({ 10, 10 }, {});
	for (int k = 0; k < 20; k++)
	{
		save->signs.emplace_back(String("new ") + StringFromNumber(k), 1, k, 0);
	}
	// The ten old signs stay and the new ones follow in save order, so index 10 + k holds "new k"
	// until MAX_SIGNS is reached.
	sim->PasteSave(*save, false, { 0, 0 });
	ASSERT_EQ(sim->signs.size(), size_t(MAX_SIGNS));
	EXPECT_EQ(sim->signs[10].text, String("new 0"));
	EXPECT_EQ(sim->signs[15].text, String("new 5"));
}

TEST_F(PasteSaveTest, SoapLinksToParticlesThatWereNotPastedAreCut)
{
	// Slots 0 and 1 hold unrelated particles that a stale link would name.
	Place(PT_DUST, 300, 300);
	Place(PT_STNE, 301, 300);
	auto soap = [](float x, int ctype, int tmp, int tmp2) {
		auto part = MakeParticle(PT_SOAP, x, 1);
		part.ctype = ctype;
		part.tmp = tmp;
		part.tmp2 = tmp2;
		return part;
	};
	auto save = SaveOf({ 4, 1 }, {
		// Linked forward to position 1, which lies outside the world after the offset,
		// and back to a position the save does not have.
		soap(1, 6, 1, 500),
		soap(-20, 4, 0, 0),
		// A pair that comes along whole.
		soap(5, 2, 3, 0),
		soap(6, 4, 0, 2),
	});
	// Slots 0 and 1 are taken and the soap at -20 is dropped, so save positions differ from slots.
	// The first soap's tmp of 1, copied as it stands, would name the stone in slot 1.
	sim->PasteSave(*save, false, { 0, 0 });
	ASSERT_EQ(CountType(*sim, PT_SOAP), 3);
	const Particle *cut = At(*sim, 1, 1);
	ASSERT_NE(cut, nullptr);
	EXPECT_EQ(cut->ctype, 0);
	EXPECT_EQ(cut->tmp, 0);
	EXPECT_EQ(cut->tmp2, 0);
	const Particle *front = At(*sim, 5, 1);
	const Particle *back = At(*sim, 6, 1);
	ASSERT_TRUE(front && back);
	EXPECT_EQ(front->ctype, 2);
	EXPECT_EQ(&sim->parts[front->tmp], back);
	EXPECT_EQ(back->ctype, 4);
	EXPECT_EQ(&sim->parts[back->tmp2], front);
}

TEST_F(PasteSaveTest, AirMapsComeOnlyWithIncludePressureAndTheirFlags)
{
	auto save = SaveOf({ 2, 2 }, { MakeParticle(PT_TTAN, 1, 1) });
	save->pressure(1, 1) = 3.0f;
	save->velocityX(1, 1) = 1.0f;
	save->ambientHeat(1, 1) = 500.0f;
	save->blockAir(0, 1) = 1;
	save->hasPressure = true;
	save->hasAmbientHeat = true;

	// The save's flags offer its air, but the false argument keeps it out. Block [0][0] lies
	// outside the paste and gives the untouched heat to compare with.
	sim->PasteSave(*save, false, { 10, 10 });
	EXPECT_EQ(sim->pressure[11][11], 0.0f);
	EXPECT_EQ(sim->ambientHeat[11][11], sim->ambientHeat[0][0]);
	// Without block maps in the save the particles give them.
	EXPECT_EQ(sim->airField->airBlockMap[10][10], 1);

	sim->ClearAll();
	sim->PasteSave(*save, true, { 10, 10 });
	EXPECT_EQ(sim->pressure[11][11], 3.0f);
	EXPECT_EQ(sim->velocityX[11][11], 1.0f);
	EXPECT_EQ(sim->ambientHeat[11][11], 500.0f);
	// Blocks of the save without saved air take its zeroes too.
	EXPECT_EQ(sim->ambientHeat[10][10], 0.0f);

	sim->ClearAll();
	save->hasPressure = false;
	save->hasAmbientHeat = false;
	save->hasBlockAirMaps = true;
	sim->PasteSave(*save, true, { 10, 10 });
	EXPECT_EQ(sim->pressure[11][11], 0.0f);
	EXPECT_EQ(sim->ambientHeat[11][11], sim->ambientHeat[0][0]);
	// The saved block map now decides: the block marked in it is set, and the one under the TTAN,
	// set from the particle in the first paste, stays 0.
	EXPECT_EQ(sim->airField->airBlockMap[11][10], 1);
	EXPECT_EQ(sim->airField->airBlockMap[10][10], 0);
}

TEST_F(PasteSaveTest, PipeTriggersWaitPerWorld)
{
	auto other = std::make_unique<Simulation>();
	// A save without particles is enough to raise the flag, and the second world, which received
	// no paste, must not see it.
	sim->PasteSave(*SaveOf({ 1, 1 }, {}), false, { 0, 0 });
	EXPECT_TRUE(sim->pipeTriggerPending);
	EXPECT_FALSE(other->pipeTriggerPending);
}
