// Callbacks and helpers of the elements 117 to 156 that other element files share.
#pragma once
#include "simulation/ElementDefs.h"
#include "simulation/ElementNumbers.h"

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
