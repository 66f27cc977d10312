#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(BCLN, 93)

void Element::Element_BCLN()
{
	Identifier = "DEFAULT_PT_BCLN";
	Name = "BCLN";
	Colour = 0xFFD040;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.97f;
	Loss = 0.5f;
	Hardness = 12;
	Weight = 100;
	HeatConduct = 251;
	Description = "Breakable Clone.";

	Properties = TYPE_SOLID | PROP_PHOTPASS | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC | PROP_NOCTYPEDRAW;
	CarriesTypeIn = 0x4; // ctype: the cloned type
}
