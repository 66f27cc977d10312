// The cheap cases of the movement step, the commonest: a particle that stays within its
// own cell and a powder or liquid at rest in a pile or pool. Inline here so that the
// particle pass takes them without a call; the rest of the step is out of line.
#pragma once
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace MoveStep
{
	// Whether blocks first..last (first <= last) of a wall row hold no wall. The blocks are
	// read several at a time, in windows that stay within the range.
	[[gnu::always_inline]] inline bool NoWallIn(const std::uint8_t *row, unsigned first, unsigned last)
	{
		auto window = [row](auto word, unsigned at) {
			std::memcpy(&word, row + at, sizeof word);
			return word;
		};
		unsigned blocks = last - first + 1;
		if (blocks >= 8)
		{
			std::uint64_t any = window(std::uint64_t(), last - 7);
			for (unsigned at = first; at + 7 < last; at += 8)
			{
				any |= window(std::uint64_t(), at);
			}
			return !any;
		}
		if (blocks >= 4)
		{
			return !(window(std::uint32_t(), first) | window(std::uint32_t(), last - 3));
		}
		if (blocks >= 2)
		{
			return !(window(std::uint16_t(), first) | window(std::uint16_t(), last - 1));
		}
		return !row[first];
	}

#ifdef __SSE2__
	// The bits in which the entries of the four cells from column cx on, in two rows,
	// differ from wanted.
	[[gnu::always_inline]] inline __m128i PairDifferences(const int *cells, const int *secondCells, __m128i wanted,
		std::size_t cx)
	{
		__m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i *>(cells + cx));
		__m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i *>(secondCells + cx));
		return _mm_or_si128(_mm_xor_si128(first, wanted), _mm_xor_si128(second, wanted));
	}
#endif

	// Whether all `count` cells (at least 4) from column low on, all in the grid, hold the
	// liquid t in both rows.
	[[gnu::always_inline]] inline bool CellsPassable(const int *cells, const int *secondCells, int t, unsigned low,
		unsigned count)
	{
		unsigned high = low + count - 1;
#ifdef __SSE2__
		// Four cells at a time, the last four overlapping the group before when count is
		// no multiple of four; the differences of both rows from the wanted entry are
		// gathered in one register and cut to the type bits once. Two groups a round, so
		// that the common spans of up to twelve cells take no round at all.
		const __m128i wanted = _mm_set1_epi32(t);
		std::size_t last = high - 3;
		__m128i found = PairDifferences(cells, secondCells, wanted, last);
		std::size_t cx = low;
		for (; cx + 8 < last; cx += 8)
		{
			found = _mm_or_si128(found, _mm_or_si128(PairDifferences(cells, secondCells, wanted, cx),
				PairDifferences(cells, secondCells, wanted, cx + 4)));
		}
		if (cx < last)
		{
			found = _mm_or_si128(found, PairDifferences(cells, secondCells, wanted, cx));
		}
		if (cx + 4 < last)
		{
			found = _mm_or_si128(found, PairDifferences(cells, secondCells, wanted, cx + 4));
		}
		found = _mm_and_si128(found, _mm_set1_epi32(PMAPMASK));
		return _mm_movemask_epi8(_mm_cmpeq_epi32(found, _mm_setzero_si128())) == 0xFFFF;
#else
		for (unsigned cx = low; cx <= high; cx++)
		{
			if (TYP(cells[cx]) != t || TYP(secondCells[cx]) != t)
			{
				return false;
			}
		}
		return true;
#endif
	}

	// Whether all `count` cells (at least 4) from column low on, all in the grid, hold the
	// liquid t in blocks without a wall in both rows. A walk over such a span tries no cell.
	[[gnu::always_inline]] inline bool SpanPassable(const int *cells, const std::uint8_t *walls, const int *secondCells,
		const std::uint8_t *secondWalls, int t, unsigned low, unsigned count)
	{
		unsigned high = low + count - 1;
		// Two rows of cells often lie in one row of blocks.
		return NoWallIn(walls, low / CELL, high / CELL) &&
			(secondWalls == walls || NoWallIn(secondWalls, low / CELL, high / CELL)) &&
			CellsPassable(cells, secondCells, t, low, count);
	}

	// The sideways walk of a liquid at rest whose reach lies in minOpenReach..maxOpenReach
	// and whose block lies at least openBlocks blocks from either end of its row stays,
	// either way, within the grid and within openBlocks blocks of its own.
	constexpr int openBlocks = 8;
	constexpr int minOpenReach = 5;
	constexpr int maxOpenReach = 4 * openBlocks - 2;

	// Whether the blocks within openBlocks of block bx, which lies at least that far from
	// either end of the wall row, hold no wall.
	[[gnu::always_inline]] inline bool NoWallNear(const std::uint8_t *row, unsigned bx)
	{
		return NoWallIn(row, bx - openBlocks, bx + openBlocks);
	}

	// How many cells within reach of column clearX on this side lie in the grid; the first
	// is clearX + side. A reach below 2, which GEL's tmp gives when a script sets it far
	// below zero, holds no cell.
	[[gnu::always_inline]] inline int WalkSteps(int clearX, int side, int reach)
	{
		int start = clearX + side;
		if (start < 0 || start >= XRES || reach < 2)
		{
			return 0;
		}
		return side > 0 ? std::min(clearX + reach, XRES) - start : start - std::max(clearX - reach, -1);
	}

	// Whether the sideways walk of liquid t from column clearX, reading rows finY and
	// clearY, finds the own liquid without a wall all along its reach and so tries no cell.
	// False also when the walk is too short for the test.
	[[gnu::always_inline]] inline bool WalkWithinBody(const Simulation &sim, int t, int clearX, int clearY, int finY,
		int side, int reach)
	{
		int steps = WalkSteps(clearX, side, reach);
		if (steps < 4 || unsigned(finY) >= unsigned(YRES) || unsigned(clearY) >= unsigned(YRES))
		{
			return false;
		}
		unsigned low = unsigned(side > 0 ? clearX + 1 : clearX - steps);
		return SpanPassable(sim.pmap[finY], sim.wallMap[unsigned(finY) / CELL], sim.pmap[clearY],
			sim.wallMap[unsigned(clearY) / CELL], t, low, unsigned(steps));
	}

	// How far a liquid spreads: less once it has settled among its own kind.
	[[gnu::always_inline]] inline int SpreadReach(bool wasStagnant, int otherTypeNeighbours)
	{
		return wasStagnant && !otherTypeNeighbours ? 10 : 30;
	}

	// The reach of the sideways walk of particle part of type t: GEL's follows its tmp.
	[[gnu::always_inline]] inline int SidewaysReach(const Particle &part, int t, int reach)
	{
		return t == PT_GEL ? FloatToInt(float(part.tmp) * 0.2f + 5.0f) : reach;
	}

	// The types whose step is never taken for one at rest: no type, the photon, whose
	// attempts are always evaluated, and the stick figures, which move without them.
	inline constexpr std::array<bool, PT_NUM> neverAtRest = [] {
		std::array<bool, PT_NUM> table{};
		table[0] = true;
		table[PT_PHOT] = true;
		for (int t = 0; t < PT_NUM; t++)
		{
			table[t] = table[t] || IsStickmanType(t);
		}
		return table;
	}();

	// CellCoordinate(position) == cell for a cell within the grid.
	[[gnu::always_inline]] inline bool InCell(float position, int cell)
	{
		return RawCellCoordinate(position) == cell;
	}

	bool WalkEndsAtWall(const Simulation &sim, int i, int clearX, int clearY, int finY, int side, int reach);
	void SpreadAtRest(Simulation &sim, const SimulationCatalog &catalog, int i, int x, int y, int side, int reach);
	void MoveAlongWalk(Simulation &sim, int i, int x, int y, float m, int emptyNeighbours, int otherTypeNeighbours,
		Vec2<float> gravity);
	void MoveAlongShort(Simulation &sim, int i, int x, int y, int emptyNeighbours, int otherTypeNeighbours,
		Vec2<float> gravity);

	// Whether the map entry seen, a particle outside any wall, plainly bounces a mover of
	// type t: the full evaluation refuses the move without any effect.
	[[gnu::always_inline]] inline bool PlainlyBounces(const Simulation &sim, const SimulationCatalog &catalog, int t,
		int seen)
	{
		int seenType = TYP(sim.parts[ID(seen)].type);
		return catalog.canMove[t][seenType] == CANMOVE_BOUNCE && seenType != PT_WOOD;
	}

	// The end of the step of a particle that stays where it is: it is settled and its
	// velocity (vx, vy) loses what a collision takes.
	[[gnu::always_inline]] inline void SettleInPlace(Particle &part, float vx, float vy, float collision)
	{
		part.flags |= FLAG_STAGNANT;
		part.vx = vx * collision;
		part.vy = vy * collision;
	}

	// The cheap cases of the step of particle part, slower than ISTP, at cell (x, y), the
	// commonest; true when the step was taken here, false, with nothing changed, for the
	// general step. A move whose end point stays within the own cell is taken at once. A
	// powder or liquid whose end point lies in another row, which is too slow or too
	// enclosed for the slides along its velocity and whose cell there, in its own column,
	// holds an occupant that plainly bounces it, is at rest: its own move and slides are
	// then refused without any effect, and what remains is the side draw and, for a liquid
	// under plain gravity, the sideways walk, which within a body of the own liquid tries
	// nothing.
	[[gnu::always_inline]] inline bool TakeShortStep(Simulation &sim, const SimulationCatalog &catalog, int i, int x,
		int y, int emptyNeighbours, int otherTypeNeighbours)
	{
		Particle &part = sim.parts[i];
		int t = part.type;
		if (unsigned(t) >= unsigned(PT_NUM) || neverAtRest[t])
		{
			return false;
		}
		float vx = part.vx;
		float vy = part.vy;
		float endX = part.x + vx;
		if (!InCell(endX, x))
		{
			return false;
		}
		const Element &element = catalog.elements[t];
		bool liquid = element.Falldown == 2;
		// The wrap of the loop edge mode and the liquids' flood draw come first otherwise.
		if ((element.Properties & TYPE_ENERGY) || sim.edgeMode == EDGE_LOOP || (liquid && sim.waterEEnabled))
		{
			return false;
		}
		float endY = part.y + vy;
		// Only compared with rows of the grid and tested for lying in it.
		int finY = RawCellCoordinate(endY);
		if (finY == y)
		{
			part.flags &= ~FLAG_STAGNANT;
			part.x = endX;
			part.y = endY;
			return true;
		}
		bool still = !(std::fabs(vx) > 0.01f || std::fabs(vy) > 0.01f);
		if (!element.Falldown || !(still || (!emptyNeighbours && !otherTypeNeighbours)) ||
			(liquid && !(sim.HasPlainGravity() && vy > std::fabs(vx))))
		{
			return false;
		}
		// The slide along the row tries the cell of the column of the position.
		if (unsigned(finY) >= unsigned(YRES) || unsigned(x) >= unsigned(XRES) || !InCell(part.x, x))
		{
			return false;
		}
		int seen = sim.pmap[finY][x];
		if (!seen)
		{
			return false;
		}
		const std::uint8_t *finWalls = sim.wallMap[unsigned(finY) / CELL];
		unsigned bx = unsigned(x) / CELL;
		if (!liquid)
		{
			if (finWalls[bx] || !PlainlyBounces(sim, catalog, t, seen))
			{
				return false;
			}
			// The side draw, which only the liquids' walk uses.
			sim.rng.Between(0, 1);
			SettleInPlace(part, vx, vy, element.Collision);
			return true;
		}
		int reach = SidewaysReach(part, t, SpreadReach(part.flags & FLAG_STAGNANT, otherTypeNeighbours));
		// A walk that, either way, lies among blocks without a wall in both its rows (that of
		// the end point and the own one) needs no further look at them.
		bool open = false;
		if (reach >= minOpenReach && reach <= maxOpenReach && bx - openBlocks <= XCELLS - 1 - 2 * openBlocks &&
			unsigned(y) < unsigned(YRES))
		{
			const std::uint8_t *ownWalls = sim.wallMap[unsigned(y) / CELL];
			open = NoWallNear(finWalls, bx) && (ownWalls == finWalls || NoWallNear(ownWalls, bx));
		}
		if ((!open && finWalls[bx]) || !PlainlyBounces(sim, catalog, t, seen))
		{
			return false;
		}
		int side = 2 * sim.rng.Between(0, 1) - 1;
		// Within the grid an open walk has reach - 1 cells.
		bool withinBody = open ?
			CellsPassable(sim.pmap[finY], sim.pmap[y], t, unsigned(side > 0 ? x + 1 : x - reach + 1), unsigned(reach - 1)) :
			WalkWithinBody(sim, t, x, y, finY, side, reach);
		if (!withinBody && !WalkEndsAtWall(sim, i, x, y, finY, side, reach))
		{
			SpreadAtRest(sim, catalog, i, x, y, side, reach);
			return true;
		}
		SettleInPlace(part, vx, vy, element.Collision);
		return true;
	}

	// The movement step of particle i at cell (x, y) after its update; catalog is the
	// element catalog.
	[[gnu::always_inline]] inline void Move(Simulation &sim, const SimulationCatalog &catalog, int i, int x, int y,
		int emptyNeighbours, int otherTypeNeighbours, Vec2<float> gravity)
	{
		const Particle &part = sim.parts[i];
		float m = std::max(std::fabs(part.vx), std::fabs(part.vy));
		if (m >= float(ISTP))
		{
			MoveAlongWalk(sim, i, x, y, m, emptyNeighbours, otherTypeNeighbours, gravity);
		}
		else if (!TakeShortStep(sim, catalog, i, x, y, emptyNeighbours, otherTypeNeighbours))
		{
			MoveAlongShort(sim, i, x, y, emptyNeighbours, otherTypeNeighbours, gravity);
		}
	}
}
