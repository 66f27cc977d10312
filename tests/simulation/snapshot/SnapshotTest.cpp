/*
 * Checks that a Snapshot holds the whole state of a world, that restoring it gives that state
 * back, and that a SnapshotDelta turns either of two snapshots into the other. FillWorld and
 * ChangeWorld make the older and newer states, and ChangeWorld relies on particles and a sign that
 * FillWorld placed. ExpectSameSnapshot compares the bytes of the arrays, so floats count as equal
 * only when their bits agree. Other tests cover the hash, the memory that snapshots and deltas
 * take, and the refusal of a delta that does not fit.
 */
#include "simulation/SimulationTestSupport.h"
#include "common/ResidentPages.h"
#include "simulation/AirField.h"
#include "simulation/Snapshot.h"
#include "simulation/SnapshotDelta.h"
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
	class SnapshotTest : public WorldTest
	{
	protected:
		// Something in every part of the world that a snapshot covers.
		void FillWorld(Simulation &world)
		{
			for (int x = 20; x < 60; x++)
			{
				world.CreateParticle(-1, x, 50, PT_DUST, 0);
				world.CreateParticle(-1, x, 80, PT_WATR, 0);
			}
			world.CreateParticle(-1, 30, 30, PT_PHOT, 0);
			// Leaves an empty slot between used ones, so the snapshot has to carry holes as well
			// as particles.
			world.RemoveParticle(ID(world.pmap[50][25]));
			world.pressure[10][10] = 3.5f;
			world.velocityX[11][12] = -1.25f;
			world.velocityY[12][11] = 0.75f;
			world.ambientHeat[13][14] = 400.0f;
			world.wallMap[20][20] = WL_WALL;
			world.elecMap[21][21] = 7;
			world.airField->airBlockMap[22][22] = 1;
			world.airField->heatBlockMap[23][23] = 8;
			world.fanVelocityX[24][24] = 0.5f;
			world.fanVelocityY[24][24] = -0.5f;
			world.portalParticles[3][2][1].type = PT_DUST;
			world.portalParticles[3][2][1].temp = 300.0f;
			world.wireless[5][0] = 1;
			world.wireless[6][1] = 1;
			world.fighters[7].element = PT_SPRK;
			world.stickman1.legPoints[3] = 12.5f;
			world.stickman2.rocketBoots = true;
			world.gravityInput.mass[30][30] = 5.0f;
			world.gravityInput.mask[31][31] = 0;
			world.signs.emplace_back("hello", 100, 100, JUSTMODE_MIDDLE);
			world.frameCount = 1234;
			// Set after the particles are created, so the state is known whatever their creation
			// drew from the generator.
			world.rng.SetState({ 99, 100 });
		}

		// Changes to every part, so that a delta between the two states has work everywhere.
		void ChangeWorld(Simulation &world)
		{
			// Fifty new particles are more than the one hole left by FillWorld can take, so the
			// particle list grows and the delta gets particles that only the newer side has.
			for (int x = 100; x < 150; x++)
			{
				world.CreateParticle(-1, x, 200, PT_SAND, 0);
			}
			// Needs the water that FillWorld put at (30, 80); the next line needs its dust at (40,
			// 50).
			world.parts[ID(world.pmap[80][30])].temp = 500.0f;
			world.RemoveParticle(ID(world.pmap[50][40]));
			// Negative zero equals zero and NaN equals nothing, not even itself, so these two
			// cells fail any comparison made by value instead of by bits.
			world.pressure[10][10] = -0.0f;
			world.pressure[40][40] = std::numeric_limits<float>::quiet_NaN();
			world.velocityX[11][12] = 2.0f;
			world.wallMap[20][20] = 0;
			world.wallMap[60][60] = WL_FAN;
			world.elecMap[21][21] = 0;
			world.airField->airBlockMap[22][23] = 1;
			world.fanVelocityX[24][24] = 0.0f;
			world.portalParticles[3][2][1] = Particle{};
			world.wireless[6][1] = 0;
			world.fighters[7].frameCount = 9;
			world.stickman1.command = 4;
			world.gravityInput.mass[30][30] = -5.0f;
			world.signs[0].text = "changed";
			world.frameCount = 1300;
			world.rng.Next();
		}

		static void ExpectSameSnapshot(const Snapshot &a, const Snapshot &b)
		{
			// Sizes are compared first, so memcmp never reads past the shorter array.
			auto sameBytes = [](const auto &x, const auto &y) {
				return x.size() == y.size() && !std::memcmp(x.data(), y.data(), x.size() * sizeof(x[0]));
			};
			EXPECT_TRUE(sameBytes(a.pressure, b.pressure));
			EXPECT_TRUE(sameBytes(a.velocityX, b.velocityX));
			EXPECT_TRUE(sameBytes(a.velocityY, b.velocityY));
			EXPECT_TRUE(sameBytes(a.ambientHeat, b.ambientHeat));
			EXPECT_TRUE(sameBytes(a.particles, b.particles));
			EXPECT_TRUE(sameBytes(a.gravityForceX, b.gravityForceX));
			EXPECT_TRUE(sameBytes(a.gravityForceY, b.gravityForceY));
			EXPECT_TRUE(sameBytes(a.gravityMass, b.gravityMass));
			EXPECT_TRUE(sameBytes(a.gravityMask, b.gravityMask));
			EXPECT_TRUE(sameBytes(a.wallMap, b.wallMap));
			EXPECT_TRUE(sameBytes(a.elecMap, b.elecMap));
			EXPECT_TRUE(sameBytes(a.airBlockMap, b.airBlockMap));
			EXPECT_TRUE(sameBytes(a.heatBlockMap, b.heatBlockMap));
			EXPECT_TRUE(sameBytes(a.fanVelocityX, b.fanVelocityX));
			EXPECT_TRUE(sameBytes(a.fanVelocityY, b.fanVelocityY));
			EXPECT_TRUE(sameBytes(a.portalParticles, b.portalParticles));
			EXPECT_TRUE(sameBytes(a.wireless, b.wireless));
			EXPECT_TRUE(sameBytes(a.stickmen, b.stickmen));
			// Signs hold strings and cannot be compared as bytes. The size check is fatal because
			// the loop indexes both lists; it leaves only this helper, not the calling test.
			ASSERT_EQ(a.signs.size(), b.signs.size());
			for (std::size_t i = 0; i < a.signs.size(); i++)
			{
				EXPECT_EQ(a.signs[i].text, b.signs[i].text);
				EXPECT_EQ(a.signs[i].x, b.signs[i].x);
				EXPECT_EQ(a.signs[i].y, b.signs[i].y);
				EXPECT_EQ(a.signs[i].ju, b.signs[i].ju);
			}
			EXPECT_EQ(a.frameCount, b.frameCount);
			EXPECT_EQ(a.rngState, b.rngState);
			EXPECT_EQ(a.authors, b.authors);
			// Does not stand in for the checks above, as the hash leaves out signs and authors.
			EXPECT_EQ(a.Hash(), b.Hash());
		}

		// True when the delta records nothing at all. A new list or flag in SnapshotDelta has to
		// be added here, or its changes go unnoticed by the tests that expect an empty delta.
		static bool NoChanges(const SnapshotDelta &delta)
		{
			bool empty = true;
			for (const WordHunks *list : { &delta.pressure, &delta.velocityX, &delta.velocityY, &delta.ambientHeat, &delta.particlesCommon,
					 &delta.gravityMass, &delta.gravityMask, &delta.gravityForceX, &delta.gravityForceY, &delta.fanVelocityX,
					 &delta.fanVelocityY, &delta.portalParticles, &delta.wireless, &delta.stickmen })
			{
				empty = empty && list->Empty() && list->pairs.empty();
			}
			for (const ByteHunks *list : { &delta.wallMap, &delta.elecMap, &delta.airBlockMap, &delta.heatBlockMap })
			{
				empty = empty && list->Empty();
			}
			return empty && delta.olderOnlyParticles.empty() && delta.newerOnlyParticles.empty() && !delta.signsChanged &&
				!delta.frameCountChanged && !delta.rngStateChanged && !delta.authorsChanged;
		}
	};
}

TEST_F(SnapshotTest, HashIsFnv1aOverTheMembersInOrder)
{
	// An empty snapshot hashes only the frame count and the generator state.
	Snapshot empty;
	// The fixed values pin down the hash itself: another order of members or another way of mixing
	// them in fails here, even if all snapshots still agree with each other.
	EXPECT_EQ(empty.Hash(), 0xE2BA14A5U);
	empty.frameCount = 1;
	empty.rngState = { 2, 3 };
	EXPECT_EQ(empty.Hash(), 0x414CD0A5U);
	// The same value is expected again, because neither authors nor signs go into the hash.
	empty.authors["username"] = "someone";
	empty.signs.emplace_back("not hashed", 1, 2, JUSTMODE_LEFT);
	EXPECT_EQ(empty.Hash(), 0x414CD0A5U);
}

TEST_F(SnapshotTest, HashIgnoresSignsAndSeesParticles)
{
	FillWorld(*sim);
	std::uint32_t first = sim->CreateSnapshot()->Hash();
	// A second snapshot of the same world must hash the same, so taking one may not disturb the
	// world, the generator included.
	EXPECT_EQ(sim->CreateSnapshot()->Hash(), first);
	sim->signs.emplace_back("another", 200, 200, JUSTMODE_LEFT);
	EXPECT_EQ(sim->CreateSnapshot()->Hash(), first);
	ASSERT_GE(sim->CreateParticle(-1, 300, 300, PT_DUST, 0), 0);
	EXPECT_NE(sim->CreateSnapshot()->Hash(), first);
}

TEST_F(SnapshotTest, SnapshotCopiesTheWholeWorld)
{
	FillWorld(*sim);
	auto snapshot = sim->CreateSnapshot();
	// Every slot up to the last active one is copied, holes included, so the size is not the
	// particle count.
	EXPECT_EQ(snapshot->particles.size(), std::size_t(sim->lastActiveIndex + 1));
	EXPECT_EQ(snapshot->pressure.size(), std::size_t(NCELL));
	EXPECT_EQ(snapshot->wallMap.size(), std::size_t(NCELL));
	EXPECT_EQ(snapshot->portalParticles.size(), std::size_t(CHANNELS * PORTAL_DIRECTIONS * PORTAL_CAPACITY));
	EXPECT_EQ(snapshot->wireless.size(), std::size_t(CHANNELS * 2));
	ASSERT_EQ(snapshot->stickmen.size(), std::size_t(MAX_FIGHTERS + 2));
	EXPECT_EQ(snapshot->stickmen[7].element, PT_SPRK);
	// The fighters come first, then stickman2, then stickman1: FillWorld gave the rocket boots to
	// stickman2 and the leg point to stickman1.
	EXPECT_TRUE(snapshot->stickmen[MAX_FIGHTERS].rocketBoots);
	EXPECT_EQ(snapshot->stickmen[MAX_FIGHTERS + 1].legPoints[3], 12.5f);
	// Block maps are flattened row by row, so block (x, y) is at y * XCELLS + x.
	EXPECT_EQ(snapshot->pressure[10 * XCELLS + 10], 3.5f);
	EXPECT_EQ(snapshot->heatBlockMap[23 * XCELLS + 23], 8);
	EXPECT_EQ(snapshot->gravityMask[31 * XCELLS + 31], 0U);
	EXPECT_EQ(snapshot->frameCount, 1234U);
	EXPECT_EQ(snapshot->rngState, (RNG::State{ 99, 100 }));
	EXPECT_TRUE(snapshot->authors.isNull());
	ASSERT_EQ(snapshot->signs.size(), 1U);
}

// Most worlds have empty portals: the 3.6 MB table of a snapshot and of its copy (the undo
// history's current state) then takes no memory, and reads as the world's did.
TEST_F(SnapshotTest, EmptyPortalEntriesTakeNoMemory)
{
	sim->portalParticles[60][3][70].type = PT_DUST;
	auto snapshot = sim->CreateSnapshot();
	std::size_t bytes = snapshot->portalParticles.size() * sizeof(Particle);
	// The one used entry is smaller than a page but may lie across a page border, hence two pages.
	// Writing zeros into the other entries would make their pages resident.
	EXPECT_LE(ResidentPages(snapshot->portalParticles.data(), bytes), 2U);
	Snapshot copy = *snapshot;
	EXPECT_LE(ResidentPages(copy.portalParticles.data(), bytes), 2U);

	// The flat index of [60][3][70]: channel first, then direction, then place in the channel's
	// list. The entry just before it must read as empty.
	std::size_t dust = (std::size_t(60) * PORTAL_DIRECTIONS + 3) * PORTAL_CAPACITY + 70;
	EXPECT_EQ(copy.portalParticles[dust].type, PT_DUST);
	EXPECT_EQ(copy.portalParticles[dust - 1].type, 0);
	EXPECT_EQ(copy.Hash(), snapshot->Hash());
}

TEST_F(SnapshotTest, StickmanFillerBytesAreZeroSoTheHashIsStable)
{
	// Two worlds whose stick figures agree field by field but not in their filler bytes.
	auto other = std::make_unique<Simulation>();
	// The hash covers the generator state, so both worlds need the same one for their hashes to be
	// comparable.
	other->rng.SetState(sim->rng.GetState());
	for (Simulation *world : { sim.get(), other.get() })
	{
		// Fills the whole object, padding included, with different bytes in each world. The
		// assignments below then make the fields equal and leave only the filler different. A
		// field added to Stickman must be assigned there too, or the two worlds really differ.
		std::memset(static_cast<void *>(&world->fighters[4]), world == sim.get() ? 0xAB : 0x00, sizeof(Stickman));
		std::memset(static_cast<void *>(&world->stickman1), world == sim.get() ? 0x5A : 0x00, sizeof(Stickman));
		for (Stickman *figure : { &world->fighters[4], &world->stickman1 })
		{
			figure->command = 1;
			figure->previousCommand = 2;
			figure->element = PT_DUST;
			std::fill(std::begin(figure->legPoints), std::end(figure->legPoints), 1.0f);
			std::fill(std::begin(figure->legAccelerations), std::end(figure->legAccelerations), 0.0f);
			figure->spawned = 1;
			figure->frameCount = 3;
			figure->rocketBoots = false;
			figure->fan = true;
			figure->spawnPoint = -1;
		}
	}
	auto first = sim->CreateSnapshot();
	auto second = other->CreateSnapshot();
	EXPECT_EQ(first->Hash(), second->Hash());
	EXPECT_EQ(std::memcmp(first->stickmen.data(), second->stickmen.data(), first->stickmen.size() * sizeof(Stickman)), 0);
	// A delta compares the stick figures as raw words, so stray filler bytes would also show up as
	// changes.
	EXPECT_TRUE(NoChanges(*SnapshotDelta::FromSnapshots(*first, *second)));
}

TEST_F(SnapshotTest, RestoreGivesBackTheExactWorld)
{
	FillWorld(*sim);
	auto before = sim->CreateSnapshot();
	int parts = sim->partCount;
	ChangeWorld(*sim);
	// Without a real difference the restore below would pass by doing nothing.
	ASSERT_NE(sim->CreateSnapshot()->Hash(), before->Hash());

	sim->RestoreSnapshot(*before);
	auto after = sim->CreateSnapshot();
	ExpectSameSnapshot(*before, *after);
	EXPECT_EQ(sim->partCount, parts);
	EXPECT_EQ(sim->frameCount, 1234U);
	EXPECT_EQ(sim->rng.GetState(), (RNG::State{ 99, 100 }));
	EXPECT_EQ(sim->signs[0].text, String("hello"));
	EXPECT_EQ(sim->stickman2.rocketBoots, true);
	// FillWorld left the command at zero and ChangeWorld made it 4.
	EXPECT_EQ(sim->stickman1.command, 0);
	EXPECT_EQ(sim->wireless[6][1], 1);
	// The maps are rebuilt from the particles.
	EXPECT_EQ(TYP(sim->pmap[80][30]), PT_WATR);
	EXPECT_EQ(TYP(sim->photons[30][30]), PT_PHOT);
	// The sand that ChangeWorld added at (120, 200) must be gone from the map too.
	EXPECT_EQ(sim->pmap[200][120], 0);
}

TEST_F(SnapshotTest, RestoreRebuildsTheFreeListFromAllSlots)
{
	for (int x = 10; x < 15; x++)
	{
		sim->CreateParticle(-1, x, 10, PT_DUST, 0);
	}
	// Slots 0 to 4 are in use; emptying slot 2 leaves four particles, with 4 still the last active
	// index.
	sim->RemoveParticle(2);
	auto snapshot = sim->CreateSnapshot();
	// These 390 grains fill the hole and run far past slot 4, so the restore must also empty slots
	// that the snapshot does not contain.
	for (int x = 10; x < 400; x++)
	{
		sim->CreateParticle(-1, x, 100, PT_SAND, 0);
	}
	sim->RestoreSnapshot(*snapshot);
	EXPECT_EQ(sim->partCount, 4);
	EXPECT_EQ(sim->lastActiveIndex, 4);
	EXPECT_EQ(sim->elementCount[PT_SAND], 0);
	// After a restore the world must be marked for a stacking check.
	EXPECT_TRUE(sim->forceStackingCheck);
	// The first free slot is the hole left in the snapshot, then the slots after it.
	EXPECT_EQ(sim->CreateParticle(-1, 50, 50, PT_DUST, 0), 2);
	EXPECT_EQ(sim->CreateParticle(-1, 51, 50, PT_DUST, 0), 5);
}

// An empty delta must still produce full snapshots in both directions, not empty ones.
TEST_F(SnapshotTest, IdenticalSnapshotsGiveAnEmptyDelta)
{
	FillWorld(*sim);
	auto snapshot = sim->CreateSnapshot();
	auto delta = SnapshotDelta::FromSnapshots(*snapshot, *snapshot);
	EXPECT_TRUE(NoChanges(*delta));
	ExpectSameSnapshot(*delta->Forward(*snapshot), *snapshot);
	ExpectSameSnapshot(*delta->Restore(*snapshot), *snapshot);
}

TEST_F(SnapshotTest, DeltaForwardAndBackGiveBothSnapshotsExactly)
{
	FillWorld(*sim);
	auto older = sim->CreateSnapshot();
	// A snapshot taken here has no authors, so both sides get theirs by hand to make the delta
	// carry a change.
	older->authors["username"] = "first";
	ChangeWorld(*sim);
	auto newer = sim->CreateSnapshot();
	newer->authors["username"] = "second";

	auto delta = SnapshotDelta::FromSnapshots(*older, *newer);
	EXPECT_TRUE(delta->signsChanged);
	EXPECT_TRUE(delta->frameCountChanged);
	EXPECT_TRUE(delta->rngStateChanged);
	EXPECT_TRUE(delta->authorsChanged);
	EXPECT_FALSE(delta->particlesCommon.Empty());
	EXPECT_FALSE(delta->portalParticles.Empty());
	EXPECT_FALSE(delta->stickmen.Empty());
	EXPECT_FALSE(delta->wallMap.Empty());

	// Forward expects the older snapshot and Restore the newer one; the delta holds only the
	// differences and needs the matching side as its base.
	auto forward = delta->Forward(*older);
	auto back = delta->Restore(*newer);
	ExpectSameSnapshot(*forward, *newer);
	ExpectSameSnapshot(*back, *older);
	// The in-place calls change the snapshot they are given. Going forward and back on the same
	// object shows that nothing is left over from the first turn.
	Snapshot turned = *older;
	delta->ForwardInPlace(turned);
	ExpectSameSnapshot(turned, *newer);
	delta->RestoreInPlace(turned);
	ExpectSameSnapshot(turned, *older);

	// Into the world and out again: the world's own hash each time.
	sim->RestoreSnapshot(*back);
	EXPECT_EQ(sim->CreateSnapshot()->Hash(), older->Hash());
	sim->RestoreSnapshot(*forward);
	EXPECT_EQ(sim->CreateSnapshot()->Hash(), newer->Hash());

	// The force maps only hold values while Newtonian gravity runs.
	Snapshot withForces = *newer;
	// The values are written into a copied snapshot, which tests the force lists of the delta
	// without running gravity.
	withForces.gravityForceX[7] = 0.5f;
	withForces.gravityForceY[8] = -0.5f;
	auto forces = SnapshotDelta::FromSnapshots(*newer, withForces);
	EXPECT_EQ(forces->gravityForceX.hunks.size(), 1U);
	ExpectSameSnapshot(*forces->Forward(*newer), withForces);
	ExpectSameSnapshot(*forces->Restore(withForces), *newer);
}

TEST_F(SnapshotTest, DeltaKeepsTheParticlesOnlyOneSideHas)
{
	for (int x = 10; x < 20; x++)
	{
		sim->CreateParticle(-1, x, 10, PT_DUST, 0);
	}
	auto older = sim->CreateSnapshot();
	for (int x = 10; x < 20; x++)
	{
		sim->CreateParticle(-1, x, 20, PT_SAND, 0);
	}
	auto newer = sim->CreateSnapshot();
	ASSERT_EQ(newer->particles.size(), older->particles.size() + 10);

	// Slots that both sides have are compared pair by pair; the ten beyond the shorter list are
	// stored whole on the side that owns them. Swapping the arguments moves them from
	// newerOnlyParticles to olderOnlyParticles.
	auto grown = SnapshotDelta::FromSnapshots(*older, *newer);
	EXPECT_EQ(grown->newerOnlyParticles.size(), 10U);
	EXPECT_TRUE(grown->olderOnlyParticles.empty());
	EXPECT_EQ(grown->Restore(*newer)->particles.size(), older->particles.size());
	ExpectSameSnapshot(*grown->Forward(*older), *newer);

	auto shrunk = SnapshotDelta::FromSnapshots(*newer, *older);
	EXPECT_EQ(shrunk->olderOnlyParticles.size(), 10U);
	EXPECT_TRUE(shrunk->newerOnlyParticles.empty());
	ExpectSameSnapshot(*shrunk->Forward(*newer), *older);
	ExpectSameSnapshot(*shrunk->Restore(*older), *newer);

	// Turned in place, a list that grows takes exactly the room of the longer side.
	Snapshot turned = *older;
	// The capacity check below means something only if the copy starts without spare room.
	ASSERT_EQ(turned.particles.capacity(), turned.particles.size());
	grown->ForwardInPlace(turned);
	ExpectSameSnapshot(turned, *newer);
	// Ordinary vector growth may reserve more than it needs, which this exact comparison would
	// catch.
	EXPECT_EQ(turned.particles.capacity(), newer->particles.size());
	grown->RestoreInPlace(turned);
	ExpectSameSnapshot(turned, *older);
}

TEST_F(SnapshotTest, HunksCoverRunsOfChangedElements)
{
	auto older = sim->CreateSnapshot();
	sim->wallMap[0][5] = WL_WALL;
	sim->wallMap[0][6] = WL_WALL;
	sim->wallMap[0][7] = WL_FAN;
	sim->wallMap[3][0] = WL_WALL;
	auto newer = sim->CreateSnapshot();
	auto delta = SnapshotDelta::FromSnapshots(*older, *newer);
	// Three neighbouring cells make one hunk, though their new values differ, and the unchanged
	// cells up to row 3 separate the second. Offsets count elements from the start of the flat
	// map.
	ASSERT_EQ(delta->wallMap.hunks.size(), 2U);
	EXPECT_EQ(delta->wallMap.hunks[0].offset, 5U);
	EXPECT_EQ(delta->wallMap.hunks[0].count, 3U);
	EXPECT_EQ(delta->wallMap.hunks[1].offset, std::uint32_t(3 * XCELLS));
	EXPECT_EQ(delta->wallMap.hunks[1].count, 1U);
	ASSERT_EQ(delta->wallMap.pairs.size(), 4U);
	// The pairs of all hunks stand in one list, in hunk order: 0 to 2 belong to the first hunk and
	// 3 to the second. Pair 2 is therefore cell (7, 0), which went from empty to WL_FAN.
	EXPECT_EQ(delta->wallMap.pairs[2].older, 0);
	EXPECT_EQ(delta->wallMap.pairs[2].newer, WL_FAN);
}

// A delta stays in the undo history for many steps: its lists hold what they cover and no
// growth room.
TEST_F(SnapshotTest, DeltaListsHoldNoSpareRoom)
{
	FillWorld(*sim);
	auto older = sim->CreateSnapshot();
	ChangeWorld(*sim);
	for (int x = 0; x < 5; x++)
	{
		// Columns 0, 4, 8, 12 and 16 do not touch, so each becomes its own hunk. With the two
		// walls of ChangeWorld that makes seven, a size at which a list that doubles its room
		// would have space for eight.
		sim->wallMap[2][4 * x] = WL_WALL;
	}
	auto newer = sim->CreateSnapshot();
	auto delta = SnapshotDelta::FromSnapshots(*older, *newer);
	ASSERT_GE(delta->wallMap.hunks.size(), 5U);

	// Generic over the list type, since byte maps and word maps use different hunk types.
	auto expectTight = [](const char *name, const auto &list) {
		EXPECT_EQ(list.hunks.capacity(), list.hunks.size()) << name;
		EXPECT_EQ(list.pairs.capacity(), list.pairs.size()) << name;
	};
	expectTight("pressure", delta->pressure);
	expectTight("velocityX", delta->velocityX);
	expectTight("particlesCommon", delta->particlesCommon);
	expectTight("gravityMass", delta->gravityMass);
	expectTight("wallMap", delta->wallMap);
	expectTight("elecMap", delta->elecMap);
	expectTight("airBlockMap", delta->airBlockMap);
	expectTight("fanVelocityX", delta->fanVelocityX);
	expectTight("portalParticles", delta->portalParticles);
	expectTight("wireless", delta->wireless);
	expectTight("stickmen", delta->stickmen);
}

// Signs are not split into hunks: one changed text puts both complete lists into the delta, the
// unchanged first sign included.
TEST_F(SnapshotTest, SignChangeStoresBothListsWhole)
{
	sim->signs.emplace_back("one", 10, 10, JUSTMODE_LEFT);
	sim->signs.emplace_back("two", 20, 20, JUSTMODE_LEFT);
	auto older = sim->CreateSnapshot();
	sim->signs[1].text = "three";
	auto newer = sim->CreateSnapshot();
	auto delta = SnapshotDelta::FromSnapshots(*older, *newer);
	ASSERT_TRUE(delta->signsChanged);
	ASSERT_EQ(delta->olderSigns.size(), 2U);
	ASSERT_EQ(delta->newerSigns.size(), 2U);
	EXPECT_EQ(delta->olderSigns[1].text, String("two"));
	EXPECT_EQ(delta->newerSigns[1].text, String("three"));
	// No frame ran between the two snapshots, so nothing but the signs may be marked as changed.
	EXPECT_FALSE(delta->frameCountChanged);
	EXPECT_TRUE(delta->particlesCommon.Empty());
}

// A float that becomes -0 or NaN, or leaves them, has other bits: a delta that dropped
// such a change would rebuild a snapshot with another hash.
TEST_F(SnapshotTest, FloatChangesAreComparedByTheirBits)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	struct Case
	{
		float before;
		float after;
		bool changed;
	};
	// The pair of NaNs counts as unchanged because both sides hold the same bits, although a
	// comparison with == would call them different.
	const Case cases[] = {
		{ 0.0f, -0.0f, true },
		{ -0.0f, 0.0f, true },
		{ 1.0f, nan, true },
		{ nan, 1.0f, true },
		{ nan, nan, false },
		{ 2.5f, 2.5f, false },
	};
	for (const Case &c : cases)
	{
		sim->pressure[5][5] = c.before;
		auto older = sim->CreateSnapshot();
		sim->pressure[5][5] = c.after;
		auto newer = sim->CreateSnapshot();
		auto delta = SnapshotDelta::FromSnapshots(*older, *newer);
		// Only one cell is touched, so a change gives exactly one hunk.
		EXPECT_EQ(delta->pressure.hunks.size(), c.changed ? 1U : 0U) << c.before << " to " << c.after;
		EXPECT_EQ(delta->Forward(*older)->Hash(), newer->Hash()) << c.before << " to " << c.after;
		EXPECT_EQ(delta->Restore(*newer)->Hash(), older->Hash()) << c.before << " to " << c.after;
		float rebuilt = delta->Forward(*older)->pressure[5 * XCELLS + 5];
		// Sign and NaN are tested apart, because == cannot tell 0 from -0 and is false for two
		// NaNs.
		EXPECT_EQ(std::signbit(rebuilt), std::signbit(c.after));
		EXPECT_EQ(std::isnan(rebuilt), std::isnan(c.after));
	}
}

TEST_F(SnapshotTest, DeltaOfAnotherShapeIsRefused)
{
	FillWorld(*sim);
	auto older = sim->CreateSnapshot();
	ChangeWorld(*sim);
	auto newer = sim->CreateSnapshot();
	auto delta = SnapshotDelta::FromSnapshots(*older, *newer);
	// An empty snapshot has none of the elements that the hunks refer to.
	EXPECT_THROW(delta->Forward(Snapshot()), std::out_of_range);

	// The particles are too few for the delta's common part: nothing is turned, not even the
	// maps that would fit.
	Snapshot cut = *older;
	cut.particles.resize(1);
	// Copied before the failing call, to compare with afterwards.
	Snapshot untouched = cut;
	// Makes sure the delta has pressure changes that would fit the cut snapshot. Otherwise an
	// unchanged pressure map would not prove that all sizes are checked before the first list is
	// turned.
	ASSERT_NE(std::memcmp(older->pressure.data(), newer->pressure.data(), older->pressure.size() * sizeof(float)), 0);
	EXPECT_THROW(delta->ForwardInPlace(cut), std::out_of_range);
	ExpectSameSnapshot(cut, untouched);
}
