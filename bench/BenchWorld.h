// What the simulation benchmarks share: the one catalog of the process and filled areas.
#pragma once
#include "platform/MainLoop.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <memory>

inline SimulationCatalog &Catalog()
{
	static SimulationCatalog catalog;
	return catalog;
}

// Every cell of the rectangle, corners included, forced full of type t.
inline void FillArea(Simulation &sim, int t, int x1, int y1, int x2, int y2)
{
	for (int y = y1; y <= y2; y++)
	{
		for (int x = x1; x <= x2; x++)
		{
			sim.CreateParticle(-3, x, y, t, -1);
		}
	}
}

// A fresh seeded world with a solid edge, built by build, with the processor's denormal
// modes set as the program sets them at start.
inline std::unique_ptr<Simulation> SeededWorld(void (*build)(Simulation &))
{
	FlushDenormals();
	Catalog();
	auto sim = std::make_unique<Simulation>();
	sim->rng.SetState({ 0x5EED, 614 });
	sim->ApplyEdgeMode(EDGE_SOLID);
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

// The yardstick of the element benchmarks: the live area full of dust.
inline void FullDust(Simulation &sim)
{
	FillArea(sim, PT_DUST, CELL, CELL, XRES - CELL - 1, YRES - CELL - 1);
}

inline void RunFullDust(benchmark::State &state)
{
	RunFrames(state, &FullDust, nullptr, 0);
}

// The other worlds of the frame benchmarks: empty, the live area full of water, or powders,
// liquids and gases side by side on a floor, with ambient heat.
constexpr int liveX1 = CELL;
constexpr int liveY1 = CELL;
constexpr int liveX2 = XRES - CELL - 1;
constexpr int liveY2 = YRES - CELL - 1;

inline void EmptyWorld(Simulation &)
{
}

inline void WaterWorld(Simulation &sim)
{
	FillArea(sim, PT_WATR, liveX1, liveY1, liveX2, liveY2);
}

inline void MixedWorld(Simulation &sim)
{
	sim.aheat_enable = 1;
	FillArea(sim, PT_DMND, liveX1, 360, liveX2, 362);
	FillArea(sim, PT_DUST, 20, 200, 140, 350);
	FillArea(sim, PT_STNE, 150, 250, 250, 350);
	FillArea(sim, PT_WATR, 260, 150, 380, 350);
	FillArea(sim, PT_OIL, 390, 250, 470, 350);
	FillArea(sim, PT_GAS, 480, 100, 600, 350);
	for (int i = 0; i <= sim.lastActiveIndex; i++)
	{
		if (sim.parts[i].type == PT_OIL)
		{
			sim.parts[i].temp = 320.0f;
		}
	}
}
