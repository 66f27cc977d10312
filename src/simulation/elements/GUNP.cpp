/*
 * Declares a light explosive powder purely through property values: it has no update function, and
 * its temperature transition turns it into fire above 673 K.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(GUNP, 7)

void Element::Element_GUNP()
{
	Identifier = "DEFAULT_PT_GUNP";
	Name = "GUN";
	Colour = 0xC0C0D0;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.94f;
	Loss = 0.8f;
	Collision = -0.1f;
	Gravity = 0.1f;
	Falldown = 1;
	Flammable = 600;
	Explosive = 1;
	Hardness = 10;
	Weight = 85;
	HeatConduct = 97;
	Description = "Gunpowder. Light dust, explodes on contact with fire or spark.";

	Properties = TYPE_PART;
	HighTemperature = 673.0f;
	HighTemperatureTransition = PT_FIRE;
}
