/*
 * Registers a hole whose update acts on the world only through the Newtonian gravity input, with a
 * mass that HoleMass works out from tmp.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/PressureAndGravityPulls.h"

ELEMENT_NUMBER(NBHL, 150)

static int Element_NBHL_Update(UPDATE_FUNC_ARGS);

void Element::Element_NBHL()
{
	Identifier = "DEFAULT_PT_NBHL";
	Name = "BHOL";
	Colour = 0x202020;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 186;
	Description = "Black hole, sucks in particles using gravity. (Requires Newtonian gravity)";

	Update = &Element_NBHL_Update;
}

// The hole adds its mass to the Newtonian gravity of its block every frame.
static int Element_NBHL_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	// The grid has one entry per CELL-sized block, so holes in the same block add up.
	sim->gravityInput.mass[y / CELL][x / CELL] += HoleMass(parts[i].tmp);
	return 0;
}
