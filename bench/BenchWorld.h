// What the simulation benchmarks share: the one catalog of the process, the seeded worlds
// and the run of whole frames.
#pragma once
#include "platform/MainLoop.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/frame/BenchmarkWorlds.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <memory>

inline SimulationCatalog &Catalog()
{
	static SimulationCatalog catalog;
	return catalog;
}

// A fresh seeded world with a solid edge, built by build, with the processor's denormal
// modes set as the program sets them at start.
inline std::unique_ptr<Simulation> SeededWorld(void (*build)(Simulation &))
{
	FlushDenormals();
	Catalog();
	auto sim = std::make_unique<Simulation>();
	SeedWorld(*sim);
	build(*sim);
	return sim;
}

// One whole frame, out of line so that an instruction-counting profiler can collect
// exactly the measured frames (callgrind --toggle-collect='*MeasuredFrame*').
[[gnu::noinline]] inline void MeasuredFrame(Simulation &sim)
{
	sim.UpdateUpTo(MAX_PARTS);
}

// Runs the world's whole frames; every rebuildEvery frames (when set) the world restarts,
// untimed, and everyFrame (when set) acts before each frame. The slowest frame is
// reported beside the mean.
inline void RunFrames(benchmark::State &state, void (*build)(Simulation &), void (*everyFrame)(Simulation &, int),
	int rebuildEvery)
{
	auto sim = SeededWorld(build);
	double slowest = 0.0;
	int frame = 0;
	for (auto _ : state)
	{
		if (rebuildEvery && frame % rebuildEvery == 0 && frame)
		{
			state.PauseTiming();
			sim = SeededWorld(build);
			state.ResumeTiming();
		}
		if (everyFrame)
		{
			everyFrame(*sim, frame);
		}
		auto start = std::chrono::steady_clock::now();
		MeasuredFrame(*sim);
		double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
		slowest = std::max(slowest, ms);
		frame++;
		benchmark::DoNotOptimize(sim->parts[0].type);
	}
	state.counters["slowest_ms"] = slowest;
	state.counters["particles"] = double(sim->partCount);
}

inline void RunFullDust(benchmark::State &state)
{
	RunFrames(state, &FullDust, nullptr, 0);
}
