#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(VRSS, 175)

void Element::Element_VRSS()
{
	Identifier = "DEFAULT_PT_VRSS";
	Name = "VRSS";
	Colour = 0xD408CD;
	MenuVisible = 0;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Solid Virus. Turns everything it touches into virus.";

	Properties = TYPE_SOLID | PROP_DEADLY;
	CarriesTypeIn = 0x400;

	HighTemperature = 305.0f;
	HighTemperatureTransition = PT_VIRS;

	DefaultProperties.tmp4 = 250;
}
