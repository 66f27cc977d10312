/*
 * Defines a flammable powder by values alone; its weight of 18 is below salt water's 35, and no
 * temperature transition is set here.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(SAWD, 181)

void Element::Element_SAWD()
{
	Identifier = "DEFAULT_PT_SAWD";
	Name = "SAWD";
	Colour = 0xF0F0A0;
	MenuVisible = 1;
	MenuSection = SC_POWDERS;
	Enabled = 1;

	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.96f;
	Loss = 0.8f;
	Gravity = 0.1f;
	Falldown = 1;
	Flammable = 10;
	Weight = 18;
	HeatConduct = 70;
	Description = "Sawdust. Floats on water.";

	Properties = TYPE_PART | PROP_NEUTPASS;

	Graphics = nullptr;
}
