// Per-frame costs of worlds kept busy by the devices and the last elements (sensors,
// pistons, powered pipes, a spreading virus, a block of HEAC, fighters chasing a stickman),
// beside the world full of dust as the yardstick of the same run. Each world is one build
// function (and, where it is driven, one function that acts before each frame) and one line
// in the list at the end.
#include "BenchWorld.h"

namespace
{
	// 240 sensors of the four scanning kinds at radius 25 among 48,000 cells of dust on a
	// diamond floor.
	void SensorField(Simulation &sim)
	{
		const int kinds[] = { PT_DTEC, PT_TSNS, PT_LSNS, PT_VSNS };
		FillArea(sim, PT_DMND, 100, 360, 511, 363);
		int placed = 0;
		for (int y = 200; y < 360; y++)
		{
			for (int x = 106; x < 406; x++)
			{
				bool sensor = (x - 106) % 15 == 7 && (y - 200) % 13 == 6;
				int i = sim.CreateParticle(-3, x, y, sensor ? kinds[placed % 4] : PT_DUST, -1);
				if (sensor && i >= 0)
				{
					sim.parts[i].tmp2 = 25;
					sim.parts[i].ctype = PT_DUST;
					placed++;
				}
			}
		}
	}

	// 50 pistons in five rows, each under a frame eleven cells wide that carries dust.
	void PistonRows(Simulation &sim)
	{
		for (int row = 0; row < 5; row++)
		{
			int y = 80 + row * 64;
			for (int column = 0; column < 10; column++)
			{
				int x = 40 + column * 56;
				FillArea(sim, PT_PSTN, x, y, x, y + 1);
				// Two cells from the base each, too far apart for a spark to pass between them.
				sim.CreateParticle(-3, x - 2, y + 1, PT_PSCN, -1);
				sim.CreateParticle(-3, x + 2, y + 1, PT_NSCN, -1);
				FillArea(sim, PT_FRME, x - 5, y - 1, x + 5, y - 1);
				FillArea(sim, PT_DUST, x - 5, y - 5, x + 5, y - 2);
			}
		}
	}

	// Every eight frames each piston is sparked to extend, then the next time to retract.
	void SparkPistons(Simulation &sim, int frame)
	{
		if (frame % 8)
		{
			return;
		}
		int side = frame % 16 ? 2 : -2;
		for (int row = 0; row < 5; row++)
		{
			for (int column = 0; column < 10; column++)
			{
				sim.CreateParticle(-2, 40 + column * 56 + side, 80 + row * 64 + 1, PT_SPRK, -1);
			}
		}
	}

	// Powered pipes every eight rows, built and coloured from an exit at their right end,
	// each with a PSCN beside its left end and an NSCN above its middle.
	void PoweredPipes(Simulation &sim)
	{
		for (int y = 12; y < 370; y += 8)
		{
			FillArea(sim, PT_PPIP, 10, y, 590, y);
			sim.CreateParticle(-3, 9, y, PT_PSCN, -1);
			sim.CreateParticle(-3, 300, y - 1, PT_NSCN, -1);
		}
		for (int k = 0; k < 59; k++)
		{
			sim.UpdateUpTo(MAX_PARTS);
		}
		for (int y = 12; y < 370; y += 8)
		{
			sim.DeleteParticleAt(591, y);
		}
		for (int k = 0; k < 700; k++)
		{
			sim.UpdateUpTo(MAX_PARTS);
		}
	}

	// Every eight frames each pipe is switched on, the next time off.
	void SparkPipes(Simulation &sim, int frame)
	{
		if (frame % 8)
		{
			return;
		}
		bool on = !(frame % 16);
		for (int y = 12; y < 370; y += 8)
		{
			sim.CreateParticle(-2, on ? 9 : 300, on ? y : y - 1, PT_SPRK, -1);
		}
	}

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
}

BENCHMARK(RunFullDust)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFrames, SensorField, &SensorField, nullptr, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFrames, PistonRows, &PistonRows, &SparkPistons, 160)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFrames, PoweredPipes, &PoweredPipes, &SparkPipes, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFrames, VirusInDust, &VirusInDust, nullptr, 300)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFrames, HeatConductorBlock, &HeatConductorBlock, nullptr, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFrames, FightersChasingAStickman, &FightersChasingAStickman, nullptr, 300)->Unit(benchmark::kMillisecond);
