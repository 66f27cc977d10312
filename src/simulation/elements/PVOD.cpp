/*
 * Registers a solid whose on/off state lives in life. Each update hands that state to the
 * switching shared with the powered clones, and the graphics function turns the same value into
 * extra red.
 */
#include "simulation/ElementCommon.h"
#include "simulation/elements/PoweredDevices.h"
#include <algorithm>

ELEMENT_NUMBER(PVOD, 84)

static int Element_PVOD_Update(UPDATE_FUNC_ARGS);
static int Element_PVOD_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_PVOD()
{
	Identifier = "DEFAULT_PT_PVOD";
	Name = "PVOD";
	Colour = 0x792020;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Powered VOID. When activated, destroys entering particles.";

	Properties = TYPE_SOLID;

	Update = &Element_PVOD_Update;
	Graphics = &Element_PVOD_Graphics;
	OrderFreeGraphics = &Element_PVOD_Graphics;
	CtypeDraw = &Element::BasicCtypeDraw;
}

// Only the power state; what it destroys while on is decided where particles move.
static int Element_PVOD_Update(Simulation *sim, int i, int x, int y, int, int, Particle *, int (*)[XRES])
{
	Element_PCLN_PoweredActivation(sim, i, x, y, PT_PVOD);
	return 0;
}

static int Element_PVOD_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &, int &, int &colr, int &, int &, int &, int &, int &, int &)
{
	// Life 10 adds 160 red, 5 adds 80 and 0 nothing, so the colour fades with the countdown; the
	// cap stops a larger life from adding more.
	colr += 16 * std::min(cpart->life, 10);
	return 0;
}
