#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(GLOW, 66)

void Element::Element_GLOW()
{
	Identifier = "DEFAULT_PT_GLOW";
	Name = "GLOW";
	Colour = 0x445464;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;

	Advection = 0.3f;
	AirDrag = 0.02f;
	AirLoss = 0.98f;
	Loss = 0.8f;
	Gravity = 0.15f;
	Falldown = 2;
	Hardness = 2;
	Weight = 40;
	HeatConduct = 44;
	Description = "Glow, Glows under pressure.";

	Properties = TYPE_LIQUID | PROP_PHOTPASS | PROP_LIFE_DEC;

	DefaultProperties.temp = 315.15f;
}
