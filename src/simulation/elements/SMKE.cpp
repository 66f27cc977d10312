#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(SMKE, 57)

void Element::Element_SMKE()
{
	Identifier = "DEFAULT_PT_SMKE";
	Name = "SMKE";
	Colour = 0x222222;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 0.9f;
	AirDrag = 0.04f;
	AirLoss = 0.97f;
	Loss = 0.2f;
	Gravity = -0.1f;
	HotAir = 0.001f;
	Falldown = 1;
	Hardness = 1;
	Weight = 1;
	HeatConduct = 88;
	Description = "Smoke, created by fire.";

	Properties = TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
	HighTemperature = 625.0f;
	HighTemperatureTransition = PT_FIRE;

	DefaultProperties.temp = 615.15f;
}
