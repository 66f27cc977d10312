// The cheap cases of the movement step, the commonest: a particle that stays within its
// own cell and a powder or liquid at rest in a pile or pool. Inline here so that the
// particle pass takes them without a call; the rest of the step is out of line.
#pragma once
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <array>
#include <cmath>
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

	// Whether all `count` cells (at least 4) from column low on, all in the grid, hold the
	// liquid t in blocks without a wall in both rows. A walk over such a span tries no cell.
	[[gnu::always_inline]] inline bool SpanPassable(const int *cells, const std::uint8_t *walls, const int *secondCells,
		const std::uint8_t *secondWalls, int t, unsigned low, unsigned count)
	{
		unsigned high = low + count - 1;
		// Two rows of cells often lie in one row of blocks.
		if (!NoWallIn(walls, low / CELL, high / CELL) ||
			(secondWalls != walls && !NoWallIn(secondWalls, low / CELL, high / CELL)))
		{
			return false;
		}
#ifdef __SSE2__
		// Four cells at a time, the last four overlapping the group before when count is
		// no multiple of four; the differences from the wanted entry are gathered in one
		// register.
		const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
		const __m128i wanted = _mm_set1_epi32(t);
		auto differences = [&](const int *rowCells, unsigned cx) {
			__m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rowCells + cx));
			return _mm_xor_si128(_mm_and_si128(entries, typeMask), wanted);
		};
		__m128i found = _mm_setzero_si128();
		unsigned last = high - 3;
		for (unsigned cx = low; cx < last; cx += 4)
		{
			found = _mm_or_si128(found, _mm_or_si128(differences(cells, cx), differences(secondCells, cx)));
		}
		found = _mm_or_si128(found, _mm_or_si128(differences(cells, last), differences(secondCells, last)));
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

	// How many cells within reach of column clearX on this side lie in the grid; the first
	// is clearX + side.
	[[gnu::always_inline]] inline int WalkSteps(int clearX, int side, int reach)
	{
		int start = clearX + side;
		if (start < 0 || start >= XRES)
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

	void SpreadAtRest(Simulation &sim, const SimulationCatalog &catalog, int i, int x, int y, int side, int reach);
	void MoveAlongWalk(Simulation &sim, int i, int x, int y, float m, int emptyNeighbours, int otherTypeNeighbours,
		Vec2<float> gravity);
	void MoveAlongShort(Simulation &sim, int i, int x, int y, int emptyNeighbours, int otherTypeNeighbours,
		Vec2<float> gravity);

	// The row of the end point of the short path where that lies in the grid; only compared
	// with cells of the grid and tested for lying in it.
	[[gnu::always_inline]] inline int EndRow(const Particle &part)
	{
		return RawCellCoordinate(part.y + part.vy);
	}

	enum class ShortStep
	{
		Taken,
		MayRest,
		General
	};

	// The cheap cases of the step of particle part, slower than ISTP, at cell (x, y),
	// which test the particle and its type alone. A move whose end point stays within the
	// own cell is taken at once (Taken). A powder or liquid whose end point lies in the cell
	// below or above, and which is too slow or too enclosed for the slides along its
	// velocity, may be at rest (MayRest, for SettleAtRest). Any other step is General.
	[[gnu::always_inline]] inline ShortStep TakeShortStep(const Simulation &sim, Particle &part, int x, int y,
		int emptyNeighbours, int otherTypeNeighbours)
	{
		int t = part.type;
		if (!InCell(part.x + part.vx, x) || unsigned(t) >= unsigned(PT_NUM) || neverAtRest[t])
		{
			return ShortStep::General;
		}
		const Element &element = SimulationCatalog::Ref().elements[t];
		if (element.Properties & TYPE_ENERGY)
		{
			return ShortStep::General;
		}
		if (EndRow(part) == y)
		{
			// The wrap of the loop edge mode and the liquids' flood draw come first otherwise.
			if (sim.edgeMode == EDGE_LOOP || (element.Falldown == 2 && sim.waterEEnabled))
			{
				return ShortStep::General;
			}
			part.flags &= ~FLAG_STAGNANT;
			part.x += part.vx;
			part.y += part.vy;
			return ShortStep::Taken;
		}
		bool still = !(std::fabs(part.vx) > 0.01f || std::fabs(part.vy) > 0.01f);
		return element.Falldown && (still || (!emptyNeighbours && !otherTypeNeighbours)) ? ShortStep::MayRest :
			ShortStep::General;
	}

	// The step of a powder or liquid at rest in a pile or pool, the common case, for a
	// particle whose short step MayRest: its own cell (x, y) is that of its position and
	// the occupant of the cell (x, finY) plainly bounces it. Its own move and slides are
	// then refused without any effect, and what remains is the side draw and, for a liquid
	// under plain gravity, the sideways walk, which within a body of the own liquid tries
	// nothing. False, with nothing changed, for any other step. finY is the EndRow.
	[[gnu::always_inline]] inline bool SettleAtRest(Simulation &sim, int i, int x, int y, int finY,
		int otherTypeNeighbours)
	{
		Particle &part = sim.parts[i];
		float vx = part.vx;
		float vy = part.vy;
		int t = part.type;
		const SimulationCatalog &catalog = SimulationCatalog::Ref();
		const Element &element = catalog.elements[t];
		bool liquid = element.Falldown == 2;
		if (sim.edgeMode == EDGE_LOOP || (liquid && sim.waterEEnabled))
		{
			return false;
		}
		if (liquid && !(sim.HasPlainGravity() && vy > std::fabs(vx)))
		{
			return false;
		}
		// The slide along the row tries the cell of the column of the position.
		if (unsigned(finY) >= unsigned(YRES) || unsigned(x) >= unsigned(XRES) || !InCell(part.x, x))
		{
			return false;
		}
		int seen = sim.pmap[finY][x];
		if (!seen || sim.wallMap[unsigned(finY) / CELL][unsigned(x) / CELL])
		{
			return false;
		}
		int seenType = TYP(sim.parts[ID(seen)].type);
		if (catalog.canMove[t][seenType] != CANMOVE_BOUNCE || seenType == PT_WOOD)
		{
			return false;
		}
		bool wasStagnant = part.flags & FLAG_STAGNANT;
		int side = 2 * sim.rng.Between(0, 1) - 1;
		if (liquid)
		{
			int reach = SidewaysReach(part, t, SpreadReach(wasStagnant, otherTypeNeighbours));
			if (!WalkWithinBody(sim, t, x, y, finY, side, reach))
			{
				SpreadAtRest(sim, catalog, i, x, y, side, reach);
				return true;
			}
		}
		part.flags |= FLAG_STAGNANT;
		part.vx = vx * element.Collision;
		part.vy = vy * element.Collision;
		return true;
	}

	// The movement step of particle i at cell (x, y) after its update.
	[[gnu::always_inline]] inline void Move(Simulation &sim, int i, int x, int y, int emptyNeighbours,
		int otherTypeNeighbours, Vec2<float> gravity)
	{
		const Particle &part = sim.parts[i];
		float m = std::max(std::fabs(part.vx), std::fabs(part.vy));
		if (m >= float(ISTP))
		{
			MoveAlongWalk(sim, i, x, y, m, emptyNeighbours, otherTypeNeighbours, gravity);
		}
		else
		{
			switch (TakeShortStep(sim, sim.parts[i], x, y, emptyNeighbours, otherTypeNeighbours))
			{
			case ShortStep::Taken:
				break;
			case ShortStep::MayRest:
				if (SettleAtRest(sim, i, x, y, EndRow(part), otherTypeNeighbours))
				{
					break;
				}
				[[fallthrough]];
			case ShortStep::General:
				MoveAlongShort(sim, i, x, y, emptyNeighbours, otherTypeNeighbours, gravity);
				break;
			}
		}
	}
}
