#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(RSSS, 193)

void Element::Element_RSSS()
{
	Identifier = "DEFAULT_PT_RSSS";
	Name = "RSSS";
	Colour = 0xC43626;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 130;
	Description = "Solidified resist. Blocks pressure and insulates electricity. Liquefies on contact with neutrons.";

	Properties = TYPE_SOLID | PROP_NEUTPASS;
	CarriesTypeIn = 0x204;
}
