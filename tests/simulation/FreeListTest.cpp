#include "SimulationTestSupport.h"
#include "simulation/Snapshot.h"
#include <random>
#include <set>

namespace
{
	using FreeListTest = WorldTest;

	// The free list must chain exactly the free slots, without loops, and end with -1.
	void ExpectFreeListConsistent(const Simulation &sim)
	{
		std::vector<bool> seen(MAX_PARTS, false);
		int count = 0;
		for (int i = sim.freeListHead; i != -1; i = sim.parts[i].life)
		{
			ASSERT_GE(i, 0);
			ASSERT_LT(i, MAX_PARTS);
			ASSERT_EQ(sim.parts[i].type, 0) << "live slot " << i << " in the free list";
			ASSERT_FALSE(seen[i]) << "slot " << i << " twice in the free list";
			seen[i] = true;
			count++;
		}
		int live = 0;
		for (int i = 0; i < MAX_PARTS; i++)
		{
			if (sim.parts[i].type)
			{
				live++;
				EXPECT_LE(i, sim.lastActiveIndex);
			}
			else
			{
				EXPECT_TRUE(seen[i]) << "free slot " << i << " not in the free list";
			}
		}
		EXPECT_EQ(live, sim.partCount);
		EXPECT_EQ(count, MAX_PARTS - live);
	}

	void ExpectCountsMatch(const Simulation &sim)
	{
		std::vector<int> counts(PT_NUM, 0);
		for (int i = 0; i <= sim.lastActiveIndex; i++)
		{
			if (sim.parts[i].type)
			{
				counts[sim.parts[i].type]++;
			}
		}
		for (int t = 1; t < PT_NUM; t++)
		{
			EXPECT_EQ(sim.elementCount[t], counts[t]) << "type " << t;
		}
	}

	// Every map entry names a live particle of that type standing in that cell, in the
	// map of its kind. Before a rebuild stick figures are in no map; after it every live
	// particle's cell has an entry (its own or that of one written later).
	// Every fighter holds a slot of its own in the fighter table, and the count is theirs.
	void ExpectOneSlotPerFighter(const Simulation &sim)
	{
		std::set<int> slots;
		int fighters = 0;
		for (int i = 0; i <= sim.lastActiveIndex; i++)
		{
			if (sim.parts[i].type != PT_FIGH)
			{
				continue;
			}
			fighters++;
			int slot = sim.parts[i].tmp;
			ASSERT_TRUE(slot >= 0 && slot < MAX_FIGHTERS) << "fighter " << i << " without a slot";
			EXPECT_TRUE(sim.fighters[slot].spawned);
			EXPECT_TRUE(slots.insert(slot).second) << "slot " << slot << " shared";
		}
		int spawned = 0;
		for (const Stickman &figure : sim.fighters)
		{
			spawned += figure.spawned;
		}
		EXPECT_EQ(sim.fighterCount, fighters);
		EXPECT_EQ(spawned, fighters);
	}

	void ExpectMapsConsistent(const Simulation &sim, bool rebuilt)
	{
		const auto &elements = SimulationCatalog::Ref().elements;
		for (int y = 0; y < YRES; y++)
		{
			for (int x = 0; x < XRES; x++)
			{
				for (int entry : { sim.pmap[y][x], sim.photons[y][x] })
				{
					if (!entry)
					{
						continue;
					}
					const Particle &part = sim.parts[ID(entry)];
					ASSERT_EQ(part.type, TYP(entry)) << x << "," << y;
					ASSERT_EQ(int(part.x + 0.5f), x);
					ASSERT_EQ(int(part.y + 0.5f), y);
				}
				if (sim.pmap[y][x])
				{
					EXPECT_FALSE(elements[TYP(sim.pmap[y][x])].Properties & TYPE_ENERGY);
				}
				if (sim.photons[y][x])
				{
					EXPECT_TRUE(elements[TYP(sim.photons[y][x])].Properties & TYPE_ENERGY);
				}
			}
		}
		for (int i = 0; i <= sim.lastActiveIndex; i++)
		{
			const Particle &part = sim.parts[i];
			if (!part.type)
			{
				continue;
			}
			int x = int(part.x + 0.5f);
			int y = int(part.y + 0.5f);
			bool energy = elements[part.type].Properties & TYPE_ENERGY;
			bool stickman = part.type == PT_STKM || part.type == PT_STKM2 || part.type == PT_FIGH;
			int entry = energy ? sim.photons[y][x] : sim.pmap[y][x];
			if (stickman && !rebuilt)
			{
				EXPECT_FALSE(entry && ID(entry) == i) << "stick figure " << i << " entered into pmap";
			}
			else if (rebuilt)
			{
				EXPECT_NE(entry, 0) << "particle " << i << " missing from its map";
			}
		}
	}
}

TEST_F(FreeListTest, RandomisedCreateConvertRemoveKeepsListsCountsAndMaps)
{
	const int types[] = { PT_DUST, PT_WATR, PT_SAND, PT_METL, PT_PHOT, PT_NEUT, PT_FIGH, PT_STNE, PT_GAS };
	std::mt19937 random(1234);
	auto pick = [&](int n) {
		return int(random() % unsigned(n));
	};
	std::vector<int> live;
	for (int round = 0; round < 3; round++)
	{
		for (int step = 0; step < 20000; step++)
		{
			int action = pick(10);
			if (action < 5 || live.empty())
			{
				int p = pick(2) ? -1 : -3;
				int i = sim->CreateParticle(p, 4 + pick(60), 4 + pick(40), types[pick(std::size(types))], 0);
				if (i >= 0)
				{
					live.push_back(i);
				}
			}
			else if (action < 7)
			{
				size_t k = size_t(pick(int(live.size())));
				int i = live[k];
				const Particle &part = sim->parts[i];
				int t = types[pick(std::size(types))];
				// A full fighter table refuses another fighter, also in place.
				bool refused = t == PT_FIGH && sim->fighterCount >= MAX_FIGHTERS;
				EXPECT_EQ(sim->CreateParticle(i, int(part.x + 0.5f), int(part.y + 0.5f), t, 0), refused ? -1 : i);
			}
			else if (action < 8)
			{
				// Sparking changes no count; only conductors at rest take it.
				int metal = sim->CreateParticle(-3, 4 + pick(60), 4 + pick(40), PT_METL, 0);
				live.push_back(metal);
				int before = sim->elementCount[PT_METL];
				int sparks = sim->elementCount[PT_SPRK];
				int total = sim->partCount;
				sim->CreateParticle(-1, int(sim->parts[metal].x), int(sim->parts[metal].y), PT_SPRK, 0);
				EXPECT_EQ(sim->elementCount[PT_METL], before);
				EXPECT_EQ(sim->elementCount[PT_SPRK], sparks);
				EXPECT_EQ(sim->partCount, total);
				// Bring the books back in line for the count check below.
				if (sim->parts[metal].type == PT_SPRK)
				{
					sim->parts[metal].type = PT_METL;
					int &entry = sim->pmap[int(sim->parts[metal].y + 0.5f)][int(sim->parts[metal].x + 0.5f)];
					entry = PMAP(metal, PT_METL);
				}
			}
			else
			{
				size_t k = size_t(pick(int(live.size())));
				sim->RemoveParticle(live[k]);
				live[k] = live.back();
				live.pop_back();
			}
		}
		ExpectFreeListConsistent(*sim);
		ExpectCountsMatch(*sim);
		ExpectMapsConsistent(*sim, false);
		ExpectOneSlotPerFighter(*sim);

		sim->elementRecountPending = true;
		std::fill(std::begin(sim->elementCount), std::end(sim->elementCount), 0);
		sim->RebuildFreeList(false);
		ExpectFreeListConsistent(*sim);
		ExpectCountsMatch(*sim);
		ExpectMapsConsistent(*sim, true);
		// The rebuilt list runs in ascending slot order.
		int previous = -1;
		for (int i = sim->freeListHead; i != -1; i = sim->parts[i].life)
		{
			ASSERT_GT(i, previous);
			previous = i;
		}
		// Remove half of the particles to let lastActiveIndex fall in the next round.
		std::shuffle(live.begin(), live.end(), random);
		while (live.size() > 200)
		{
			sim->RemoveParticle(live.back());
			live.pop_back();
		}
	}
}

TEST_F(FreeListTest, RebuildShrinksTheActiveRangeAndEndsTheList)
{
	int a = sim->CreateParticle(-1, 10, 10, PT_DUST, 0);
	int b = sim->CreateParticle(-1, 11, 10, PT_DUST, 0);
	int c = sim->CreateParticle(-1, 12, 10, PT_DUST, 0);
	ASSERT_EQ(c, 2);
	sim->RemoveParticle(c);
	sim->RemoveParticle(a);
	sim->RebuildFreeList(false);
	EXPECT_EQ(sim->lastActiveIndex, b);
	EXPECT_EQ(sim->partCount, 1);
	// Free slots 0 and 2, then slot 3 (one past the old last index) onwards.
	EXPECT_EQ(sim->freeListHead, 0);
	EXPECT_EQ(sim->parts[0].life, 2);
	EXPECT_EQ(sim->parts[2].life, 3);
	ExpectFreeListConsistent(*sim);
}

// A particle removed by the life rules was live when the pass met it: the active range
// keeps its slot, while the free slots after it end the list.
TEST_F(FreeListTest, TheActiveRangeKeepsASlotTheLifeRulesEmptied)
{
	int dust = sim->CreateParticle(-1, 10, 10, PT_DUST, 0);
	int plasma = sim->CreateParticle(-1, 11, 10, PT_PLSM, 0);
	int c = sim->CreateParticle(-1, 12, 10, PT_DUST, 0);
	int d = sim->CreateParticle(-1, 13, 10, PT_DUST, 0);
	ASSERT_EQ(d, 3);
	sim->RemoveParticle(d);
	sim->RemoveParticle(c);
	sim->parts[plasma].life = 0;
	sim->RebuildFreeList(true);
	EXPECT_EQ(sim->parts[plasma].type, 0);
	EXPECT_EQ(sim->lastActiveIndex, plasma);
	EXPECT_EQ(sim->partCount, 1);
	EXPECT_EQ(sim->pmap[10][10], PMAP(dust, PT_DUST));
	EXPECT_EQ(sim->freeListHead, c);
	EXPECT_EQ(sim->parts[c].life, d);
	EXPECT_EQ(sim->parts[d].life, d + 1);
}

TEST_F(FreeListTest, InvisibleAndFilterDoNotOverwriteAnOccupiedCell)
{
	int stone = sim->CreateParticle(-1, 30, 30, PT_STNE, 0);
	int invisible = sim->CreateParticle(-3, 30, 30, PT_INVIS, 0);
	int stone2 = sim->CreateParticle(-1, 31, 30, PT_STNE, 0);
	int filter = sim->CreateParticle(-3, 31, 30, PT_FILT, 0);
	int alone = sim->CreateParticle(-1, 32, 30, PT_FILT, 0);
	sim->RebuildFreeList(false);
	EXPECT_EQ(sim->pmap[30][30], PMAP(stone, PT_STNE));
	EXPECT_EQ(sim->pmap[30][31], PMAP(stone2, PT_STNE));
	EXPECT_EQ(sim->pmap[30][32], PMAP(alone, PT_FILT));
	EXPECT_EQ(sim->pmapCount[30][30], 2);
	EXPECT_EQ(sim->pmapCount[30][31], 2);
	(void)invisible;
	(void)filter;
	// A later ordinary particle does overwrite.
	int dust = sim->CreateParticle(-3, 32, 30, PT_DUST, 0);
	sim->RebuildFreeList(false);
	EXPECT_EQ(sim->pmap[30][32], PMAP(dust, PT_DUST));
}

TEST_F(FreeListTest, StackCountsLeaveOutPlasmaAndWrittenThunderEmbersAndFighters)
{
	struct Case
	{
		int under;
		int type;
		int expectedCount;
	};
	const Case cases[] = {
		{ 0, PT_PLSM, 0 },
		{ PT_STNE, PT_PLSM, 1 },
		{ 0, PT_THDR, 0 },
		{ 0, PT_EMBR, 0 },
		{ 0, PT_FIGH, 0 },
		{ PT_INVIS, PT_THDR, 1 },
		{ 0, PT_PHOT, 0 },
		{ 0, PT_DUST, 1 },
		{ PT_DUST, PT_DUST, 2 },
		{ PT_STNE, PT_INVIS, 2 },
	};
	int x = 10;
	for (const Case &c : cases)
	{
		if (c.under)
		{
			sim->CreateParticle(-3, x, 50, c.under, 0);
		}
		ASSERT_GE(sim->CreateParticle(-3, x, 50, c.type, 0), 0);
		x += 2;
	}
	sim->RebuildFreeList(false);
	x = 10;
	for (const Case &c : cases)
	{
		EXPECT_EQ(sim->pmapCount[50][x], c.expectedCount) << "under " << c.under << ", type " << c.type;
		x += 2;
	}
}

TEST_F(FreeListTest, DisabledTypesAreRemovedOnlyWhileTheWorldRuns)
{
	int dust = sim->CreateParticle(-1, 20, 20, PT_DUST, 0);
	int water = sim->CreateParticle(-1, 21, 20, PT_WATR, 0);
	int stray = sim->CreateParticle(-1, 22, 20, PT_STNE, 0);
	catalog.elements[PT_DUST].Enabled = 0;
	sim->parts[water].type = 146;
	sim->parts[stray].type = PT_NUM + 5;
	sim->paused = 1;
	sim->RebuildFreeList(true);
	EXPECT_EQ(sim->parts[dust].type, PT_DUST);
	sim->frameRender = 1;
	sim->RebuildFreeList(false);
	EXPECT_EQ(sim->parts[dust].type, PT_DUST);
	sim->RebuildFreeList(true);
	EXPECT_EQ(sim->parts[dust].type, 0);
	EXPECT_EQ(sim->parts[water].type, 0);
	EXPECT_EQ(sim->parts[stray].type, 0) << "a type beyond the table";
	EXPECT_EQ(sim->pmap[20][20], 0);
	EXPECT_EQ(sim->partCount, 0);
}

TEST_F(FreeListTest, LifeRulesCountDownAndKill)
{
	// PHOT: LIFE_DEC and LIFE_KILL_DEC; PLSM: LIFE_DEC and LIFE_KILL; WATR: LIFE_DEC only.
	int photon = sim->CreateParticle(-1, 10, 10, PT_PHOT, 0);
	int plasma = sim->CreateParticle(-1, 11, 10, PT_PLSM, 0);
	int water = sim->CreateParticle(-1, 12, 10, PT_WATR, 0);
	int deadPlasma = sim->CreateParticle(-1, 13, 10, PT_PLSM, 0);
	sim->parts[photon].life = 1;
	sim->parts[plasma].life = 5;
	sim->parts[water].life = 1;
	sim->parts[deadPlasma].life = 0;
	sim->RebuildFreeList(true);
	EXPECT_EQ(sim->parts[photon].type, 0);
	EXPECT_EQ(sim->parts[plasma].life, 4);
	EXPECT_EQ(sim->parts[water].type, PT_WATR);
	EXPECT_EQ(sim->parts[water].life, 0);
	EXPECT_EQ(sim->parts[deadPlasma].type, 0);
	EXPECT_EQ(sim->partCount, 2);
}

TEST_F(FreeListTest, SlotsRemovedBeforeTheFirstFreeSlotRejoinAtTheNextRebuild)
{
	// Removal pushes the slot on the head, and the first free slot met afterwards takes
	// the head over: slots 0 and 1 stay out of the list for one frame.
	int a = sim->CreateParticle(-1, 10, 10, PT_PLSM, 0);
	int b = sim->CreateParticle(-1, 11, 10, PT_PLSM, 0);
	sim->CreateParticle(-1, 12, 10, PT_DUST, 0);
	sim->parts[a].life = 0;
	sim->parts[b].life = 0;
	sim->RebuildFreeList(true);
	EXPECT_EQ(sim->parts[a].type, 0);
	EXPECT_EQ(sim->parts[b].type, 0);
	EXPECT_EQ(sim->freeListHead, 3);
	EXPECT_EQ(sim->partCount, 1);
	sim->RebuildFreeList(false);
	EXPECT_EQ(sim->freeListHead, a);
	EXPECT_EQ(sim->parts[a].life, b);
	ExpectFreeListConsistent(*sim);
}

TEST_F(FreeListTest, SlotsRemovedAfterAFreeSlotGoToTheHead)
{
	sim->CreateParticle(-1, 10, 10, PT_DUST, 0);
	int plasma = sim->CreateParticle(-1, 11, 10, PT_PLSM, 0);
	sim->RemoveParticle(0);
	sim->parts[plasma].life = 0;
	sim->RebuildFreeList(true);
	EXPECT_EQ(sim->freeListHead, plasma);
	EXPECT_EQ(sim->parts[plasma].life, 0);
	ExpectFreeListConsistent(*sim);
}

TEST_F(FreeListTest, UnchargedStasisKeepsLifeAndSavesFromLifeKill)
{
	sim->wallMap[5][5] = WL_STASIS;
	int plasma = sim->CreateParticle(-3, 21, 21, PT_PLSM, 0);
	int deadPlasma = sim->CreateParticle(-3, 22, 21, PT_PLSM, 0);
	sim->parts[plasma].life = 5;
	sim->parts[deadPlasma].life = 0;
	sim->RebuildFreeList(true);
	EXPECT_EQ(sim->parts[plasma].life, 5);
	EXPECT_EQ(sim->parts[deadPlasma].type, PT_PLSM);
	sim->elecMap[5][5] = 8;
	sim->RebuildFreeList(true);
	EXPECT_EQ(sim->parts[plasma].life, 4);
	EXPECT_EQ(sim->parts[deadPlasma].type, 0);
}

TEST_F(FreeListTest, RecountOnlyWhenPending)
{
	sim->CreateParticle(-1, 10, 10, PT_DUST, 0);
	sim->RebuildFreeList(false);
	sim->elementCount[PT_DUST] = 7;
	sim->RebuildFreeList(false);
	EXPECT_EQ(sim->elementCount[PT_DUST], 7);
	sim->elementRecountPending = true;
	sim->elementCount[PT_DUST] = 0;
	sim->RebuildFreeList(false);
	EXPECT_EQ(sim->elementCount[PT_DUST], 1);
	EXPECT_FALSE(sim->elementRecountPending);
}

// The rebuild may skip clearing maps that nothing can have written since: these are the
// ways an entry outlives its particle, each after an empty rebuild and after one with
// only ordinary particles.
TEST_F(FreeListTest, RebuildDropsEntriesThatOutlivedTheirParticles)
{
	struct Case
	{
		const char *name;
		int type;
		// Made as dust and turned into type afterwards.
		bool converted;
		// Other dust stays alive throughout.
		bool company;
		// Comes back from a snapshot into the cleared world.
		bool restored;
	};
	const Case cases[] = {
		{ "dust alone", PT_DUST, false, false, false },
		{ "photon alone", PT_PHOT, false, false, false },
		{ "photon among dust", PT_PHOT, false, true, false },
		{ "dust turned photon among dust", PT_PHOT, true, true, false },
		{ "dust among dust", PT_DUST, false, true, false },
		{ "restored dust", PT_DUST, false, false, true },
		{ "restored photon among dust", PT_PHOT, false, true, true },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		if (c.company)
		{
			ASSERT_GE(sim->CreateParticle(-1, 200, 200, PT_DUST, 0), 0);
		}
		sim->RebuildFreeList(false);
		int i = sim->CreateParticle(-1, 40, 40, c.converted ? PT_DUST : c.type, 0);
		ASSERT_GE(i, 0) << c.name;
		if (c.converted)
		{
			sim->ChangeParticleType(i, 40, 40, c.type);
		}
		if (c.restored)
		{
			std::unique_ptr<Snapshot> snapshot = sim->CreateSnapshot();
			sim->ClearAll();
			if (c.company)
			{
				ASSERT_GE(sim->CreateParticle(-1, 200, 200, PT_DUST, 0), 0);
			}
			sim->RebuildFreeList(false);
			sim->RestoreSnapshot(*snapshot);
		}
		bool energy = SimulationCatalog::Ref().elements[c.type].Properties & TYPE_ENERGY;
		int (&map)[YRES][XRES] = energy ? sim->photons : sim->pmap;
		ASSERT_EQ(map[40][40], PMAP(i, c.type)) << c.name;
		// Moved without relinking the maps, then removed from where it is now.
		sim->parts[i].x = 60.0f;
		sim->RemoveParticle(i);
		ASSERT_NE(map[40][40], 0) << c.name;
		sim->RebuildFreeList(false);
		EXPECT_EQ(map[40][40], 0) << c.name;
		EXPECT_EQ(sim->pmapCount[40][40], 0) << c.name;
		EXPECT_EQ(sim->pmapCount[40][60], 0) << c.name;
		EXPECT_EQ(sim->pmapCount[200][200], c.company ? 1 : 0) << c.name;
	}
}

TEST_F(FreeListTest, CountsFollowTheParticlesFromRowToRow)
{
	int i = sim->CreateParticle(-1, 30, 10, PT_DUST, 0);
	sim->CreateParticle(-1, 31, 200, PT_DUST, 0);
	sim->RebuildFreeList(false);
	ASSERT_EQ(sim->pmapCount[10][30], 1);
	sim->parts[i].y = 300.0f;
	sim->RebuildFreeList(false);
	EXPECT_EQ(sim->pmapCount[10][30], 0);
	EXPECT_EQ(sim->pmapCount[300][30], 1);
	EXPECT_EQ(sim->pmapCount[200][31], 1);
	sim->ClearAll();
	sim->RebuildFreeList(false);
	for (int y : { 10, 200, 300 })
	{
		for (int x : { 30, 31 })
		{
			EXPECT_EQ(sim->pmapCount[y][x], 0) << x << "," << y;
		}
	}
}
