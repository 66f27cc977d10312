/*
 * Registers a stone powder that falls, is slightly moved by air and turns to lava at high
 * temperature, through property values alone and without hooks.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(STNE, 5)

void Element::Element_STNE()
{
	Identifier = "DEFAULT_PT_STNE";
	Name = "STNE";
	Colour = 0xA0A0A0;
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
	Meltable = 5;
	Hardness = 1;
	Weight = 90;
	HeatConduct = 150;
	Description = "Stone. Heavy particles, meltable.";

	Properties = TYPE_PART;
	HighTemperature = 983.0f;
	HighTemperatureTransition = PT_LAVA;
}
