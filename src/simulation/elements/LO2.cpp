/*
 * Defines a highly flammable cold liquid that boils into O2 above 90.1 degrees; it starts at 80
 * and has no freezing point set here.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(LO2, 60)

void Element::Element_LO2()
{
	Identifier = "DEFAULT_PT_LO2";
	Name = "LOXY";
	Colour = 0x80A0EF;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;

	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Gravity = 0.1f;
	Falldown = 2;
	Flammable = 5000;
	Hardness = 0;
	Weight = 30;
	HeatConduct = 70;
	Description = "Liquid Oxygen. Very cold. Reacts with fire.";

	Properties = TYPE_LIQUID;
	HighTemperature = 90.1f;
	HighTemperatureTransition = PT_O2;

	DefaultProperties.temp = 80.0f;
}
