// What the simulation benchmarks share: the one catalog of the process and filled areas.
#pragma once
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"

inline SimulationCatalog &Catalog()
{
	static SimulationCatalog catalog;
	return catalog;
}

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
