// The callbacks that the accelerator ACEL and the decelerator DCEL share.
#pragma once
#include "simulation/ElementDefs.h"

class Simulation;

// Multiplies the velocity of the moving particles in the four cells beside particle i by
// factor; its tmp tells whether one was there (1) or not (0).
void Element_ACEL_ScaleNeighbours(Simulation *sim, int i, int x, int y, float factor);
// The glow while it acts.
int Element_ACEL_Graphics(GRAPHICS_FUNC_ARGS);
