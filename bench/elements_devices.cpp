// Per-frame costs of worlds kept busy by the last elements, beside the world full of dust
// as the yardstick of the same run: a virus spreading through a block of dust, a block of
// the heat conductor, and a hundred fighters chasing a stickman.
#include "BenchWorld.h"

namespace
{
	// 300 by 180 cells of dust in a diamond tub, with a line of virus on top.
	void VirusInDust(Simulation &sim)
	{
		FillArea(sim, PT_DMND, 150, 360, 461, 363);
		FillArea(sim, PT_DMND, 150, 170, 153, 359);
		FillArea(sim, PT_DMND, 458, 170, 461, 359);
		FillArea(sim, PT_DUST, 154, 180, 453, 359);
		FillArea(sim, PT_VIRS, 154, 178, 453, 179);
	}

	// 300 by 180 cells of HEAC, hot on the left and cold on the right.
	void HeatConductorBlock(Simulation &sim)
	{
		FillArea(sim, PT_HEAC, 154, 180, 453, 359);
		for (int i = 0; i <= sim.lastActiveIndex; i++)
		{
			Particle &part = sim.parts[i];
			part.temp = part.x < 300.0f ? 1500.0f : 100.0f;
		}
	}

	// A stone floor, a stickman in the middle and a hundred fighters in rows above it.
	void FightersChasingAStickman(Simulation &sim)
	{
		FillArea(sim, PT_STNE, CELL, 340, XRES - CELL - 1, YRES - CELL - 1);
		sim.CreateParticle(-1, XRES / 2, 320, PT_STKM, -1);
		for (int k = 0; k < MAX_FIGHTERS; k++)
		{
			sim.CreateParticle(-1, 20 + (k % 25) * 23, 60 + (k / 25) * 60, PT_FIGH, -1);
		}
	}

	void RunVirusInDust(benchmark::State &state)
	{
		RunFrames(state, &VirusInDust, nullptr, 300);
	}

	void RunHeatConductorBlock(benchmark::State &state)
	{
		RunFrames(state, &HeatConductorBlock, nullptr, 0);
	}

	void RunFightersChasingAStickman(benchmark::State &state)
	{
		RunFrames(state, &FightersChasingAStickman, nullptr, 300);
	}
}

BENCHMARK(RunFullDust)->Unit(benchmark::kMillisecond);
BENCHMARK(RunVirusInDust)->Unit(benchmark::kMillisecond);
BENCHMARK(RunHeatConductorBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(RunFightersChasingAStickman)->Unit(benchmark::kMillisecond);
