#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(O2, 61)

void Element::Element_O2()
{
	Identifier = "DEFAULT_PT_O2";
	Name = "OXYG";
	Colour = 0x80A0FF;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 2.0f;
	AirDrag = 0.0f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Diffusion = 3.0f;
	Hardness = 0;
	Weight = 1;
	HeatConduct = 70;
	Description = "Oxygen gas. Ignites easily.";

	Properties = TYPE_GAS;
	LowTemperature = 90.0f;
	LowTemperatureTransition = PT_LO2;
}
