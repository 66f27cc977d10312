/*
 * Defines a gas that rises through negative gravity and turns into fire when hot enough. Its
 * graphics function reads nothing from the particle, so smoke gets the same grey whatever its
 * state.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(SMKE, 57)

static int Element_SMKE_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_SMKE()
{
	Identifier = "DEFAULT_PT_SMKE";
	Name = "SMKE";
	Colour = 0x222222;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 0.9f;
	AirDrag = 0.04f;
	AirLoss = 0.97f;
	Loss = 0.2f;
	Gravity = -0.1f;
	HotAir = 0.001f;
	Falldown = 1;
	Hardness = 1;
	Weight = 1;
	HeatConduct = 88;
	Description = "Smoke, created by fire.";

	Properties = TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
	HighTemperature = 625.0f;
	HighTemperatureTransition = PT_FIRE;

	Graphics = &Element_SMKE_Graphics;
	OrderFreeGraphics = &Element_SMKE_Graphics;

	// Only about ten degrees below the 625 at which smoke becomes fire, so a little extra heat
	// ignites it.
	DefaultProperties.temp = 615.15f;
}

static int Element_SMKE_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	colr = colg = colb = 55;
	firea = 75;
	firer = fireg = fireb = 55;
	pixel_mode = FIRE_BLEND;
	return 1;
}
