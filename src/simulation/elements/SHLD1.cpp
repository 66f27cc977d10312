#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(SHLD1, 119)

void Element::Element_SHLD1()
{
	Identifier = "DEFAULT_PT_SHLD1";
	Name = "SHLD";
	Colour = 0xAAAAAA;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Shield. Grows around spark, broken by pressure.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC;

	HighPressure = 7.0f;
	HighPressureTransition = 0;
}
