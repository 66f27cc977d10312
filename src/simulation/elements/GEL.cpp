#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(GEL, 142)

void Element::Element_GEL()
{
	Identifier = "DEFAULT_PT_GEL";
	Name = "GEL";
	Colour = 0xFF9900;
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
	Weight = 35;
	HeatConduct = 29;
	Description = "A liquid with variable viscosity and heat conductivity. Absorbs water.";

	Properties = TYPE_LIQUID | PROP_NEUTPENETRATE | PROP_LIFE_DEC;

	DefaultProperties.temp = 293.15f;
}
