#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(NEUT, 18)

void Element::Element_NEUT()
{
	Identifier = "DEFAULT_PT_NEUT";
	Name = "NEUT";
	Colour = 0x20E0FF;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	AirDrag = 0.0f;
	Collision = -0.99f;
	Diffusion = 0.01f;
	HotAir = 0.002f;
	Hardness = 0;
	Weight = -1;
	HeatConduct = 60;
	Description = "Neutrons. Interact with matter in odd ways.";

	Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;

	DefaultProperties.temp = 299.15f;
}
