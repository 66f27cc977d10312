#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(WTRV, 23)

void Element::Element_WTRV()
{
	Identifier = "DEFAULT_PT_WTRV";
	Name = "WTRV";
	Colour = 0xA0A0FF;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 1.0f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Gravity = -0.1f;
	Diffusion = 0.75f;
	HotAir = 0.0003f;
	Hardness = 4;
	Weight = 1;
	HeatConduct = 48;
	Description = "Steam. Produced from hot water.";

	Properties = TYPE_GAS;
	// The update loop condenses steam by a rule of its own.
	LowTemperature = 371.0f;
	LowTemperatureTransition = ST;

	DefaultProperties.temp = 395.15f;
}
