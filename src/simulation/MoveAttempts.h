// The moves tried for one particle within one step of its update. The outcomes that need
// no interaction (a move within the particle's own cell, a refusal by an occupant that
// plainly bounces the mover) are settled inline; all others go to Simulation::FinishMove.
#pragma once
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <cstdint>
#include <limits>

class MoveAttempts
{
	Simulation &sim;
	const SimulationCatalog &catalog;
	int i;
	int x;
	int y;
	bool loop;
	// The canMove row of the mover while it is a type whose plain bounces need no
	// evaluation (a valid type that is no energy particle), else null.
	const std::uint8_t *bounceRow = nullptr;
	// The target cell of the last attempt when it was a plain bounce; nothing that decides
	// a plain bounce has changed since, so the same cell is refused again at once. INT_MIN
	// is no cell: CellCoordinate never gives it.
	int refusedX = std::numeric_limits<int>::min();
	int refusedY = 0;

	void TakeType()
	{
		int t = sim.parts[i].type;
		bool plain = t > 0 && t < PT_NUM && t != PT_PHOT && !(catalog.elements[t].Properties & TYPE_ENERGY);
		bounceRow = plain ? catalog.canMove[t] : nullptr;
	}

public:
	// Particle i stands at cell (x, y) for these attempts.
	MoveAttempts(Simulation &sim, const SimulationCatalog &catalog, int i, int x, int y) :
		sim(sim), catalog(catalog), i(i), x(x), y(y), loop(sim.edgeMode == EDGE_LOOP)
	{
		TakeType();
	}

	// The common refusals without the full evaluation: an occupied grid cell outside any
	// wall whose occupant plainly bounces the mover, and a cell in a wall block that stops
	// the mover, unless wood stands there (a fast mover saws it). The full evaluation gives
	// 0 there, and nothing more happens on such a refusal.
	bool PlainBounce(int nx, int ny) const
	{
		if (!bounceRow || !InGrid(nx, ny))
		{
			return false;
		}
		int seen = sim.pmap[ny][nx];
		if (int wall = sim.wallMap[unsigned(ny) / CELL][unsigned(nx) / CELL])
		{
			// The walls that stop every type, the common ones, need no look at the mover.
			bool stops = wall == WL_WALL || wall == WL_WALLELEC || wall == WL_ALLOWAIR ||
				sim.IsWallBlocking(nx, ny, sim.parts[i].type);
			return stops && (!seen || TYP(sim.parts[ID(seen)].type) != PT_WOOD);
		}
		if (!seen)
		{
			return false;
		}
		int seenType = TYP(sim.parts[ID(seen)].type);
		return bounceRow[seenType] == CANMOVE_BOUNCE && seenType != PT_WOOD;
	}

	// Simulation::PerformMove from the particle's cell: 1 moved, 0 refused, -1 removed.
	[[gnu::always_inline]] int Try(float nxf, float nyf)
	{
		if (loop)
		{
			nxf = WrapLoopX(nxf);
			nyf = WrapLoopY(nyf);
		}
		return TryCell(nxf, nyf, CellCoordinate(nxf), CellCoordinate(nyf));
	}

	// Try for a target whose cell (nx, ny) is known, which holds outside the loop edge
	// mode.
	[[gnu::always_inline]] int TryKnownCell(float nxf, float nyf, int nx, int ny)
	{
		return loop ? Try(nxf, nyf) : TryCell(nxf, nyf, nx, ny);
	}

private:
	// Try after the loop wrap, for the target's cell (nx, ny).
	[[gnu::always_inline]] int TryCell(float nxf, float nyf, int nx, int ny)
	{
		Particle &part = sim.parts[i];
		if (!part.type)
		{
			return 0;
		}
		if (nx == x && ny == y)
		{
			part.x = nxf;
			part.y = nyf;
			return 1;
		}
		if (nx == refusedX && ny == refusedY)
		{
			return 0;
		}
		if (PlainBounce(nx, ny))
		{
			refusedX = nx;
			refusedY = ny;
			return 0;
		}
		refusedX = std::numeric_limits<int>::min();
		int moved = sim.FinishMove(i, x, y, nxf, nyf, nx, ny);
		TakeType();
		return moved;
	}
};
