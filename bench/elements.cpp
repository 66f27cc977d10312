// Per-frame costs of worlds kept busy by element callbacks: a burning forest and a grid of
// metal wires carrying sparks.
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <benchmark/benchmark.h>
#include <xmmintrin.h>
#include <memory>

namespace
{
struct ElementWorld
{
	std::unique_ptr<SimulationCatalog> catalog = SimulationCatalog::Exists() ? nullptr : std::make_unique<SimulationCatalog>();
	std::unique_ptr<Simulation> sim = std::make_unique<Simulation>();

	ElementWorld()
	{
		// The program runs with flush-to-zero and denormals-are-zero.
		_mm_setcsr(_mm_getcsr() | 0x8040);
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
};

// Columns of wood with gunpowder and oil between them on a stone floor, lit along the
// bottom; the world is rebuilt (untimed) every 100 frames so that something keeps burning.
void BuildForest(ElementWorld &world)
{
	Simulation &sim = *world.sim;
	sim.ClearAll();
	sim.rng.SetState({ 0x12345678ULL, 614 });
	world.Fill(PT_STNE, 4, 360, 607, 379);
	for (int x = 10; x < 600; x += 12)
	{
		world.Fill(PT_WOOD, x, 150, x + 5, 359);
		world.Fill(PT_GUNP, x + 6, 300, x + 8, 359);
		world.Fill(PT_OIL, x + 9, 330, x + 11, 359);
	}
	world.Fill(PT_FIRE, 10, 355, 600, 356);
}

void BurningWorld(benchmark::State &state)
{
	ElementWorld world;
	int frame = 0;
	for (auto _ : state)
	{
		if (frame % 100 == 0)
		{
			state.PauseTiming();
			BuildForest(world);
			state.ResumeTiming();
		}
		world.sim->UpdateUpTo(MAX_PARTS);
		frame++;
		benchmark::DoNotOptimize(world.sim->parts[0].type);
	}
	state.counters["particles"] = world.sim->partCount;
}
BENCHMARK(BurningWorld)->Unit(benchmark::kMillisecond);

// Horizontal metal wires every other row over most of the world; every eight frames a
// fresh spark is set at the left end of each wire, so that about four spark fronts run
// along every wire at any time.
void SparkedGrid(benchmark::State &state)
{
	ElementWorld world;
	Simulation &sim = *world.sim;
	sim.rng.SetState({ 0x12345678ULL, 614 });
	for (int y = 20; y < 360; y += 2)
	{
		world.Fill(PT_METL, 20, y, 590, y);
	}
	int frame = 0;
	for (auto _ : state)
	{
		if (frame % 8 == 0)
		{
			for (int y = 20; y < 360; y += 2)
			{
				sim.CreateParticle(-2, 20, y, PT_SPRK, -1);
			}
		}
		sim.UpdateUpTo(MAX_PARTS);
		frame++;
		benchmark::DoNotOptimize(sim.parts[0].type);
	}
	state.counters["particles"] = sim.partCount;
}
BENCHMARK(SparkedGrid)->Unit(benchmark::kMillisecond);
}
