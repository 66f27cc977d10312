// Whole-world hashes of fixed seeded worlds after 30 frames. The constants were recorded
// from the straightforward frame step; any change to the frame code that moves a random
// draw, reorders the particle visits or rounds one float differently changes a hash. The
// worlds hold elements with behaviour of their own (fire, wood): a deliberate change of an
// element's rules changes their hash too, and is re-recorded with that change.
#include "FrameTestSupport.h"
#include "simulation/AirField.h"
#include "simulation/ElementNumbers.h"
#include "common/WorkerPool.h"
#include <cstring>
#include <vector>

namespace
{
	constexpr int frames = 30;

	// WorldHash plus the maps and counters that it leaves out.
	std::uint64_t FullHash(const Simulation &sim)
	{
		std::uint64_t hash = WorldHash(sim);
		auto add = [&hash](const void *data, std::size_t size) {
			auto bytes = static_cast<const unsigned char *>(data);
			for (std::size_t k = 0; k < size; k++)
			{
				hash = (hash ^ bytes[k]) * 1099511628211ULL;
			}
		};
		add(sim.pmapCount, sizeof(sim.pmapCount));
		add(sim.wallMap, sizeof(sim.wallMap));
		add(sim.elementCount, sizeof(sim.elementCount));
		add(&sim.partCount, sizeof(sim.partCount));
		add(&sim.freeListHead, sizeof(sim.freeListHead));
		add(sim.airField->airBlockMap, sizeof(sim.airField->airBlockMap));
		add(sim.airField->heatBlockMap, sizeof(sim.airField->heatBlockMap));
		return hash;
	}

	void Fill(Simulation &sim, int t, int x1, int y1, int x2, int y2)
	{
		for (int y = y1; y <= y2; y++)
		{
			for (int x = x1; x <= x2; x++)
			{
				sim.CreateParticle(-3, x, y, t, -1);
			}
		}
	}

	void DustPile(Simulation &sim)
	{
		Fill(sim, PT_DUST, 150, 40, 450, 200);
	}

	void WaterBody(Simulation &sim)
	{
		Fill(sim, PT_WATR, 20, 150, 590, 360);
	}

	// Powders, liquids, gases, fire and wood side by side with walls, ambient heat and a
	// fan.
	void MixedWithWalls(Simulation &sim)
	{
		sim.aheat_enable = 1;
		Fill(sim, PT_DMND, 8, 360, 600, 362);
		Fill(sim, PT_DUST, 20, 200, 140, 350);
		Fill(sim, PT_STNE, 150, 250, 250, 350);
		Fill(sim, PT_WATR, 260, 150, 380, 350);
		Fill(sim, PT_OIL, 390, 250, 470, 350);
		Fill(sim, PT_GAS, 480, 100, 600, 350);
		Fill(sim, PT_WOOD, 300, 60, 340, 80);
		Fill(sim, PT_FIRE, 300, 55, 340, 58);
		Fill(sim, PT_SAND, 60, 20, 120, 60);
		for (int i = 0; i <= sim.lastActiveIndex; i++)
		{
			if (sim.parts[i].type == PT_OIL)
			{
				sim.parts[i].temp = 320.0f;
			}
		}
		sim.CreateWallBox(200, 100, 260, 140, WL_WALL);
		sim.CreateWallBox(400, 120, 440, 160, WL_ALLOWGAS);
		sim.CreateWallBox(520, 20, 560, 40, WL_DETECT);
		sim.wallMap[10][40] = WL_FAN;
		sim.fanVelocityX[10][40] = 1.5f;
		sim.fanVelocityY[10][40] = -0.5f;
	}

	// A radial gravity field on a looping edge: the gravity and wrap paths.
	void RadialLoop(Simulation &sim)
	{
		sim.ApplyEdgeMode(EDGE_LOOP);
		sim.gravityMode = GRAV_RADIAL;
		Fill(sim, PT_SAND, 100, 100, 200, 200);
		Fill(sim, PT_WATR, 400, 100, 500, 200);
		Fill(sim, PT_GAS, 250, 250, 350, 300);
	}

	// The live area filled wall to wall: every particle is boxed in by its own kind.
	void FullDust(Simulation &sim)
	{
		Fill(sim, PT_DUST, CELL, CELL, XRES - CELL - 1, YRES - CELL - 1);
	}

	void FullWater(Simulation &sim)
	{
		Fill(sim, PT_WATR, CELL, CELL, XRES - CELL - 1, YRES - CELL - 1);
	}

	struct HashCase
	{
		const char *name;
		void (*build)(Simulation &);
		std::uint64_t expected;
	};

	const HashCase hashCases[] = {
		{ "dust pile", &DustPile, 604439546568424213ULL },
		{ "water body", &WaterBody, 9046221104479943070ULL },
		{ "mixed with walls and ambient heat", &MixedWithWalls, 12765158913059704298ULL },
		{ "radial gravity on a looping edge", &RadialLoop, 16493822375495654395ULL },
		{ "live area full of dust", &FullDust, 16860334500202277889ULL },
		{ "live area full of water", &FullWater, 18060548167269183119ULL },
	};

	// Dust wall to wall with every fifth slot emptied, so that the free list runs through
	// every part of the slot range.
	void DustWithScatteredFreeSlots(Simulation &sim)
	{
		FullDust(sim);
		for (int i = 0; i <= sim.lastActiveIndex; i += 5)
		{
			sim.RemoveParticle(i);
		}
	}

	// Water over the lower half with sand forced into the same cells in its middle, so
	// that many cells hold two particles and the last one entered names the cell.
	void StackedCells(Simulation &sim)
	{
		Fill(sim, PT_WATR, CELL, YRES / 2, XRES - CELL - 1, YRES - CELL - 1);
		Fill(sim, PT_SAND, 200, 250, 400, 330);
	}

	// A cloud of dust and water under Newtonian gravity.
	void NewtonianCloud(Simulation &sim)
	{
		sim.gravityMode = GRAV_OFF;
		sim.EnableNewtonianGravity(true);
		Fill(sim, PT_DUST, 150, 100, 300, 250);
		Fill(sim, PT_WATR, 350, 100, 500, 250);
	}

	using FrameHashTest = FrameTest;

	// The world after frames from build, with the given number of workers.
	std::unique_ptr<Simulation> SteppedWorld(void (*build)(Simulation &), int workers)
	{
		WorkerPool::SetWorkers(workers);
		auto world = std::make_unique<Simulation>();
		world->rng.SetState({ 0x5EED, 614 });
		world->ApplyEdgeMode(EDGE_SOLID);
		build(*world);
		for (int k = 0; k < frames; k++)
		{
			world->UpdateUpTo(MAX_PARTS);
		}
		WorkerPool::SetWorkers(0);
		return world;
	}

	TEST_F(FrameHashTest, OneAndEightWorkersStepWorldsToTheSameState)
	{
		struct WorldCase
		{
			const char *name;
			void (*build)(Simulation &);
		};
		std::vector<WorldCase> worlds = { { "dust with scattered free slots", &DustWithScatteredFreeSlots },
		                                  { "stacked cells", &StackedCells },
		                                  { "Newtonian cloud", &NewtonianCloud } };
		for (const HashCase &hashCase : hashCases)
		{
			worlds.push_back({ hashCase.name, hashCase.build });
		}
		for (const WorldCase &world : worlds)
		{
			auto single = SteppedWorld(world.build, 1);
			auto eight = SteppedWorld(world.build, 8);
			EXPECT_EQ(FullHash(*eight), FullHash(*single)) << world.name;
			EXPECT_EQ(std::memcmp(eight->parts, single->parts, sizeof(single->parts)), 0) << world.name;
			EXPECT_EQ(eight->lastActiveIndex, single->lastActiveIndex) << world.name;
		}
	}

	TEST_F(FrameHashTest, SeededWorldsKeepTheirHashes)
	{
		for (const HashCase &hashCase : hashCases)
		{
			auto world = std::make_unique<Simulation>();
			world->rng.SetState({ 0x5EED, 614 });
			world->ApplyEdgeMode(EDGE_SOLID);
			hashCase.build(*world);
			for (int k = 0; k < frames; k++)
			{
				world->UpdateUpTo(MAX_PARTS);
			}
			EXPECT_EQ(FullHash(*world), hashCase.expected) << hashCase.name;
		}
	}
}
