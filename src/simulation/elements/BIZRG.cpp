/*
 * Registers the gas form, which takes its update and drawing from the shared callbacks and becomes
 * the liquid BIZR when warmed above 100 K.
 */
#include "simulation/ElementCommon.h"
#include "simulation/elements/BIZR.h"

ELEMENT_NUMBER(BIZRG, 104)

void Element::Element_BIZRG()
{
	Identifier = "DEFAULT_PT_BIZRG";
	Name = "BIZG";
	Colour = 0x00FFBB;
	MenuVisible = 0;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 1.0f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Diffusion = 2.75f;
	Hardness = 1;
	Weight = 1;
	HeatConduct = 42;
	Description = "Bizarre gas.";

	Properties = TYPE_GAS;
	HighTemperature = 100.0f;
	HighTemperatureTransition = PT_BIZR;

	Update = &Element_BIZR_Update;
	Graphics = &Element_BIZR_Graphics;
	OrderFreeGraphics = &Element_BIZR_Graphics;

	DefaultProperties.ctype = 0x47FFFF; // wavelength mask of its colour
	// This is 95.15 K, just under the 100 K limit, so a new particle stays a gas.
	DefaultProperties.temp = 273.15f - 178.0f;
}
