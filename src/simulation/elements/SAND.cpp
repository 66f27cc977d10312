/*
 * Defines a powder with the same motion values as salt but a greater weight, 90 against 75, and a
 * higher lava point, 1973 against 1173.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(SAND, 44)

void Element::Element_SAND()
{
	Identifier = "DEFAULT_PT_SAND";
	Name = "SAND";
	Colour = 0xFFD090;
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
	Description = "Sand, Heavy particles. Melts into glass.";

	Properties = TYPE_PART;
	HighTemperature = 1973.0f;
	HighTemperatureTransition = PT_LAVA;
}
