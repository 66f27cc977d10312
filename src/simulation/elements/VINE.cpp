#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(VINE, 114)

void Element::Element_VINE()
{
	Identifier = "DEFAULT_PT_VINE";
	Name = "VINE";
	Colour = 0x079A00;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.95f;
	Loss = 0.0f;
	Flammable = 20;
	Hardness = 10;
	Weight = 100;
	HeatConduct = 65;
	Description = "Vine, can grow along WOOD.";

	Properties = TYPE_SOLID;
	HighTemperature = 573.0f;
	HighTemperatureTransition = PT_FIRE;

	DefaultProperties.tmp = 1;
}
