#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(PVOD, 84)

void Element::Element_PVOD()
{
	Identifier = "DEFAULT_PT_PVOD";
	Name = "PVOD";
	Colour = 0x792020;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Powered VOID. When activated, destroys entering particles.";

	Properties = TYPE_SOLID;
}
