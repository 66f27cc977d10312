/*
 * Registers a liquid that turns into PSTS above a pressure of 0.5 and into BRCK above 747 K.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(PSTE, 111)

void Element::Element_PSTE()
{
	Identifier = "DEFAULT_PT_PSTE";
	Name = "PSTE";
	Colour = 0xAA99AA;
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
	Weight = 31;
	HeatConduct = 29;
	Description = "Colloid, Hardens under pressure.";

	Properties = TYPE_LIQUID;
	// PSTS turns back below this same value, so change both together.
	HighPressure = 0.5f;
	HighPressureTransition = PT_PSTS;
	HighTemperature = 747.0f;
	HighTemperatureTransition = PT_BRCK;

	DefaultProperties.temp = 293.15f;
}
