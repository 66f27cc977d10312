/*
 * Defines a flammable powder by property values alone; it is kept out of the menu and turns into
 * DUST above a temperature of 473.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(DYST, 64)

void Element::Element_DYST()
{
	Identifier = "DEFAULT_PT_DYST";
	Name = "DYST";
	Colour = 0xBBB0A0;
	MenuVisible = 0;
	MenuSection = SC_POWDERS;
	Enabled = 1;

	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.96f;
	Loss = 0.8f;
	Gravity = 0.1f;
	Falldown = 1;
	Flammable = 20;
	Weight = 80;
	HeatConduct = 70;
	Description = "Dead Yeast.";

	Properties = TYPE_PART;
	HighTemperature = 473.0f;
	HighTemperatureTransition = PT_DUST;
}
