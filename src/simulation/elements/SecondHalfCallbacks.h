// Callbacks and helpers of the elements 117 to 156 that other element files share.
#pragma once
#include "simulation/ElementDefs.h"
#include "simulation/ElementNumbers.h"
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

// A shield seeded by a spark at (sparkX, sparkY): every empty cell of the 3x3 block
// around it receives SHLD1 with the given life.
void Element_SHLD1_GrowAroundSpark(Simulation *sim, int sparkX, int sparkY, int life);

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
