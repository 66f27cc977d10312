#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(WARP, 96)

void Element::Element_WARP()
{
	Identifier = "DEFAULT_PT_WARP";
	Name = "WARP";
	Colour = 0x101010;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	Advection = 0.8f;
	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.7f;
	Collision = -0.1f;
	Diffusion = 3.0f;
	Weight = 1;
	HeatConduct = 100;
	Description = "Displaces other elements.";

	Properties = TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL;
}
