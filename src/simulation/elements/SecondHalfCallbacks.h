// Callbacks and helpers of the elements 117 to 156 that other element files share.
#pragma once
#include "simulation/ElementDefs.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SimulationConfig.h"
#include <array>
#include <algorithm>
#include <cstdint>

class Simulation;

// What lights the explosives BANG and IGNT beside it.
inline bool IgnitesExplosive(int type)
{
	return type == PT_FIRE || type == PT_SPRK || type == PT_PLSM || type == PT_LIGH;
}

// ACEL and DCEL: multiplies the velocity of the moving particles in the four cells beside
// particle i by factor; its tmp tells whether one was there (1) or not (0).
void Element_ACEL_ScaleNeighbours(Simulation *sim, int i, int x, int y, float factor);
// ACEL and DCEL glow while they act.
int Element_ACEL_Graphics(GRAPHICS_FUNC_ARGS);

// What one level of shield does with each of its eight neighbours.
struct ShieldRules
{
	// Empty cells: 0 leaves them; 1 fills each with SHLD1 while the shield's life lasts;
	// n > 1 seeds each with SHLD1 of life 7 with chance 1 in n, the shield then falling
	// back to SHLD2.
	int seedOdds;
	// A spark beside the shield at rest raises it to sparkRaise (0: never) with chance
	// sparkNumerator in sparkDenominator, then grows SHLD1 of life grownLife around it.
	int sparkNumerator;
	int sparkDenominator;
	int sparkRaise;
	int grownLife;
	// A neighbour of type raisedBy raises the shield to raisedTo with chance 2 in 5.
	int raisedBy;
	int raisedTo;
	// While the shield's life is above 3, a neighbour of type lifts becomes liftedTo.
	int lifts;
	int liftedTo;
};

// The update of every shield level: its rules over the eight neighbours; always 0.
int Element_SHLD1_Step(Simulation *sim, int i, int x, int y, const ShieldRules &rules);

// The colour variation of powdered quartz; also the Create of ROCK.
void Element_PQRT_Create(Simulation *sim, int i, int x, int y, int t, int v);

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

// A colour term computed from a field that a script may have set to anything, within a
// range that keeps every later blend of the renderer in int arithmetic; ordinary values
// pass unchanged.
inline int ColourTerm(std::int64_t value)
{
	return int(std::clamp<std::int64_t>(value, -(1 << 20), 1 << 20));
}

// The pressure pull of SING and BOYL towards target at the air cell (cx, cy): the cell,
// the one above and the one below only rise towards it; the right, lower right, left and
// upper left cells move towards it either way, by rate times the difference.
void PullPressureToward(Simulation *sim, int cx, int cy, float target, float rate);

// The mass of a gravity hole (NBHL, NWHL) from its tmp in thousandths: 0.1 when unset,
// else within 0.1..51.2.
inline float HoleMass(int tmp)
{
	if (!tmp)
	{
		return 0.1f;
	}
	float mass = float(tmp) * 0.001f;
	return mass < 0.1f ? 0.1f : (mass > 51.2f ? 51.2f : mass);
}

// The flare of BOMB, cached; also the look of DMG.
int Element_BOMB_Graphics(GRAPHICS_FUNC_ARGS);

// Quartz and powdered quartz share their update and look.
int Element_QRTZ_Update(UPDATE_FUNC_ARGS);
int Element_QRTZ_Graphics(GRAPHICS_FUNC_ARGS);

// The shade of a grain or crystal (QRTZ, PQRT, CLST) by its colour variation: 16 per step
// around the record's colour, five steps darker at 0.
inline void ShadeByVariation(int variation, int &colr, int &colg, int &colb)
{
	int shade = ColourTerm(std::int64_t(variation) * 16 - 80);
	colr += shade;
	colg += shade;
	colb += shade;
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
