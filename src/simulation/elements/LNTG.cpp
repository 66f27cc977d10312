/*
 * Defines a cold liquid that is stable only between 63 and 77 degrees, freezing to NICE below and
 * vanishing above; new particles start at 70.15, inside that narrow band.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(LNTG, 37)

void Element::Element_LNTG()
{
	Identifier = "DEFAULT_PT_LNTG";
	Name = "LN2";
	Colour = 0x80A0DF;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;

	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Gravity = 0.1f;
	Falldown = 2;
	Hardness = 0;
	Weight = 30;
	HeatConduct = 70;
	Description = "Liquid Nitrogen. Very cold, disappears whenever it touches anything warmer.";

	Properties = TYPE_LIQUID;
	LowTemperature = 63.0f;
	LowTemperatureTransition = PT_NICE;
	// Boiling nitrogen vanishes.
	HighTemperature = 77.0f;
	HighTemperatureTransition = PT_NONE;

	DefaultProperties.temp = 70.15f;
}
