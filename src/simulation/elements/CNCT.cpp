/*
 * Sets up a falling powder that glows when hot and turns into lava above 1123 K, about 850 °C,
 * through property values alone, without an update function of its own.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(CNCT, 24)

void Element::Element_CNCT()
{
	Identifier = "DEFAULT_PT_CNCT";
	Name = "CNCT";
	Colour = 0xC0C0C0;
	MenuVisible = 1;
	MenuSection = SC_POWDERS;
	Enabled = 1;

	Advection = 0.4f;
	AirDrag = 0.04f;
	AirLoss = 0.94f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.3f;
	Falldown = 1;
	Meltable = 2;
	Hardness = 2;
	Weight = 55;
	HeatConduct = 100;
	Description = "Concrete. Can stack on itself or ROCK, collapses with pressure.";

	Properties = TYPE_PART | PROP_HOT_GLOW;
	HighTemperature = 1123.0f;
	HighTemperatureTransition = PT_LAVA;
}
