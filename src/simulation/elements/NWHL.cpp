/*
 * Registers the counterpart of the black hole: its update lowers the Newtonian gravity input by
 * the mass that HoleMass gives for its tmp.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/PressureAndGravityPulls.h"

ELEMENT_NUMBER(NWHL, 151)

static int Element_NWHL_Update(UPDATE_FUNC_ARGS);

void Element::Element_NWHL()
{
	Identifier = "DEFAULT_PT_NWHL";
	Name = "WHOL";
	Colour = 0xFFFFFF;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 186;
	Description = "White hole, pushes away other particles with gravity. (Requires Newtonian gravity)";

	Update = &Element_NWHL_Update;
}

// The hole takes its mass to the Newtonian gravity of its block every frame.
static int Element_NWHL_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	// A black and a white hole with equal tmp in the same block cancel out, since both work on
	// this one entry.
	sim->gravityInput.mass[y / CELL][x / CELL] -= HoleMass(parts[i].tmp);
	return 0;
}
