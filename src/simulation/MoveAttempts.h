// The moves tried for one particle within one step of its update. The outcomes that need
// no interaction (a move within the particle's own cell or into a plain empty cell, a
// refusal by an occupant that plainly bounces the mover or by a wall) are settled inline;
// all others go to Simulation::FinishMove.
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
	// The walls that stop every type, the common ones, need no look at the mover.
	static bool StopsEveryType(int wall)
	{
		return wall == WL_WALL || wall == WL_WALLELEC || wall == WL_ALLOWAIR;
	}

	// Whether a wall that keeps a mover of type t out of the cell whose map entry is seen
	// refuses the move without any effect. Not so for wood, which a fast mover saws, nor for
	// a switch met by TRON: the switch decides that move before any wall is looked at.
	static bool WallRefusesPlainly(const Simulation &sim, int t, int seen)
	{
		if (!seen)
		{
			return true;
		}
		int seenType = TYP(sim.parts[ID(seen)].type);
		return seenType != PT_WOOD && !(seenType == PT_SWCH && t == PT_TRON);
	}

	// Particle i stands at cell (x, y) for these attempts.
	MoveAttempts(Simulation &sim, const SimulationCatalog &catalog, int i, int x, int y) :
		sim(sim), catalog(catalog), i(i), x(x), y(y), loop(sim.edgeMode == EDGE_LOOP)
	{
		TakeType();
	}

	// How an attempt at a cell ends where that needs no full evaluation.
	enum class Plain
	{
		// The full evaluation refuses the move, and nothing more happens.
		Refused,
		// The full evaluation lets the mover into the empty cell without any interaction.
		Enters,
		// Anything else.
		Evaluated
	};

	// The common plain outcomes: an occupied grid cell outside any wall whose occupant
	// plainly bounces the mover, and a cell in a wall block that stops the mover where that
	// wall refuses plainly (WallRefusesPlainly), are refused; an empty cell outside any wall
	// is entered by a mover that swaps into empty cells, unless CNCT's own rule or an
	// electron hole at the mover's block may hold it back.
	[[gnu::always_inline]] Plain PlainOutcome(int nx, int ny) const
	{
		if (!bounceRow || !InGrid(nx, ny))
		{
			return Plain::Evaluated;
		}
		int seen = sim.pmap[ny][nx];
		if (int wall = sim.wallMap[unsigned(ny) / CELL][unsigned(nx) / CELL])
		{
			int t = sim.parts[i].type;
			bool stops = StopsEveryType(wall) || sim.IsWallBlocking(nx, ny, t);
			return stops && WallRefusesPlainly(sim, t, seen) ? Plain::Refused : Plain::Evaluated;
		}
		if (!seen)
		{
			bool enters = bounceRow[0] == CANMOVE_SWAP && sim.parts[i].type != PT_CNCT &&
				!(InGrid(x, y) && sim.wallMap[unsigned(y) / CELL][unsigned(x) / CELL] == WL_EHOLE);
			return enters ? Plain::Enters : Plain::Evaluated;
		}
		int seenType = TYP(sim.parts[ID(seen)].type);
		return bounceRow[seenType] == CANMOVE_BOUNCE && seenType != PT_WOOD ? Plain::Refused : Plain::Evaluated;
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
		Plain outcome = PlainOutcome(nx, ny);
		if (outcome == Plain::Refused)
		{
			refusedX = nx;
			refusedY = ny;
			return 0;
		}
		refusedX = std::numeric_limits<int>::min();
		if (outcome == Plain::Enters)
		{
			return sim.RelocateParticle(i, x, y, nxf, nyf) ? 1 : -1;
		}
		int moved = sim.FinishMove(i, x, y, nxf, nyf, nx, ny);
		TakeType();
		return moved;
	}
};
