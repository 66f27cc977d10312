/*
 * Registers a solid that turns into STNE above a pressure of 8.8 and into lava above 1223 K. Its
 * graphics callback adds a faint bluish glow while tmp is 1.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(BRCK, 67)

static int Element_BRCK_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_BRCK()
{
	Identifier = "DEFAULT_PT_BRCK";
	Name = "BRCK";
	Colour = 0x808080;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Brick, breakable building material.";

	Properties = TYPE_SOLID | PROP_HOT_GLOW;
	HighPressure = 8.8f;
	HighPressureTransition = PT_STNE;
	HighTemperature = 1223.0f;
	HighTemperatureTransition = PT_LAVA;

	Graphics = &Element_BRCK_Graphics;
	OrderFreeGraphics = &Element_BRCK_Graphics;
}

static int Element_BRCK_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	if (cpart->tmp == 1)
	{
		pixel_mode |= FIRE_ADD;
		// Raised before the copies below so that the glow turns blue as well: a grey of 128 gives
		// a fire colour of 128, 128, 228.
		colb += 100;
		firea = 40;
		firer = colr;
		fireg = colg;
		fireb = colb;
	}
	return 0;
}
