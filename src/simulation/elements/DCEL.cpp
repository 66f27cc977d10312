/*
 * Turns its life into a single speed factor and leaves the work on the neighbours, like the
 * drawing, to the functions of ACEL.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/ACEL.h"
#include <algorithm>

ELEMENT_NUMBER(DCEL, 138)

static int Element_DCEL_Update(UPDATE_FUNC_ARGS);

void Element::Element_DCEL()
{
	Identifier = "DEFAULT_PT_DCEL";
	Name = "DCEL";
	Colour = 0x99CC00;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Decelerator, slows down nearby elements.";

	Update = &Element_DCEL_Update;
	Graphics = &Element_ACEL_Graphics;
	OrderFreeGraphics = &Element_ACEL_Graphics;
}

// life is the strength in percent taken off the speed, at most 100; 0 undoes an ACEL.
static int Element_DCEL_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	int life = parts[i].life;
	// A life of 25 gives 0.75, and 150 is cut to 100 and gives 0, a full stop. A negative life is
	// cut to 0 and gives 1, which changes nothing.
	float factor = life ? 1.0f - float(std::clamp(life, 0, 100)) * 0.01f : 0.9090909f;
	Element_ACEL_ScaleNeighbours(sim, i, x, y, factor);
	return 0;
}
