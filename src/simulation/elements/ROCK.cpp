/*
 * Defines a solid that turns into STNE under high pressure and into LAVA under great heat. Its
 * graphics function shades each particle by tmp2 and adds a glow that strengthens with
 * temperature.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/elements/LookColours.h"
#include "simulation/elements/MaterialFamilyCallbacks.h"

ELEMENT_NUMBER(ROCK, 190)

static int Element_ROCK_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_ROCK()
{
	Identifier = "DEFAULT_PT_ROCK";
	Name = "ROCK";
	Colour = 0x727272;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirLoss = 0.94f;
	Loss = 0.0f;
	Meltable = 5;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 200;
	Description = "Solid, melts into various elements.";

	Properties = TYPE_SOLID | PROP_HOT_GLOW;

	HighPressure = 120.0f;
	HighPressureTransition = PT_STNE;
	HighTemperature = 1943.15f;
	HighTemperatureTransition = PT_LAVA;

	Graphics = &Element_ROCK_Graphics;
	OrderFreeGraphics = &Element_ROCK_Graphics;
	Create = &Element_PQRT_Create;
}

// Speckled by tmp2 (0 to 10); from 810.15 K the stone glows in its own colour.
static int Element_ROCK_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	// Shade runs from -42 at tmp2 0 through 0 at 7 to 18 at 10; the 64-bit product cannot
	// overflow.
	int shade = ColourTerm(std::int64_t(cpart->tmp2) * 6 - 42);
	colr += shade;
	colg += shade;
	colb += shade;
	if (cpart->temp >= 810.15f)
	{
		pixel_mode |= FIRE_ADD;
		// Rises by one per 45 K, reaching about 25 at the melting point.
		firea = FloatToInt((cpart->temp - 810.15f) * 0.022222223f);
		// Copied after the shading, so the glow keeps the speckle.
		firer = colr;
		fireg = colg;
		fireb = colb;
	}
	return 0;
}
