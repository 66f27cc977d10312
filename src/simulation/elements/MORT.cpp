/*
 * Registers a gas that is hidden from the menu, starts out moving right at speed 2 and leaves
 * PT_SMKE in the cell above it as it goes.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(MORT, 77)

static int Element_MORT_Update(UPDATE_FUNC_ARGS);

void Element::Element_MORT()
{
	Identifier = "DEFAULT_PT_MORT";
	Name = "MORT";
	Colour = 0xE0E0E0;
	MenuVisible = 0;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	AirDrag = 0.0f;
	Collision = -0.99f;
	Diffusion = 0.01f;
	HotAir = 0.002f;
	Hardness = 0;
	Weight = -1;
	HeatConduct = 60;
	Description = "Steam Train.";

	Properties = TYPE_GAS;

	Update = &Element_MORT_Update;

	DefaultProperties.vx = 2.0f;
	DefaultProperties.temp = 299.15f;
}

static int Element_MORT_Update(Simulation *sim, int, int x, int y, int, int, Particle *, int (*)[XRES])
{
	// The result is ignored, so an update in which no particle can be made just goes without
	// smoke.
	sim->CreateParticle(-1, x, y - 1, PT_SMKE, -1);
	return 0;
}
