#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(CLST, 155)

void Element::Element_CLST()
{
	Identifier = "DEFAULT_PT_CLST";
	Name = "CLST";
	Colour = 0xE4A4A4;
	MenuVisible = 1;
	MenuSection = SC_POWDERS;
	Enabled = 1;

	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.94f;
	Loss = 0.95f;
	Gravity = 0.2f;
	Falldown = 1;
	Meltable = 2;
	Hardness = 2;
	Weight = 55;
	HeatConduct = 70;
	Description = "Clay dust. Produces paste when mixed with water.";

	Properties = TYPE_PART;

	HighTemperature = 1256.0f;
	HighTemperatureTransition = PT_LAVA;
}
