#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(PLSM, 49)

void Element::Element_PLSM()
{
	Identifier = "DEFAULT_PT_PLSM";
	Name = "PLSM";
	Colour = 0xBB99FF;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 0.9f;
	AirDrag = 0.04f;
	AirLoss = 0.97f;
	Loss = 0.2f;
	Gravity = -0.1f;
	Diffusion = 0.3f;
	HotAir = 0.001f;
	Hardness = 0;
	Weight = 1;
	HeatConduct = 5;
	Description = "Plasma, extremely hot.";

	Properties = TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL;

	DefaultProperties.temp = 9999.0f;
}
