#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(DSTW, 25)

void Element::Element_DSTW()
{
	Identifier = "DEFAULT_PT_DSTW";
	Name = "DSTW";
	Colour = 0x1020C0;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;

	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Gravity = 0.1f;
	Falldown = 2;
	Hardness = 20;
	Weight = 30;
	HeatConduct = 23;
	LatentHeat = 7500;
	Description = "Distilled water, does not conduct electricity.";

	Properties = TYPE_LIQUID | PROP_PHOTPASS | PROP_NEUTPASS;
	LowTemperature = 273.15f;
	LowTemperatureTransition = PT_ICEI;
	HighTemperature = 373.0f;
	HighTemperatureTransition = PT_WTRV;

	DefaultProperties.temp = 293.15f;
}
