#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(SHLD3, 121)

void Element::Element_SHLD3()
{
	Identifier = "DEFAULT_PT_SHLD3";
	Name = "SHD3";
	Colour = 0x444444;
	MenuVisible = 0;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Shield lvl 3.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC;

	HighPressure = 25.0f;
	HighPressureTransition = 0;
}
