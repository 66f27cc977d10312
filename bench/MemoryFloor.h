// The memory floor of a pass over the particles: one read-modify-write pass over as many
// records as the world has slots, of the particle's size, and one read of as many more.
// Registered beside the frame benchmarks, it gives their figures a yardstick measured in
// the same run on the same loaded machine.
#pragma once
#include "simulation/Particle.h"
#include "simulation/SimulationConfig.h"
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

inline void MemoryFloor(benchmark::State &state)
{
	std::vector<Particle> written(MAX_PARTS);
	std::vector<Particle> read(MAX_PARTS);
	for (int i = 0; i < MAX_PARTS; i++)
	{
		written[i].temp = float(i);
		read[i].life = i % 7;
	}
	for (auto _ : state)
	{
		for (Particle &part : written)
		{
			part.temp += 1.0f;
			part.life++;
		}
		unsigned sum = 0;
		for (const Particle &part : read)
		{
			sum += unsigned(part.life);
		}
		benchmark::DoNotOptimize(sum);
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(std::int64_t(state.iterations()) * MAX_PARTS * std::int64_t(sizeof(Particle)) * 3);
}

BENCHMARK(MemoryFloor)->Unit(benchmark::kMillisecond);
