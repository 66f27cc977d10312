#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(FUSE, 70)

void Element::Element_FUSE()
{
	Identifier = "DEFAULT_PT_FUSE";
	Name = "FUSE";
	Colour = 0x0A5706;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 20;
	Weight = 100;
	HeatConduct = 200;
	Description = "Burns slowly. Ignites at very high temperatures or when sparked.";

	Properties = TYPE_SOLID;

	DefaultProperties.life = 50;
	DefaultProperties.tmp = 50;
}
