#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(VIBR, 165)

void Element::Element_VIBR()
{
	Identifier = "DEFAULT_PT_VIBR";
	Name = "VIBR";
	Colour = 0x005000;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	AirLoss = 0.85f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 251;
	Description = "Vibranium. Stores energy and releases it in violent explosions.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC;

	DefaultProperties.temp = 273.15f;
}
