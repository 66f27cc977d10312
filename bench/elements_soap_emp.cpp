// Per-frame costs of worlds kept busy by the soap, EMP and bomb callbacks, beside the world
// full of dust as the yardstick of the same run: a bath of soap after a pressure kick, the
// sparked metal grid with an EMP at the end of every wire, and bombs falling on a floor.
#include "BenchWorld.h"
#include "platform/MainLoop.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <memory>

namespace
{
	// A fresh seeded world with a solid edge, built by build.
	std::unique_ptr<Simulation> World(void (*build)(Simulation &))
	{
		FlushDenormals();
		Catalog();
		auto sim = std::make_unique<Simulation>();
		sim->rng.SetState({ 0x5EED, 614 });
		sim->ApplyEdgeMode(EDGE_SOLID);
		build(*sim);
		return sim;
	}

	// One frame, out of line so that an instruction-counting profiler can collect exactly
	// the measured frames (callgrind --toggle-collect='*MeasuredFrame*').
	[[gnu::noinline]] void MeasuredFrame(Simulation &sim)
	{
		sim.UpdateUpTo(MAX_PARTS);
	}

	// Runs the world's frames; every frame interval (when set) rebuild restarts it,
	// untimed. The slowest frame is reported beside the mean.
	void RunFrames(benchmark::State &state, void (*build)(Simulation &), void (*everyFrame)(Simulation &, int), int rebuildEvery)
	{
		auto sim = World(build);
		double slowest = 0.0;
		int frame = 0;
		for (auto _ : state)
		{
			if (rebuildEvery && frame % rebuildEvery == 0 && frame)
			{
				state.PauseTiming();
				sim = World(build);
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

	void FullDust(Simulation &sim)
	{
		FillArea(sim, PT_DUST, CELL, CELL, XRES - CELL - 1, YRES - CELL - 1);
	}

	// 300 by 180 cells of soap in a diamond tub, with the air above it pushed hard once.
	void SoapBath(Simulation &sim)
	{
		FillArea(sim, PT_DMND, 150, 360, 461, 363);
		FillArea(sim, PT_DMND, 150, 170, 153, 359);
		FillArea(sim, PT_DMND, 458, 170, 461, 359);
		FillArea(sim, PT_SOAP, 154, 180, 453, 359);
		for (int by = 180 / CELL; by <= 359 / CELL; by++)
		{
			for (int bx = 154 / CELL; bx <= 453 / CELL; bx++)
			{
				sim.pressure[by][bx] = 2.0f;
			}
		}
	}

	// Metal wires every other row, an EMP at the far end of each.
	void EmpGrid(Simulation &sim)
	{
		for (int y = 20; y < 360; y += 2)
		{
			FillArea(sim, PT_METL, 20, y, 590, y);
			sim.CreateParticle(-3, 591, y, PT_EMP, -1);
		}
	}

	// Every eight frames a fresh spark at the left end of each wire.
	void SparkWires(Simulation &sim, int frame)
	{
		if (frame % 8 == 0)
		{
			for (int y = 20; y < 360; y += 2)
			{
				sim.CreateParticle(-2, 20, y, PT_SPRK, -1);
			}
		}
	}

	// A stone floor with rows of bombs above it.
	void BombRain(Simulation &sim)
	{
		FillArea(sim, PT_STNE, CELL, 340, XRES - CELL - 1, YRES - CELL - 1);
		for (int y = 40; y < 300; y += 24)
		{
			for (int x = 20 + (y / 24) % 2 * 12; x < XRES - 20; x += 24)
			{
				sim.CreateParticle(-3, x, y, PT_BOMB, -1);
			}
		}
	}

	void RunFullDust(benchmark::State &state)
	{
		RunFrames(state, &FullDust, nullptr, 0);
	}

	void RunSoapBath(benchmark::State &state)
	{
		RunFrames(state, &SoapBath, nullptr, 120);
	}

	void RunEmpGrid(benchmark::State &state)
	{
		RunFrames(state, &EmpGrid, &SparkWires, 0);
	}

	void RunBombRain(benchmark::State &state)
	{
		RunFrames(state, &BombRain, nullptr, 150);
	}
}

BENCHMARK(RunFullDust)->Unit(benchmark::kMillisecond);
BENCHMARK(RunSoapBath)->Unit(benchmark::kMillisecond);
BENCHMARK(RunEmpGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(RunBombRain)->Unit(benchmark::kMillisecond);
