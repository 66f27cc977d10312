#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(EMBR, 147)

void Element::Element_EMBR()
{
	Identifier = "DEFAULT_PT_EMBR";
	Name = "EMBR";
	Colour = 0xFFF288;
	MenuVisible = 0;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	Advection = 0.4f;
	AirDrag = 0.001f;
	AirLoss = 0.99f;
	Loss = 0.9f;
	Gravity = 0.07f;
	Falldown = 1;
	Hardness = 20;
	Weight = 30;
	HeatConduct = 29;
	Description = "Sparks. Formed by explosions.";

	Properties = TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL | PROP_SPARKSETTLE;

	DefaultProperties.life = 50;
	DefaultProperties.temp = 773.15f;
}
