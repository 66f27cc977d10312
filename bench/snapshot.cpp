// Cost of one undo history step on a full world: the new snapshot, and the delta that
// replaces the previous newest snapshot. Counters: bytes of the delta and of a snapshot.
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/Snapshot.h"
#include "simulation/SnapshotDelta.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace
{
	// Built on the first call and kept until the program ends, so the benchmarks here share one
	// catalog.
	SimulationCatalog &Catalog()
	{
		static SimulationCatalog catalog;
		return catalog;
	}

	// Every cell of the live area: bands of powder and liquid.
	std::unique_ptr<Simulation> FullWorld()
	{
		// Called for its effect alone, so that the catalog exists before the Simulation is made.
		Catalog();
		auto sim = std::make_unique<Simulation>();
		sim->rng.SetState({ 0x12345678ULL, 614 });
		const int types[] = { PT_DUST, PT_WATR, PT_SAND, PT_OIL };
		for (int y = CELL; y < YRES - CELL; y++)
		{
			for (int x = CELL; x < XRES - CELL; x++)
			{
				// Bands are 24 rows high and repeat after 96: row 30 gives 30 / 24 = 1, water, and
				// row 96 gives 4 % 4 = 0, dust again.
				sim->CreateParticle(-1, x, y, types[(y / 24) % 4], 0);
			}
		}
		return sim;
	}

	template<typename Item>
	std::size_t Bytes(const HunkList<Item> &list)
	{
		return list.hunks.size() * sizeof(typename HunkList<Item>::Hunk) + list.pairs.size() * sizeof(typename HunkList<Item>::Pair);
	}

	std::size_t Bytes(const SnapshotDelta &delta)
	{
		// The struct's own size covers the list objects; the loops add what they hold. A list
		// newly added to SnapshotDelta must be named here too, or the counter comes out too low.
		std::size_t bytes = sizeof(SnapshotDelta);
		for (const WordHunks *list : { &delta.pressure, &delta.velocityX, &delta.velocityY, &delta.ambientHeat, &delta.particlesCommon,
				 &delta.gravityMass, &delta.gravityMask, &delta.gravityForceX, &delta.gravityForceY, &delta.fanVelocityX,
				 &delta.fanVelocityY, &delta.portalParticles, &delta.wireless, &delta.stickmen })
		{
			bytes += Bytes(*list);
		}
		for (const ByteHunks *list : { &delta.wallMap, &delta.elecMap, &delta.airBlockMap, &delta.heatBlockMap })
		{
			bytes += Bytes(*list);
		}
		return bytes + (delta.olderOnlyParticles.size() + delta.newerOnlyParticles.size()) * sizeof(Particle);
	}

	std::size_t Bytes(const Snapshot &snapshot)
	{
		// The cell maps are put at a fixed 11 * 4 + 4 = 48 bytes per cell, not measured, so this
		// must follow changes to the per-cell data.
		return (snapshot.particles.size() + snapshot.portalParticles.size()) * sizeof(Particle) + std::size_t(NCELL) * (11 * 4 + 4);
	}

	// An edit: a 40 by 40 brush stroke over the world and the air under it.
	void Edit(Simulation &sim, int step)
	{
		// The stroke moves with the step within a fixed range: cx from 100 to 499, cy from 100 to
		// 299. Step 11 gives 100 + 407 % 400 = 107 and 100 + 253 % 200 = 153.
		int cx = 100 + (step * 37) % 400;
		int cy = 100 + (step * 23) % 200;
		for (int y = cy - 20; y < cy + 20; y++)
		{
			for (int x = cx - 20; x < cx + 20; x++)
			{
				// There is no test for an empty pmap entry, so the stroke has to lie inside the
				// area that FullWorld fills.
				sim.parts[ID(sim.pmap[y][x])].temp += 10.0f;
			}
		}
		for (int by = cy / CELL - 5; by < cy / CELL + 5; by++)
		{
			for (int bx = cx / CELL - 5; bx < cx / CELL + 5; bx++)
			{
				sim.pressure[by][bx] += 0.5f;
			}
		}
	}

	// What a running frame does to a full world at worst: every particle and air cell
	// changes.
	void ChangeEverything(Simulation &sim, int step)
	{
		for (int i = 0; i <= sim.lastActiveIndex; i++)
		{
			sim.parts[i].temp += 0.01f;
			// Cycles through 0, 1 and 2, so two successive steps store different values.
			sim.parts[i].vy = float(step % 3);
		}
		for (int by = 0; by < YCELLS; by++)
		{
			for (int bx = 0; bx < XCELLS; bx++)
			{
				sim.pressure[by][bx] += 0.01f;
				sim.velocityX[by][bx] += 0.01f;
			}
		}
		sim.frameCount++;
	}

	template<void (*Change)(Simulation &, int)>
	void HistoryStep(benchmark::State &state)
	{
		auto sim = FullWorld();
		auto newest = sim->CreateSnapshot();
		int step = 0;
		std::size_t deltaBytes = 0;
		for (auto _ : state)
		{
			// The change to the world is kept out of the measured time.
			state.PauseTiming();
			Change(*sim, step++);
			state.ResumeTiming();
			auto snapshot = sim->CreateSnapshot();
			auto delta = SnapshotDelta::FromSnapshots(*newest, *snapshot);
			deltaBytes = Bytes(*delta);
			benchmark::DoNotOptimize(delta);
			// Has to come after the delta, which reads the previous snapshot through newest.
			newest = std::move(snapshot);
		}
		state.counters["deltaBytes"] = double(deltaBytes);
		state.counters["snapshotBytes"] = double(Bytes(*newest));
		state.counters["particles"] = double(sim->partCount);
	}

	void CreateSnapshot(benchmark::State &state)
	{
		auto sim = FullWorld();
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(sim->CreateSnapshot());
		}
	}

	void RestoreSnapshot(benchmark::State &state)
	{
		auto sim = FullWorld();
		auto snapshot = sim->CreateSnapshot();
		for (auto _ : state)
		{
			// Nothing edits the world between passes, so this times a restore onto a world that
			// already matches.
			sim->RestoreSnapshot(*snapshot);
		}
	}

	// One undo: the delta applied backwards to the newest snapshot.
	void UndoThroughDelta(benchmark::State &state)
	{
		auto sim = FullWorld();
		auto older = sim->CreateSnapshot();
		Edit(*sim, 0);
		auto newer = sim->CreateSnapshot();
		auto delta = SnapshotDelta::FromSnapshots(*older, *newer);
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(delta->Restore(*newer));
		}
	}

	void Hash(benchmark::State &state)
	{
		auto sim = FullWorld();
		auto snapshot = sim->CreateSnapshot();
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(snapshot->Hash());
		}
	}
}

BENCHMARK(HistoryStep<Edit>)->Name("HistoryStep/BrushEdit")->Unit(benchmark::kMillisecond);
BENCHMARK(HistoryStep<ChangeEverything>)->Name("HistoryStep/EverythingChanged")->Unit(benchmark::kMillisecond);
BENCHMARK(CreateSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(RestoreSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(UndoThroughDelta)->Unit(benchmark::kMillisecond);
BENCHMARK(Hash)->Unit(benchmark::kMillisecond);
