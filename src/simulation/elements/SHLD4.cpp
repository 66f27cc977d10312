#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(SHLD4, 122)

void Element::Element_SHLD4()
{
	Identifier = "DEFAULT_PT_SHLD4";
	Name = "SHD4";
	Colour = 0x212121;
	MenuVisible = 0;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Shield lvl 4.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC;

	HighPressure = 40.0f;
	HighPressureTransition = 0;
}
