/*
 * Registers the solid form, which runs the shared callbacks and turns into the liquid BIZR when
 * cooled below 400 K.
 */
#include "simulation/ElementCommon.h"
#include "simulation/elements/BIZR.h"

ELEMENT_NUMBER(BIZRS, 105)

void Element::Element_BIZRS()
{
	Identifier = "DEFAULT_PT_BIZRS";
	Name = "BIZS";
	Colour = 0x00E455;
	MenuVisible = 0;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Bizarre solid.";

	Properties = TYPE_SOLID;
	LowTemperature = 400.0f;
	LowTemperatureTransition = PT_BIZR;

	Update = &Element_BIZR_Update;
	Graphics = &Element_BIZR_Graphics;
	OrderFreeGraphics = &Element_BIZR_Graphics;

	DefaultProperties.ctype = 0x47FFFF; // wavelength mask of its colour
	// Must stay above 400 K, or a new particle would start out in the range where it turns liquid.
	DefaultProperties.temp = 595.15f;
}
