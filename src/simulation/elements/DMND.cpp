/*
 * Defines a solid by property values alone; it sets no update, graphics or temperature transition
 * of its own.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(DMND, 28)

void Element::Element_DMND()
{
	Identifier = "DEFAULT_PT_DMND";
	Name = "DMND";
	Colour = 0xCCFFFF;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 186;
	Description = "Diamond. Indestructible.";

	Properties = TYPE_SOLID;
}
