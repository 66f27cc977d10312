/*
 * Follows particles from creation through conversion to removal and checks that the slots, the
 * free list, the two cell maps and the element counts stay in step. The first argument of
 * CreateParticle picks the way in: -1 needs a cell the type may enter, -2 is the brush, -3 puts
 * the particle there even if the cell is taken, and a slot number converts that particle in place.
 * Maps are indexed row first, and an entry packs slot and type. Later tests cover sparks, ctype
 * drawing, clearing, the border and the random colour of powders.
 */
#include "SimulationTestSupport.h"
#include "simulation/AirField.h"

namespace
{
	// Counts the slots reachable from the free-list head; fails on a live slot or a loop.
	int WalkFreeList(const Simulation &sim)
	{
		int count = 0;
		// A free slot has type 0 and keeps the number of the next free slot in life; -1 ends the
		// chain.
		for (int i = sim.freeListHead; i != -1; i = sim.parts[i].life)
		{
			// The range tests come first because parts[i] may be read only for a valid i. The
			// count goes up last, so a chain that runs in a circle passes MAX_PARTS and stops the
			// walk.
			if (i < 0 || i >= MAX_PARTS || sim.parts[i].type || ++count > MAX_PARTS)
			{
				ADD_FAILURE() << "free list broken at slot " << i;
				break;
			}
		}
		return count;
	}

	using LifecycleTest = WorldTest;
}

TEST_F(LifecycleTest, NewWorldIsEmptyWithSettingsAtZero)
{
	EXPECT_EQ(sim->partCount, 0);
	EXPECT_EQ(sim->freeListHead, 0);
	// An empty world has 0 here, not -1, so a loop up to and including this index still looks at
	// slot 0.
	EXPECT_EQ(sim->lastActiveIndex, 0);
	EXPECT_EQ(sim->edgeMode, EDGE_VOID);
	EXPECT_EQ(sim->golSpeedRatio, 1);
	EXPECT_TRUE(sim->elementRecountPending);
	EXPECT_EQ(sim->stickman1.spawnPoint, -1);
	EXPECT_EQ(sim->stickman2.spawnPoint, -1);
	EXPECT_FLOAT_EQ(sim->ambientHeat[40][70], 295.15f);
	EXPECT_EQ(sim->gravityInput.mask[50][50], 0xFFFFFFFFU);
	// Each slot has to be on the list, not just the first few.
	EXPECT_EQ(WalkFreeList(*sim), MAX_PARTS);
}

TEST_F(LifecycleTest, FirstParticlesAfterClearTakeSlotsInOrder)
{
	sim->CreateParticle(-3, 100, 100, PT_DUST, 0);
	sim->CreateParticle(-3, 101, 100, PT_DUST, 0);
	sim->ClearAll();
	// Slots 0 and 1 were in use before ClearAll, so getting them back in this order shows that the
	// list was rebuilt from the start.
	EXPECT_EQ(sim->CreateParticle(-1, 200, 200, PT_DUST, 0), 0);
	EXPECT_EQ(sim->CreateParticle(-1, 201, 200, PT_DUST, 0), 1);
	EXPECT_EQ(sim->partCount, 2);
}

TEST_F(LifecycleTest, CreationFailsOnceEverySlotIsInUse)
{
	for (int i = 0; i < MAX_PARTS; i++)
	{
		// Gives each particle a cell of its own, row by row: slot XRES lands at column 0 of row 1.
		// The slot equals i because a fresh list hands slots out in rising order.
		ASSERT_EQ(sim->CreateParticle(-3, i % XRES, i / XRES, PT_DUST, 0), i);
	}
	EXPECT_EQ(sim->freeListHead, -1);
	EXPECT_EQ(sim->CreateParticle(-3, 300, 200, PT_DUST, 0), -1);
	EXPECT_EQ(sim->partCount, MAX_PARTS);
	EXPECT_EQ(sim->elementCount[PT_DUST], MAX_PARTS);
	// With nothing free the rebuild has to leave the list empty and still find the last live slot.
	sim->RebuildFreeList(false);
	EXPECT_EQ(sim->freeListHead, -1);
	EXPECT_EQ(sim->lastActiveIndex, MAX_PARTS - 1);
}

TEST_F(LifecycleTest, RefusesBadArguments)
{
	// Each call breaks one rule: a column left of the field, the first row below it, type 0, the
	// first id past the table, an undefined id, and the first slot number past the array.
	EXPECT_EQ(sim->CreateParticle(-3, -1, 10, PT_DUST, 0), -1);
	EXPECT_EQ(sim->CreateParticle(-3, 10, YRES, PT_DUST, 0), -1);
	EXPECT_EQ(sim->CreateParticle(-3, 10, 10, 0, 0), -1);
	EXPECT_EQ(sim->CreateParticle(-3, 10, 10, PT_NUM, 0), -1);
	EXPECT_EQ(sim->CreateParticle(-3, 10, 10, 146, 0), -1);
	EXPECT_EQ(sim->CreateParticle(MAX_PARTS, 10, 10, PT_DUST, 0), -1);
	// Converting a free slot would corrupt the free list.
	EXPECT_EQ(sim->CreateParticle(5, 10, 10, PT_DUST, 0), -1);
	EXPECT_EQ(sim->partCount, 0);
	EXPECT_EQ(WalkFreeList(*sim), MAX_PARTS);
}

// Every defined type can be made in an empty cell; the one undefined id among them
// cannot. A spark needs a conductor unless it is forced, so it is forced here. The
// stickman made earlier placed its spawn point, and a second one is refused until the
// first is gone.
TEST_F(LifecycleTest, EveryDefinedTypeIsCreatedInAnEmptyCell)
{
	for (int t = 1; t <= PT_RSSS; t++)
	{
		// Lays the types out on a grid 20 cells apart across and 40 down, so none lands on
		// another. Type 30, for instance, gets x = 10 + 1 * 20 = 30 and y = 20 + 1 * 40 = 60.
		int x = 10 + (t % 29) * 20, y = 20 + (t / 29) * 40;
		if (t == PT_SPAWN)
		{
			int placed = sim->stickman1.spawnPoint;
			ASSERT_GE(placed, 0);
			EXPECT_EQ(sim->parts[placed].type, PT_SPAWN);
			EXPECT_EQ(sim->CreateParticle(-1, x, y, t, 0), -1);
			sim->RemoveParticle(placed);
		}
		// A spark that is not forced would find no conductor in the empty cell and be refused.
		int i = sim->CreateParticle(t == PT_SPRK ? -3 : -1, x, y, t, 0);
		if (t == 146)
		{
			EXPECT_EQ(i, -1);
			continue;
		}
		ASSERT_GE(i, 0) << "type " << t;
		EXPECT_EQ(sim->parts[i].type, t) << "type " << t;
		// Positions are floats; adding a half before cutting off the fraction gives the nearest
		// cell.
		EXPECT_EQ(int(sim->parts[i].x + 0.5f), x) << "type " << t;
	}
}

TEST_F(LifecycleTest, NewParticleStartsFromTheDefaultRecord)
{
	int i = sim->CreateParticle(-1, 50, 60, PT_WATR, 0);
	ASSERT_GE(i, 0);
	const Particle &part = sim->parts[i];
	EXPECT_EQ(part.type, PT_WATR);
	EXPECT_FLOAT_EQ(part.x, 50.0f);
	EXPECT_FLOAT_EQ(part.y, 60.0f);
	EXPECT_FLOAT_EQ(part.temp, catalog.elements[PT_WATR].DefaultProperties.temp);
	EXPECT_EQ(sim->pmap[60][50], PMAP(i, PT_WATR));
	EXPECT_EQ(sim->elementCount[PT_WATR], 1);
}

TEST_F(LifecycleTest, EnergyParticlesGoToPhotonsAndStickmenToNoMap)
{
	int photon = sim->CreateParticle(-1, 30, 30, PT_PHOT, 0);
	ASSERT_GE(photon, 0);
	// Energy particles have a map of their own, which lets them share a cell with matter.
	EXPECT_EQ(sim->photons[30][30], PMAP(photon, PT_PHOT));
	EXPECT_EQ(sim->pmap[30][30], 0);
	int figure = sim->CreateParticle(-3, 40, 40, PT_FIGH, 0);
	ASSERT_GE(figure, 0);
	EXPECT_EQ(sim->pmap[40][40], 0);
	EXPECT_EQ(sim->photons[40][40], 0);
	// Creation leaves the stickman out of both maps; the rebuild is what enters it in pmap.
	sim->RebuildFreeList(false);
	EXPECT_EQ(sim->pmap[40][40], PMAP(figure, PT_FIGH));
}

TEST_F(LifecycleTest, FreeCellOnlyCreationFollowsTheMovementTable)
{
	int water = sim->CreateParticle(-1, 100, 100, PT_WATR, 0);
	ASSERT_GE(water, 0);
	// Writes to the shared movement table, which TearDown computes afresh through InitCanMove.
	catalog.canMove[PT_SAND][PT_WATR] = CANMOVE_SWAP;
	EXPECT_EQ(sim->CreateParticle(-1, 100, 100, PT_SAND, 0), -1);
	catalog.canMove[PT_SAND][PT_WATR] = CANMOVE_ENTER;
	int sand = sim->CreateParticle(-1, 100, 100, PT_SAND, 0);
	ASSERT_GE(sand, 0);
	// The sand takes over the map entry. The water below it stays alive, hence two particles for
	// one cell.
	EXPECT_EQ(sim->pmap[100][100], PMAP(sand, PT_SAND));
	EXPECT_EQ(sim->partCount, 2);
}

TEST_F(LifecycleTest, FreeCellOnlyCreationRespectsWalls)
{
	// Walls are kept per block of 4 by 4 cells: cell 81 belongs to block 20 and cell 85 to block
	// 21.
	sim->wallMap[20][20] = WL_WALL;
	EXPECT_EQ(sim->CreateParticle(-1, 81, 81, PT_DUST, 0), -1);
	sim->wallMap[20][20] = WL_ALLOWPOWDER;
	EXPECT_GE(sim->CreateParticle(-1, 81, 81, PT_DUST, 0), 0);
	// The brush refuses what the wall blocks.
	sim->wallMap[21][21] = WL_ALLOWPOWDER;
	// This wall lets powders through, and water is none, so the brush has to refuse it.
	EXPECT_EQ(sim->CreateParticle(-2, 85, 85, PT_WATR, 0), -1);
}

TEST_F(LifecycleTest, ConversionInPlaceKeepsTheSlotAndMovesTheCounts)
{
	int i = sim->CreateParticle(-1, 70, 70, PT_SAND, 0);
	// Passing the slot number converts the sand where it is. The old map entry and count have to
	// go before the new ones stand, or the sand would linger in pmap as a ghost.
	ASSERT_EQ(sim->CreateParticle(i, 70, 70, PT_PHOT, 0), i);
	EXPECT_EQ(sim->elementCount[PT_SAND], 0);
	EXPECT_EQ(sim->elementCount[PT_PHOT], 1);
	EXPECT_EQ(sim->pmap[70][70], 0);
	EXPECT_EQ(sim->photons[70][70], PMAP(i, PT_PHOT));
	EXPECT_EQ(sim->partCount, 1);
}

TEST_F(LifecycleTest, RemovingTwiceChangesNothingTheSecondTime)
{
	int a = sim->CreateParticle(-1, 10, 10, PT_DUST, 0);
	sim->CreateParticle(-1, 11, 10, PT_DUST, 0);
	sim->RemoveParticle(a);
	int head = sim->freeListHead;
	int count = sim->partCount;
	// A second release of the same slot would enter it twice in the free list, and two later
	// particles could then be given one slot.
	sim->RemoveParticle(a);
	EXPECT_EQ(sim->freeListHead, head);
	EXPECT_EQ(sim->partCount, count);
	EXPECT_EQ(sim->elementCount[PT_DUST], 1);
	// Slot numbers outside the array are ignored.
	sim->RemoveParticle(-1);
	sim->RemoveParticle(MAX_PARTS);
	EXPECT_EQ(sim->partCount, count);
}

TEST_F(LifecycleTest, RemovalClearsOnlyEntriesThatNameTheSlot)
{
	int a = sim->CreateParticle(-1, 10, 10, PT_DUST, 0);
	// Forced into the same cell, b replaces a in the map while both stay alive.
	int b = sim->CreateParticle(-3, 10, 10, PT_DUST, 0);
	ASSERT_EQ(sim->pmap[10][10], PMAP(b, PT_DUST));
	// The entry names b by now, so removing a must leave it alone; otherwise b would live on
	// without being found in its cell.
	sim->RemoveParticle(a);
	EXPECT_EQ(sim->pmap[10][10], PMAP(b, PT_DUST));
	sim->RemoveParticle(b);
	EXPECT_EQ(sim->pmap[10][10], 0);
}

TEST_F(LifecycleTest, DeleteParticleAtPrefersTheEnergyParticle)
{
	int dust = sim->CreateParticle(-1, 10, 10, PT_DUST, 0);
	int photon = sim->CreateParticle(-3, 10, 10, PT_PHOT, 0);
	// Takes one particle per call: the photon goes first and the dust only on the second call.
	sim->DeleteParticleAt(10, 10);
	EXPECT_EQ(sim->parts[photon].type, 0);
	EXPECT_EQ(sim->parts[dust].type, PT_DUST);
	sim->DeleteParticleAt(10, 10);
	EXPECT_EQ(sim->parts[dust].type, 0);
	// A place outside the field is ignored.
	sim->DeleteParticleAt(-5, 10);
	EXPECT_EQ(sim->partCount, 0);
}

TEST_F(LifecycleTest, ChangeParticleTypeFollowsTheMapsAndCounts)
{
	int i = sim->CreateParticle(-1, 20, 20, PT_DUST, 0);
	// The result says whether the particle was removed, not whether the change worked, so a
	// successful change gives false.
	EXPECT_FALSE(sim->ChangeParticleType(i, 20, 20, PT_PHOT));
	EXPECT_EQ(sim->parts[i].type, PT_PHOT);
	EXPECT_EQ(sim->photons[20][20], PMAP(i, PT_PHOT));
	EXPECT_EQ(sim->pmap[20][20], 0);
	EXPECT_EQ(sim->elementCount[PT_DUST], 0);
	EXPECT_EQ(sim->elementCount[PT_PHOT], 1);
	EXPECT_FALSE(sim->ChangeParticleType(i, 20, 20, PT_SAND));
	EXPECT_EQ(sim->pmap[20][20], PMAP(i, PT_SAND));
	EXPECT_EQ(sim->photons[20][20], 0);
}

TEST_F(LifecycleTest, ChangeParticleTypeRemovesForNoneAndDisabledTypes)
{
	int a = sim->CreateParticle(-1, 20, 20, PT_DUST, 0);
	int b = sim->CreateParticle(-1, 21, 20, PT_DUST, 0);
	EXPECT_TRUE(sim->ChangeParticleType(a, 20, 20, 0));
	// An undefined id inside the table removes the particle and gives true, whereas 1000 further
	// down is refused and gives false.
	EXPECT_TRUE(sim->ChangeParticleType(b, 21, 20, 146));
	EXPECT_EQ(sim->partCount, 0);
	EXPECT_EQ(sim->elementCount[PT_DUST], 0);
	// Refusals leave everything as it was.
	int c = sim->CreateParticle(-1, 22, 20, PT_DUST, 0);
	EXPECT_FALSE(sim->ChangeParticleType(c, 22, 20, 1000));
	EXPECT_FALSE(sim->ChangeParticleType(c, XRES, 20, PT_SAND));
	// Slot a is empty by now. Giving it a type would make a live particle out of a slot that is
	// still on the free list.
	EXPECT_FALSE(sim->ChangeParticleType(a, 20, 20, PT_SAND));
	EXPECT_EQ(sim->parts[c].type, PT_DUST);
	EXPECT_EQ(sim->parts[a].type, 0);
}

namespace
{
	// Filled by RecordChangeType. The two types are those of the latest call only, so they have to
	// be checked before the next change.
	int changeTypeCalls;
	int lastFrom;
	int lastTo;

	void RecordChangeType(Simulation *, int, int, int, int from, int to)
	{
		changeTypeCalls++;
		lastFrom = from;
		lastTo = to;
	}

	// Stands in for an element that forbids its own creation.
	bool RefuseCreation(Simulation *, int, int, int, int)
	{
		return false;
	}
}

TEST_F(LifecycleTest, CallbacksSeeCreationAndRemoval)
{
	changeTypeCalls = 0;
	// Set before the creation so that the first call is seen. Type 0 marks the missing side: 0 to
	// PT_DUST on creation, PT_DUST to 0 on removal.
	catalog.elements[PT_DUST].ChangeType = &RecordChangeType;
	int i = sim->CreateParticle(-1, 30, 30, PT_DUST, 0);
	EXPECT_EQ(changeTypeCalls, 1);
	EXPECT_EQ(lastFrom, 0);
	EXPECT_EQ(lastTo, PT_DUST);
	sim->RemoveParticle(i);
	EXPECT_EQ(changeTypeCalls, 2);
	EXPECT_EQ(lastFrom, PT_DUST);
	EXPECT_EQ(lastTo, 0);

	catalog.elements[PT_SAND].CreateAllowed = &RefuseCreation;
	EXPECT_EQ(sim->CreateParticle(-1, 30, 30, PT_SAND, 0), -1);
	int j = sim->CreateParticle(-1, 30, 30, PT_STNE, 0);
	// A change of type asks CreateAllowed as well, so the refusal also holds for a particle that
	// exists already, and the stone stays stone.
	EXPECT_FALSE(sim->ChangeParticleType(j, 30, 30, PT_SAND));
	EXPECT_EQ(sim->parts[j].type, PT_STNE);
}

TEST_F(LifecycleTest, SparkOnMetalHeatsItBelowTheLimit)
{
	int cold = sim->CreateParticle(-1, 50, 50, PT_METL, 0);
	int hot = sim->CreateParticle(-1, 52, 50, PT_METL, 0);
	sim->parts[cold].temp = 400.0f;
	sim->parts[hot].temp = 670.0f;
	// Sparking makes no new particle: the metal in the cell becomes the spark, and its own slot
	// comes back as the result.
	EXPECT_EQ(sim->CreateParticle(-2, 50, 50, PT_SPRK, 0), cold);
	EXPECT_EQ(sim->CreateParticle(-2, 52, 50, PT_SPRK, 0), hot);
	EXPECT_EQ(sim->parts[cold].type, PT_SPRK);
	// The spark keeps the conductor's type in ctype.
	EXPECT_EQ(sim->parts[cold].ctype, PT_METL);
	EXPECT_EQ(sim->parts[cold].life, 4);
	// 400 gains 10 degrees, while the piece at 670 is already too hot to be heated further.
	EXPECT_FLOAT_EQ(sim->parts[cold].temp, 410.0f);
	EXPECT_FLOAT_EQ(sim->parts[hot].temp, 670.0f);
	EXPECT_EQ(sim->pmap[50][50], PMAP(cold, PT_SPRK));
	// The spark path changes no count.
	EXPECT_EQ(sim->elementCount[PT_METL], 2);
	EXPECT_EQ(sim->elementCount[PT_SPRK], 0);
	EXPECT_EQ(sim->partCount, 2);
	// A sparked particle (life 4) is not sparked again; an empty cell makes nothing.
	EXPECT_EQ(sim->CreateParticle(-2, 50, 50, PT_SPRK, 0), -1);
	EXPECT_EQ(sim->CreateParticle(-2, 60, 60, PT_SPRK, 0), -1);
	EXPECT_EQ(sim->CreateParticle(-1, 60, 60, PT_SPRK, 0), -1);
}

TEST_F(LifecycleTest, SparkInLegacyModeLeavesTheTemperature)
{
	// The same spark raised 400 to 410 in the test above; with this switch on it adds nothing.
	sim->legacyEnable = 1;
	int i = sim->CreateParticle(-1, 50, 50, PT_METL, 0);
	sim->parts[i].temp = 400.0f;
	sim->CreateParticle(-2, 50, 50, PT_SPRK, 0);
	EXPECT_FLOAT_EQ(sim->parts[i].temp, 400.0f);
}

TEST_F(LifecycleTest, SparkOnWireOnlySetsItsCtype)
{
	int wire = sim->CreateParticle(-1, 50, 50, PT_WIRE, 0);
	// Wire keeps its type and is marked through ctype instead. The cell is occupied, yet mode -1
	// returns the slot of the wire.
	EXPECT_EQ(sim->CreateParticle(-1, 50, 50, PT_SPRK, 0), wire);
	EXPECT_EQ(sim->parts[wire].type, PT_WIRE);
	EXPECT_EQ(sim->parts[wire].ctype, 1);
}

TEST_F(LifecycleTest, DrawnSparkRunsThroughTheWholeInstantConductor)
{
	// An L-shaped body of INST and one separate INST cell.
	for (int x = 100; x <= 110; x++)
	{
		sim->CreateParticle(-1, x, 100, PT_INST, 0);
	}
	for (int y = 101; y <= 105; y++)
	{
		sim->CreateParticle(-1, 110, y, PT_INST, 0);
	}
	int apart = sim->CreateParticle(-1, 120, 120, PT_INST, 0);
	// One brush spark at the end of the long arm has to reach the far end of the short one within
	// this call, without a simulation step.
	sim->CreateParticle(-2, 100, 100, PT_SPRK, 0);
	for (int x = 100; x <= 110; x++)
	{
		EXPECT_EQ(TYP(sim->pmap[100][x]), PT_SPRK) << x;
	}
	for (int y = 101; y <= 105; y++)
	{
		EXPECT_EQ(TYP(sim->pmap[y][110]), PT_SPRK) << y;
	}
	EXPECT_EQ(sim->parts[ID(sim->pmap[105][110])].ctype, PT_INST);
	// No INST cell links it to the body, so the flood must not reach it.
	EXPECT_EQ(sim->parts[apart].type, PT_INST);
}

TEST_F(LifecycleTest, CrossingInstantWiresDoNotConnect)
{
	// A horizontal wire on row 200 and a vertical wire on column 300 crossing it.
	for (int x = 290; x <= 310; x++)
	{
		sim->CreateParticle(-1, x, 200, PT_INST, 0);
	}
	for (int y = 190; y <= 210; y++)
	{
		// The horizontal wire already fills the cell at row 200.
		if (y != 200)
		{
			sim->CreateParticle(-1, 300, y, PT_INST, 0);
		}
	}
	// Starts at the top of the vertical wire. The flood jumps over the crossing cell, which stays
	// INST, and goes on below it, so the horizontal wire is left out.
	EXPECT_EQ(sim->FloodInstantSpark(300, 190), 1);
	for (int y = 190; y <= 210; y++)
	{
		EXPECT_EQ(TYP(sim->pmap[y][300]), y == 200 ? PT_INST : PT_SPRK) << y;
	}
	EXPECT_EQ(TYP(sim->pmap[200][290]), PT_INST);
	EXPECT_EQ(TYP(sim->pmap[200][310]), PT_INST);
	// An empty cell gives 1 as well, so the result does not tell whether anything was sparked.
	EXPECT_EQ(sim->FloodInstantSpark(10, 10), 1);
}

TEST_F(LifecycleTest, DrawingOnAnOccupiedCellWithoutCtypeDrawMakesNothing)
{
	sim->CreateParticle(-1, 40, 40, PT_STNE, 0);
	// Stone does not take a drawn type as its ctype, so the brush has no effect on it at all.
	EXPECT_EQ(sim->CreateParticle(-2, 40, 40, PT_WATR, 0), -1);
	EXPECT_EQ(sim->partCount, 1);
	EXPECT_EQ(sim->elementCount[PT_WATR], 0);
}

TEST_F(LifecycleTest, DrawingOverEnergyParticlesRefusesOnlyEnergyTypes)
{
	sim->CreateParticle(-1, 40, 40, PT_PHOT, 0);
	// Only another energy particle competes for the photon's place; dust goes to the other map.
	EXPECT_EQ(sim->CreateParticle(-2, 40, 40, PT_NEUT, 0), -1);
	EXPECT_GE(sim->CreateParticle(-2, 40, 40, PT_DUST, 0), 0);
}

TEST_F(LifecycleTest, DrawnLifeRuleReachesCloneAndConveyorCtypes)
{
	catalog.elements[PT_CLNE].CtypeDraw = &Element::CtypeDrawVInTmp;
	catalog.elements[PT_CONV].CtypeDraw = &Element::CtypeDrawVInCtype;
	int clone = sim->CreateParticle(-1, 60, 60, PT_CLNE, 0);
	int converter = sim->CreateParticle(-1, 62, 60, PT_CONV, 0);
	// Here -1 means only that no particle was made: the clone did take the drawn type.
	EXPECT_EQ(sim->CreateParticle(-2, 60, 60, PT_LIFE, 5), -1);
	EXPECT_EQ(sim->CreateParticle(-2, 62, 60, PT_LIFE, 5), -1);
	EXPECT_EQ(sim->parts[clone].ctype, PT_LIFE);
	// The clone keeps type and rule apart, in ctype and tmp. The converter packs both into ctype:
	// 5 << 9 | PT_LIFE = 2560 + 78 = 2638.
	EXPECT_EQ(sim->parts[clone].tmp, 5);
	EXPECT_EQ(sim->parts[converter].ctype, 2638);
	EXPECT_EQ(sim->partCount, 2);
	// A drawn spark goes to the clone's CtypeDraw too instead of sparking it.
	EXPECT_EQ(sim->CreateParticle(-2, 60, 60, PT_SPRK, 0), -1);
	EXPECT_EQ(sim->parts[clone].ctype, PT_SPRK);
}

TEST_F(LifecycleTest, CtypeDrawRefusesItsOwnTypeAndUndrawableTypes)
{
	int clone = sim->CreateParticle(-1, 60, 60, PT_CLNE, 0);
	int dust = sim->CreateParticle(-1, 61, 60, PT_DUST, 0);
	struct Case
	{
		// The draw functions are static members, so a plain function pointer holds them and the
		// loop can put all three through the same checks.
		bool (*draw)(Simulation *, int, int, int);
	};
	for (Case c : { Case{ &Element::BasicCtypeDraw }, Case{ &Element::CtypeDrawVInTmp }, Case{ &Element::CtypeDrawVInCtype } })
	{
		// Each of them refuses the particle's own type and the stickman, and a refusal must leave
		// ctype at 0.
		EXPECT_FALSE(c.draw(sim.get(), clone, PT_CLNE, 0));
		EXPECT_FALSE(c.draw(sim.get(), clone, PT_STKM, 0));
		EXPECT_EQ(sim->parts[clone].ctype, 0);
		// The last argument counts only for PT_LIFE. With water the 3 must show up neither in
		// ctype nor in tmp.
		EXPECT_TRUE(c.draw(sim.get(), dust, PT_WATR, 3));
		EXPECT_EQ(sim->parts[dust].ctype, PT_WATR);
		EXPECT_NE(sim->parts[dust].tmp, 3);
	}
	// The basic version drops the rule even for PT_LIFE and stores the bare type.
	EXPECT_TRUE(Element::BasicCtypeDraw(sim.get(), dust, PT_LIFE, 3));
	EXPECT_EQ(sim->parts[dust].ctype, PT_LIFE);
}

TEST_F(LifecycleTest, ClearAllResetsTheWorldButKeepsSettings)
{
	// Assigned directly, so no border is drawn yet; the wall blocks checked below come from
	// ClearAll.
	sim->edgeMode = EDGE_SOLID;
	sim->airField->ambientAirTemp = 300.0f;
	sim->CreateParticle(-1, 10, 10, PT_DUST, 0);
	sim->signs.emplace_back("hello", 10, 10, JUSTMODE_LEFT);
	sim->wallMap[10][10] = WL_FAN;
	sim->frameCount = 77;
	sim->ClearAll();
	EXPECT_EQ(sim->partCount, 0);
	EXPECT_TRUE(sim->signs.empty());
	EXPECT_EQ(sim->frameCount, 0U);
	EXPECT_EQ(sim->wallMap[10][10], 0);
	EXPECT_EQ(sim->edgeMode, EDGE_SOLID);
	EXPECT_EQ(sim->wallMap[0][10], WL_WALL);
	EXPECT_EQ(sim->wallMap[50][XCELLS - 1], WL_WALL);
	// The heat map is filled again from the ambient temperature set above, which itself survives
	// the clearing.
	EXPECT_FLOAT_EQ(sim->ambientHeat[20][20], 300.0f);
	EXPECT_EQ(sim->elementCount[PT_DUST], 0);
	EXPECT_EQ(WalkFreeList(*sim), MAX_PARTS);
}

TEST_F(LifecycleTest, EdgeModeDrawsAndClearsTheBorder)
{
	sim->ApplyEdgeMode(EDGE_SOLID);
	EXPECT_EQ(sim->wallMap[YCELLS - 1][0], WL_WALL);
	// The border is one block thick, so the next block inwards stays empty.
	EXPECT_EQ(sim->wallMap[1][1], 0);
	sim->ApplyEdgeMode(EDGE_LOOP);
	EXPECT_EQ(sim->edgeMode, EDGE_LOOP);
	EXPECT_EQ(sim->wallMap[YCELLS - 1][0], 0);
	sim->wallMap[0][5] = WL_FAN;
	// An unknown mode falls back to EDGE_VOID. The fan on the border goes too, because leaving the
	// solid mode is not needed for the border to be cleared.
	sim->ApplyEdgeMode(5);
	EXPECT_EQ(sim->edgeMode, EDGE_VOID);
	EXPECT_EQ(sim->wallMap[0][5], 0);
}

TEST_F(LifecycleTest, StateCopyTakesTheRenderablePart)
{
	sim->CreateParticle(-1, 10, 10, PT_DUST, 0);
	int last = sim->CreateParticle(-1, 11, 10, PT_WATR, 0);
	sim->signs.emplace_back("copy", 3, 4, JUSTMODE_RIGHT);
	sim->wallMap[5][6] = WL_WALL;
	sim->pressure[7][8] = 3.5f;
	sim->useScriptCallbacks = true;
	// Receives only the SimulationState part of the world: the assignment below copies the base
	// and leaves out what Simulation adds.
	auto copy = std::make_unique<SimulationState>();
	*copy = *sim;
	EXPECT_EQ(copy->lastActiveIndex, last);
	EXPECT_EQ(copy->parts[last].type, PT_WATR);
	EXPECT_EQ(copy->pmap[10][11], PMAP(last, PT_WATR));
	ASSERT_EQ(copy->signs.size(), 1U);
	EXPECT_EQ(copy->signs[0].text, String("copy"));
	EXPECT_EQ(copy->wallMap[5][6], WL_WALL);
	EXPECT_FLOAT_EQ(copy->pressure[7][8], 3.5f);
	EXPECT_TRUE(copy->useScriptCallbacks);
}

TEST_F(LifecycleTest, PowderShadingDrawsSevenNumbersOnlyForPowders)
{
	// Works out the colour separately from the simulation. The generator comes in by value, so the
	// draws made here do not move the world's own.
	auto expected = [](RNG rng, int shade, const Element &element) {
		std::uint32_t o[7];
		// The numbers are drawn into an array first because C++ does not fix the order in which
		// function arguments are evaluated.
		for (auto &value : o)
		{
			value = rng();
		}
		// A shade of 20 gives -26, and taking that away brightens: the channel gets base - 9 plus
		// 0 to 70. A shade of -20 gives 26 and darkens: base - 61 plus 0 to 70.
		int offset = int(shade * -1.3);
		auto channel = [offset](int base, std::uint32_t a, std::uint32_t b) {
			return std::clamp(base + int(a % 41) + int(b % 31) - offset - 35, 0, 255);
		};
		// The seventh number alone makes the top byte, from 0 to 149.
		return (o[6] % 150) << 24 | std::uint32_t(channel(element.Colour.Red, o[1], o[0])) << 16 |
			std::uint32_t(channel(element.Colour.Green, o[3], o[2])) << 8 | std::uint32_t(channel(element.Colour.Blue, o[5], o[4]));
	};
	// Gives the state after a number of draws, so comparing states shows exactly how many the
	// creation used.
	auto advanced = [](RNG rng, int draws) {
		for (int i = 0; i < draws; i++)
		{
			rng.Next();
		}
		return rng.GetState();
	};

	// Off: no draw, no colour.
	int plain = sim->CreateParticle(-1, 10, 10, PT_DUST, 0);
	EXPECT_EQ(sim->parts[plain].dcolour, 0U);
	EXPECT_EQ(sim->rng.GetState(), (RNG::State{ 0x12345678ULL, 614 }));

	sim->prettyPowders = 1;
	sim->powderShadeFrame = 20;
	sim->powderShadeDraw = -20;
	// Not a powder: no draw.
	sim->CreateParticle(-1, 12, 10, PT_WATR, 0);
	// Extra draws would shift the random sequence of everything that follows, so a liquid must
	// leave the state untouched.
	EXPECT_EQ(sim->rng.GetState(), (RNG::State{ 0x12345678ULL, 614 }));

	// Has to be copied before the creation, since the expected colour starts from this state.
	RNG before = sim->rng;
	int frameMade = sim->CreateParticle(-1, 14, 10, PT_DUST, 0);
	EXPECT_EQ(sim->parts[frameMade].dcolour, expected(before, 20, catalog.elements[PT_DUST]));
	EXPECT_EQ(sim->rng.GetState(), advanced(before, 7));

	before = sim->rng;
	// The brush takes its shade from powderShadeDraw, the creation before it from
	// powderShadeFrame.
	int drawn = sim->CreateParticle(-2, 16, 10, PT_DUST, 0);
	EXPECT_EQ(sim->parts[drawn].dcolour, expected(before, -20, catalog.elements[PT_DUST]));
	EXPECT_EQ(sim->rng.GetState(), advanced(before, 7));
}
