// Per-frame costs of worlds kept busy by the gel, mercury, exotic matter, gas and light
// cycle callbacks, beside the world full of dust as the yardstick of the same run: tubs of
// gel, of hot mercury that keeps spreading and of exotic matter, a box of hydrogen and
// Boyle gas, and fifty light cycles racing in an empty world.
#include "BenchWorld.h"

namespace
{
	// A diamond tub whose inside spans x1..x2 above the floor row y2 + 1, from y1 up.
	void Tub(Simulation &sim, int x1, int y1, int x2, int y2)
	{
		FillArea(sim, PT_DMND, x1 - 4, y2 + 1, x2 + 4, y2 + 4);
		FillArea(sim, PT_DMND, x1 - 4, y1 - 10, x1 - 1, y2);
		FillArea(sim, PT_DMND, x2 + 1, y1 - 10, x2 + 4, y2);
	}

	// 300 by 180 cells of a liquid in a tub; each particle gets temp when it is above 0.
	void TubOf(Simulation &sim, int type, float temp)
	{
		Tub(sim, 154, 180, 453, 359);
		FillArea(sim, type, 154, 180, 453, 359);
		if (temp > 0.0f)
		{
			for (int i = 0; i <= sim.lastActiveIndex; i++)
			{
				if (sim.parts[i].type == type)
				{
					sim.parts[i].temp = temp;
				}
			}
		}
	}

	// Gel that pulls itself together.
	void GelTub(Simulation &sim)
	{
		TubOf(sim, PT_GEL, 0.0f);
	}

	// Mercury at 2000 K holds four units a particle: the block spreads into new particles
	// over the frames and fills the world above it.
	void HotMercury(Simulation &sim)
	{
		TubOf(sim, PT_MERC, 2000.0f);
	}

	void ExoticTub(Simulation &sim)
	{
		TubOf(sim, PT_EXOT, 0.0f);
	}

	// A closed diamond box, its left half hydrogen and its right half Boyle gas.
	void GasBox(Simulation &sim)
	{
		FillArea(sim, PT_DMND, 100, 80, 511, 83);
		FillArea(sim, PT_DMND, 100, 340, 511, 343);
		FillArea(sim, PT_DMND, 100, 84, 103, 339);
		FillArea(sim, PT_DMND, 508, 84, 511, 339);
		FillArea(sim, PT_H2, 104, 84, 305, 339);
		FillArea(sim, PT_BOYL, 306, 84, 507, 339);
	}

	// Fifty cycle heads spread over the world, each with a trail of 40 cells.
	void LightCycles(Simulation &sim)
	{
		for (int k = 0; k < 50; k++)
		{
			int i = sim.CreateParticle(-3, 30 + (k % 10) * 56, 40 + (k / 10) * 70, PT_TRON, -1);
			if (i >= 0)
			{
				sim.parts[i].tmp2 = 40;
			}
		}
	}
}

BENCHMARK(RunFullDust)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFrames, GelTub, &GelTub, nullptr, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFrames, HotMercury, &HotMercury, nullptr, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFrames, ExoticTub, &ExoticTub, nullptr, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFrames, GasBox, &GasBox, nullptr, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFrames, LightCycles, &LightCycles, nullptr, 0)->Unit(benchmark::kMillisecond);
