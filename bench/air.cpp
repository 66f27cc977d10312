// Per-call costs of the air step, the heat step and one Newtonian gravity solve.
#include "simulation/AirField.h"
#include "simulation/GravitySolver.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <benchmark/benchmark.h>
#include <xmmintrin.h>
#include <memory>

namespace
{
// A world with moving air, pressure waves, warm spots and a few walls, so that the wall
// walks and the interpolation take their usual share.
struct AirWorld
{
	std::unique_ptr<SimulationCatalog> catalog = SimulationCatalog::Exists() ? nullptr : std::make_unique<SimulationCatalog>();
	std::unique_ptr<Simulation> sim = std::make_unique<Simulation>();

	AirWorld()
	{
		// The program runs with flush-to-zero and denormals-are-zero; decaying air would
		// otherwise spend most of its time on denormal arithmetic.
		_mm_setcsr(_mm_getcsr() | 0x8040);
		AirField &air = *sim->airField;
		for (int y = 0; y < YCELLS; y++)
		{
			for (int x = 0; x < XCELLS; x++)
			{
				sim->pressure[y][x] = float((x * 7 + y * 3) % 41) - 20.0f;
				sim->velocityX[y][x] = float((x * 5 + y * 11) % 17) - 8.0f;
				sim->velocityY[y][x] = float((x * 13 + y * 2) % 19) - 9.0f;
				sim->ambientHeat[y][x] = 250.0f + float((x * 3 + y * 17) % 500);
			}
		}
		for (int x = 40; x < 110; x++)
		{
			air.airBlockMap[30][x] = 1;
			air.heatBlockMap[60][x] = HEAT_BLOCKED;
		}
	}
};

void UpdateAir(benchmark::State &state)
{
	AirWorld world;
	for (auto _ : state)
	{
		world.sim->airField->UpdateAir();
		benchmark::DoNotOptimize(world.sim->pressure[48][76]);
	}
}
BENCHMARK(UpdateAir)->Unit(benchmark::kMicrosecond);

void UpdateHeat(benchmark::State &state)
{
	AirWorld world;
	for (auto _ : state)
	{
		world.sim->airField->UpdateHeat();
		benchmark::DoNotOptimize(world.sim->ambientHeat[48][76]);
	}
}
BENCHMARK(UpdateHeat)->Unit(benchmark::kMicrosecond);

// One exchange that hands new masses over and waits for the previous job: with nothing
// else to do on the main thread this is the worker's time for one solve.
void GravitySolve(benchmark::State &state)
{
	GravitySolver solver;
	GravityInput input;
	GravityOutput output;
	solver.Exchange(output, input, true);
	float mass = 1.0f;
	for (auto _ : state)
	{
		input.mass.Fill(0.0f);
		input.mass[40][60] = mass;
		input.mass[70][120] = 2.0f;
		mass += 1.0f;
		solver.Exchange(output, input, false);
		benchmark::DoNotOptimize(output.forceX[40][63]);
	}
}
BENCHMARK(GravitySolve)->Unit(benchmark::kMicrosecond);
}
