// Small helpers that many element updates share: changing and creating particles, reading
// a cell's matter or energy, visiting the cells around a particle, and handing amounts
// down to a neighbour.
#pragma once
#include "simulation/SimulationConfig.h"
#include <array>
#include <cstddef>
#include <cstdint>

class Simulation;

// Changes particle i at (x, y) to t; false when the change removed it (t is disabled),
// so that the caller writes nothing into the freed slot.
bool RetypeKeeps(Simulation *sim, int i, int x, int y, int t);
// A particle of type t forced into (x, y) at temperature temp; -1 when none was made.
int CreateWithTemperature(Simulation *sim, int x, int y, int t, float temp);
// The particle map entry at (x, y), or the energy map entry where the cell holds no matter.
int MatterOrEnergyAt(const Simulation *sim, int x, int y);

// Visits the particle map entries within radius cells of (x, y) column by column (dx outer,
// dy inner, each from the lowest offset up), skipping the own cell and empty cells.
// visit(dx, dy, entry) returns true to end the visit; the result says whether it did.
template<typename Visit>
bool VisitNeighbours(int (*pmap)[XRES], int x, int y, int radius, Visit &&visit)
{
	for (int dx = -radius; dx <= radius; dx++)
	{
		for (int dy = -radius; dy <= radius; dy++)
		{
			if (!dx && !dy)
			{
				continue;
			}
			int r = pmap[y + dy][x + dx];
			if (r && visit(dx, dy, r))
			{
				return true;
			}
		}
	}
	return false;
}

// Whether the square of cells within radius of (x, y), the own cell included, holds a type
// that table marks: a quick row by row test before a scan in a fixed order, for elements
// that react to few types and mostly sit among others.
template<std::size_t N>
inline bool AnyNearby(int (*pmap)[XRES], int x, int y, int radius, const std::array<bool, N> &table)
{
	bool any = false;
	for (int dy = -radius; dy <= radius; dy++)
	{
		const int *row = &pmap[y + dy][x - radius];
		for (int k = 0; k <= 2 * radius; k++)
		{
			any |= table[TYP(row[k])];
		}
	}
	return any;
}

// Hands amounts down to a neighbour of the same kind (QRTZ and EXOT growth and electrons,
// MERC units): the neighbour gets half the difference, or the single unit of a difference
// of one. Amounts may hold anything a script set, so the difference is taken in 64 bits.
inline void ShareDown(int &own, int &neighbour)
{
	std::int64_t difference = std::int64_t(own) - neighbour;
	std::int64_t moved = difference == 1 ? 1 : difference / 2;
	neighbour = int(neighbour + moved);
	own = int(own - moved);
}
