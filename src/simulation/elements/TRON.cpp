#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(TRON, 143)

void Element::Element_TRON()
{
	Identifier = "DEFAULT_PT_TRON";
	Name = "TRON";
	Colour = 0xA9FF00;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 40;
	Description = "Smart particles, Travels in straight lines and avoids obstacles. Grows with time.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC | PROP_LIFE_KILL;

	DefaultProperties.temp = 0.0f;
}
