/*
 * Defines salt as a powder through property values alone, with no update function set here; past a
 * temperature of 1173 it turns into lava.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(SALT, 26)

void Element::Element_SALT()
{
	Identifier = "DEFAULT_PT_SALT";
	Name = "SALT";
	Colour = 0xFFFFFF;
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
	Weight = 75;
	HeatConduct = 110;
	Description = "Salt, dissolves in water.";

	Properties = TYPE_PART;
	HighTemperature = 1173.0f;
	HighTemperatureTransition = PT_LAVA;
}
