/*
 * Sets up a light liquid that turns into fire above a pressure of 5 or above 335 K, about 62 °C;
 * either limit is enough by itself.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(DESL, 58)

void Element::Element_DESL()
{
	Identifier = "DEFAULT_PT_DESL";
	Name = "DESL";
	Colour = 0x440000;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;

	Advection = 1.0f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Gravity = 0.1f;
	Falldown = 2;
	Flammable = 2;
	Hardness = 5;
	Weight = 15;
	HeatConduct = 42;
	Description = "Liquid diesel. Explodes under high pressure and temperatures.";

	Properties = TYPE_LIQUID;
	HighPressure = 5.0f;
	HighPressureTransition = PT_FIRE;
	HighTemperature = 335.0f;
	HighTemperatureTransition = PT_FIRE;
}
