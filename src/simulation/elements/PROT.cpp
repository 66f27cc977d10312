#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(PROT, 173)

void Element::Element_PROT()
{
	Identifier = "DEFAULT_PT_PROT";
	Name = "PROT";
	Colour = 0x990000;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	Collision = -0.99f;
	Hardness = 0;
	Weight = -1;
	HeatConduct = 61;
	Description = "Protons. Transfer heat to materials, and remove sparks.";

	Properties = TYPE_ENERGY;

	DefaultProperties.life = 75;
}
