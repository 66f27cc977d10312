/*
 * Defines a plain record without update or look functions, hidden from the menu, whose particles
 * start at 373 degrees.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(LOLZ, 123)

void Element::Element_LOLZ()
{
	Identifier = "DEFAULT_PT_LOLZ";
	Name = "LOLZ";
	Colour = 0x569212;
	MenuVisible = 0;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	AirLoss = 0.0f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 40;
	Description = "Lolz";

	DefaultProperties.temp = 373.0f;
}
