#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(SHLD2, 120)

void Element::Element_SHLD2()
{
	Identifier = "DEFAULT_PT_SHLD2";
	Name = "SHD2";
	Colour = 0x777777;
	MenuVisible = 0;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Shield lvl 2.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC;

	HighPressure = 15.0f;
	HighPressureTransition = 0;
}
