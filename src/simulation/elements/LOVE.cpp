/*
 * Defines a solid that sets no behaviour of its own and stays out of the menu; its particles start
 * at 373 degrees.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(LOVE, 94)

void Element::Element_LOVE()
{
	Identifier = "DEFAULT_PT_LOVE";
	Name = "LOVE";
	Colour = 0xFF30FF;
	MenuVisible = 0;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.0f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 40;
	Description = "Love...";

	Properties = TYPE_SOLID;

	DefaultProperties.temp = 373.0f;
}
