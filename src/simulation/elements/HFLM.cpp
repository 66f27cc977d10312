/*
 * Sets up a rising gas flame that starts at absolute zero. It borrows the creation function of
 * plasma, its life runs down through the property flags until the particle is removed, and the
 * graphics function turns the remaining life into a colour.
 */
#include "simulation/ElementCommon.h"
#include "graphics/renderer/Renderer.h"
#include "simulation/elements/Combustion.h"
#include <algorithm>

ELEMENT_NUMBER(HFLM, 68)

static int Element_HFLM_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_HFLM()
{
	Identifier = "DEFAULT_PT_HFLM";
	Name = "CFLM";
	Colour = 0x8080FF;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	Advection = 0.9f;
	AirDrag = 0.04f;
	AirLoss = 0.97f;
	Loss = 0.2f;
	Gravity = -0.1f;
	HotAir = 0.0005f;
	Hardness = 1;
	Weight = 2;
	HeatConduct = 88;
	Description = "Sub-zero flame.";

	Properties = TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL;

	Graphics = &Element_HFLM_Graphics;
	OrderFreeGraphics = &Element_HFLM_Graphics;
	Create = &Element_PLSM_Create;

	DefaultProperties.temp = 0.0f;
}

static int Element_HFLM_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	const auto &table = Renderer::coldFlameGradient;
	// Two steps of life share one gradient entry, so life 100 picks entry 50. The clamp keeps the
	// index inside the table for a negative life or one beyond twice its size.
	RGB colour = table[std::clamp(cpart->life / 2, 0, int(table.size()) - 1)];
	colr = firer = colour.red;
	colg = fireg = colour.green;
	colb = fireb = colour.blue;
	firea = 255;
	pixel_mode = FIRE_ADD;
	return 0;
}
