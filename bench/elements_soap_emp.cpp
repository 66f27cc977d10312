// Per-frame costs of worlds kept busy by the soap, EMP and bomb callbacks, beside the world
// full of dust as the yardstick of the same run: a bath of soap after a pressure kick, the
// sparked metal grid with an EMP at the end of every wire, and bombs falling on a floor.
// All of them run with one worker (the argument "workers"): the pool would otherwise speed
// up the frame preparation of the yardstick and not the element callbacks.
#include "BenchWorkers.h"
#include "BenchWorld.h"

namespace
{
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

	void RunFramesWithWorkers(benchmark::State &state, void (*build)(Simulation &), void (*everyFrame)(Simulation &, int),
		int rebuildEvery)
	{
		UseWorkers workers(state);
		RunFrames(state, build, everyFrame, rebuildEvery);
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
}

BENCHMARK_CAPTURE(RunFramesWithWorkers, FullDust, &FullDust, nullptr, 0)->ArgName("workers")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFramesWithWorkers, SoapBath, &SoapBath, nullptr, 120)->ArgName("workers")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFramesWithWorkers, EmpGrid, &EmpGrid, &SparkWires, 0)->ArgName("workers")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFramesWithWorkers, BombRain, &BombRain, nullptr, 150)->ArgName("workers")->Arg(1)->Unit(benchmark::kMillisecond);
