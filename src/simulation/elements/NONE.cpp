#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(NONE, 0)

void Element::Element_NONE()
{
	Identifier = "DEFAULT_PT_NONE";
	Name = "NONE";
	Colour = 0x000000;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	AirDrag = 0.0f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Erases particles.";

	Properties = 0;
}
