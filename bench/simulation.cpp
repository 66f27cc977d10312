// Per-frame cost of the simulation on fixed seeded worlds, split into the frame
// preparation and the particle pass (counters prepare_us and step_us, per frame). The
// worlds run with the processor's denormal modes set, as the program sets them at start,
// with 1, 2, 4 and 8 workers (the argument "workers"). MemoryFloor, in the same run, is the
// least that any pass over every particle record can cost on this machine.
#include "BenchWorkers.h"
#include "MemoryFloor.h"
#include "BenchWorld.h"
#include "platform/MainLoop.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace
{
	// One measured frame, kept out of line so that an instruction-counting profiler can
	// collect exactly the measured frames (callgrind --toggle-collect='*MeasuredFrame*').
	[[gnu::noinline]] void MeasuredFrame(Simulation &sim, double &prepare, double &step)
	{
		using Clock = std::chrono::steady_clock;
		auto start = Clock::now();
		sim.PrepareStep();
		auto prepared = Clock::now();
		sim.StepParticles(0, MAX_PARTS);
		auto stepped = Clock::now();
		sim.frameCount++;
		prepare += std::chrono::duration<double, std::micro>(prepared - start).count();
		step += std::chrono::duration<double, std::micro>(stepped - prepared).count();
	}

	void RunWorld(benchmark::State &state, void (*build)(Simulation &))
	{
		UseWorkers workers(state);
		auto sim = SeededWorld(build);
		// Settle into the steady state before measuring.
		for (int k = 0; k < 10; k++)
		{
			sim->UpdateUpTo(MAX_PARTS);
		}
		double prepare = 0.0;
		double step = 0.0;
		for (auto _ : state)
		{
			MeasuredFrame(*sim, prepare, step);
		}
		state.counters["prepare_us"] = benchmark::Counter(prepare, benchmark::Counter::kAvgIterations);
		state.counters["step_us"] = benchmark::Counter(step, benchmark::Counter::kAvgIterations);
		state.counters["particles"] = double(sim->partCount);
		state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
	}
}

BENCHMARK_CAPTURE(RunWorld, Empty, &EmptyWorld)->Apply(ForWorkerCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunWorld, FullDust, &FullDust)->Apply(ForWorkerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunWorld, FullWater, &WaterWorld)->Apply(ForWorkerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunWorld, MixedWithAmbientHeat, &MixedWorld)->Apply(ForWorkerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunWorld, NewtonianGravity, &GravityWorld)->Apply(ForWorkerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunWorld, FullDiamond, &DiamondWorld)->Apply(ForWorkerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunWorld, FullMetal, &MetalWorld)->Apply(ForWorkerCounts)->Unit(benchmark::kMillisecond);
