// The fixed worlds of the frame benchmarks, shared with the test that keeps their states:
// a world is built by one of these on a fresh seeded world with a solid edge.
#pragma once
#include "simulation/Simulation.h"
#include "simulation/ElementNumbers.h"

// Every cell of the rectangle, corners included, forced full of type t.
inline void FillArea(Simulation &sim, int t, int x1, int y1, int x2, int y2)
{
	for (int y = y1; y <= y2; y++)
	{
		for (int x = x1; x <= x2; x++)
		{
			sim.CreateParticle(-3, x, y, t, -1);
		}
	}
}

// The generator state and edge of every benchmark world before it is built.
inline void SeedWorld(Simulation &sim)
{
	sim.rng.SetState({ 0x5EED, 614 });
	sim.ApplyEdgeMode(EDGE_SOLID);
}

constexpr int liveX1 = CELL;
constexpr int liveY1 = CELL;
constexpr int liveX2 = XRES - CELL - 1;
constexpr int liveY2 = YRES - CELL - 1;

inline void EmptyWorld(Simulation &)
{
}

// The yardstick of the element benchmarks: the live area full of dust.
inline void FullDust(Simulation &sim)
{
	FillArea(sim, PT_DUST, liveX1, liveY1, liveX2, liveY2);
}

inline void WaterWorld(Simulation &sim)
{
	FillArea(sim, PT_WATR, liveX1, liveY1, liveX2, liveY2);
}

// A solid that never moves and only conducts heat.
inline void DiamondWorld(Simulation &sim)
{
	FillArea(sim, PT_DMND, liveX1, liveY1, liveX2, liveY2);
}

// A solid that conducts heat and electricity.
inline void MetalWorld(Simulation &sim)
{
	FillArea(sim, PT_METL, liveX1, liveY1, liveX2, liveY2);
}

// Powders, liquids and gases side by side on a floor, with ambient heat.
inline void MixedWorld(Simulation &sim)
{
	sim.aheat_enable = 1;
	FillArea(sim, PT_DMND, liveX1, 360, liveX2, 362);
	FillArea(sim, PT_DUST, 20, 200, 140, 350);
	FillArea(sim, PT_STNE, 150, 250, 250, 350);
	FillArea(sim, PT_WATR, 260, 150, 380, 350);
	FillArea(sim, PT_OIL, 390, 250, 470, 350);
	FillArea(sim, PT_GAS, 480, 100, 600, 350);
	for (int i = 0; i <= sim.lastActiveIndex; i++)
	{
		if (sim.parts[i].type == PT_OIL)
		{
			sim.parts[i].temp = 320.0f;
		}
	}
}

// A cloud of dust pulled together by its own Newtonian gravity.
inline void GravityWorld(Simulation &sim)
{
	sim.gravityMode = GRAV_OFF;
	sim.EnableNewtonianGravity(true);
	FillArea(sim, PT_DUST, 150, 100, 450, 280);
}
