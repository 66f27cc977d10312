// Per-frame costs of pipe networks carrying particles, of portal pairs moving a stream of
// powder, and of a sky full of lightning.
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <benchmark/benchmark.h>
#include <xmmintrin.h>
#include <memory>

namespace
{
struct PipeWorld
{
	std::unique_ptr<SimulationCatalog> catalog = SimulationCatalog::Exists() ? nullptr : std::make_unique<SimulationCatalog>();
	std::unique_ptr<Simulation> sim = std::make_unique<Simulation>();

	PipeWorld()
	{
		// The program runs with flush-to-zero and denormals-are-zero.
		_mm_setcsr(_mm_getcsr() | 0x8040);
		sim->rng.SetState({ 0x12345678ULL, 614 });
	}

	void Fill(int t, int x1, int y1, int x2, int y2)
	{
		for (int y = y1; y <= y2; y++)
		{
			for (int x = x1; x <= x2; x++)
			{
				sim->CreateParticle(-3, x, y, t, -1);
			}
		}
	}

	void Frames(int count)
	{
		for (int k = 0; k < count; k++)
		{
			sim->UpdateUpTo(MAX_PARTS);
		}
	}
};

// Horizontal pipes every eight rows across the world, built and coloured from an exit at
// their right end (untimed), then fed with water at their left end every frame.
void PipeNetwork(benchmark::State &state)
{
	PipeWorld world;
	Simulation &sim = *world.sim;
	for (int y = 12; y < 370; y += 8)
	{
		world.Fill(PT_PIPE, 10, y, 590, y);
	}
	world.Frames(59);
	for (int y = 12; y < 370; y += 8)
	{
		sim.DeleteParticleAt(591, y);
	}
	world.Frames(700);
	for (auto _ : state)
	{
		state.PauseTiming();
		for (int y = 12; y < 370; y += 8)
		{
			int r = sim.pmap[y][10];
			if (r && TYP(r) == PT_PIPE && !(sim.parts[ID(r)].ctype & PMAPMASK))
			{
				sim.parts[ID(r)].ctype = PT_WATR;
			}
		}
		state.ResumeTiming();
		sim.UpdateUpTo(MAX_PARTS);
		benchmark::DoNotOptimize(sim.parts[0].ctype);
	}
	state.counters["particles"] = sim.partCount;
}
BENCHMARK(PipeNetwork)->Unit(benchmark::kMillisecond);

// Ten portal pairs of one channel; sand poured onto each entrance every frame comes out of
// the exits and is cleared away (untimed) when it piles up.
void PortalStream(benchmark::State &state)
{
	PipeWorld world;
	Simulation &sim = *world.sim;
	for (int k = 0; k < 10; k++)
	{
		world.Fill(PT_PRTI, 20 + 55 * k, 100, 40 + 55 * k, 101);
		world.Fill(PT_PRTO, 20 + 55 * k, 300, 40 + 55 * k, 301);
	}
	for (auto _ : state)
	{
		state.PauseTiming();
		for (int k = 0; k < 10; k++)
		{
			for (int x = 20 + 55 * k; x <= 40 + 55 * k; x++)
			{
				sim.CreateParticle(-1, x, 96, PT_SAND, -1);
			}
		}
		if (sim.partCount > 60000)
		{
			// The sand piled up below the exits.
			sim.ClearArea(4, 303, 603, 76);
		}
		state.ResumeTiming();
		sim.UpdateUpTo(MAX_PARTS);
		benchmark::DoNotOptimize(sim.parts[0].type);
	}
	state.counters["particles"] = sim.partCount;
}
BENCHMARK(PortalStream)->Unit(benchmark::kMillisecond);

// Forty bolts of full strength drawn over a field of gas every 30 frames.
void LightningStorm(benchmark::State &state)
{
	PipeWorld world;
	Simulation &sim = *world.sim;
	world.Fill(PT_GAS, 4, 250, 607, 379);
	int frame = 0;
	for (auto _ : state)
	{
		if (frame % 30 == 0)
		{
			state.PauseTiming();
			for (int k = 0; k < 40; k++)
			{
				sim.CreateParticle(-1, 10 + 15 * k, 20, PT_LIGH, 55);
			}
			state.ResumeTiming();
		}
		sim.UpdateUpTo(MAX_PARTS);
		frame++;
		benchmark::DoNotOptimize(sim.parts[0].type);
	}
	state.counters["particles"] = sim.partCount;
}
BENCHMARK(LightningStorm)->Unit(benchmark::kMillisecond);
}
