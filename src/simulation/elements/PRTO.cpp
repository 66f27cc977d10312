#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(PRTO, 110)

void Element::Element_PRTO()
{
	Identifier = "DEFAULT_PT_PRTO";
	Name = "PRTO";
	Colour = 0x0020EB;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	HotAir = 0.005f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 0;
	Description = "Portal OUT. Particles come out here. Also has temperature dependent channels. (same as WIFI)";

	Properties = TYPE_SOLID;
}
