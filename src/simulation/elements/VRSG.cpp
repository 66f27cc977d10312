#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(VRSG, 176)

void Element::Element_VRSG()
{
	Identifier = "DEFAULT_PT_VRSG";
	Name = "VRSG";
	Colour = 0xFE68FE;
	MenuVisible = 0;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 1.0f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Diffusion = 0.75f;
	Flammable = 500;
	Hardness = 0;
	Weight = 1;
	HeatConduct = 251;
	Description = "Gas Virus. Turns everything it touches into virus.";

	Properties = TYPE_GAS | PROP_DEADLY;
	CarriesTypeIn = 0x400;

	LowTemperature = 673.0f;
	LowTemperatureTransition = PT_VIRS;

	DefaultProperties.temp = 795.15f;
	DefaultProperties.tmp4 = 250;
}
