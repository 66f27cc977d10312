#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(BRAY, 127)

void Element::Element_BRAY()
{
	Identifier = "DEFAULT_PT_BRAY";
	Name = "BRAY";
	Colour = 0xFFFFFF;
	MenuVisible = 0;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Ray Point. Rays create points when they collide.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC | PROP_LIFE_KILL;

	DefaultProperties.life = 30;
}
