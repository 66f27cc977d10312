#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(FWRK, 98)

void Element::Element_FWRK()
{
	Identifier = "DEFAULT_PT_FWRK";
	Name = "FWRK";
	Colour = 0x666666;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	Advection = 0.4f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.95f;
	Gravity = 0.4f;
	Falldown = 1;
	Hardness = 1;
	Weight = 97;
	HeatConduct = 100;
	Description = "Original version of fireworks, activated by heat/neutrons.";

	Properties = TYPE_PART | PROP_LIFE_DEC;
}
