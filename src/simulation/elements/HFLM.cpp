#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(HFLM, 68)

void Element::Element_HFLM()
{
	Identifier = "DEFAULT_PT_HFLM";
	Name = "CFLM";
	Colour = 0x8080FF;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	Advection = 0.9f;
	AirDrag = 0.04f;
	AirLoss = 0.97f;
	Loss = 0.2f;
	Gravity = -0.1f;
	HotAir = 0.0005f;
	Hardness = 1;
	Weight = 2;
	HeatConduct = 88;
	Description = "Sub-zero flame.";

	Properties = TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL;

	DefaultProperties.temp = 0.0f;
}
