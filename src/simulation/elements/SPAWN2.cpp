#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(SPAWN2, 117)

void Element::Element_SPAWN2()
{
	Identifier = "DEFAULT_PT_SPAWN2";
	Name = "SPWN2";
	Colour = 0xAAAAAA;
	MenuVisible = 0;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "STK2 spawn point.";
}
