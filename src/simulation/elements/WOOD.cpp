#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(WOOD, 17)

void Element::Element_WOOD()
{
	Identifier = "DEFAULT_PT_WOOD";
	Name = "WOOD";
	Colour = 0xC0A040;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Flammable = 20;
	Hardness = 15;
	Weight = 100;
	HeatConduct = 164;
	Description = "Wood, flammable.";

	Properties = TYPE_SOLID | PROP_NEUTPENETRATE;
	HighTemperature = 873.0f;
	HighTemperatureTransition = PT_FIRE;
}
