#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(RSST, 192)

void Element::Element_RSST()
{
	Identifier = "DEFAULT_PT_RSST";
	Name = "RSST";
	Colour = 0xF95B49;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;

	Advection = 0.3f;
	AirDrag = 0.02f;
	AirLoss = 0.98f;
	Loss = 0.8f;
	Gravity = 0.15f;
	Falldown = 2;
	Hardness = 50;
	Weight = 33;
	HeatConduct = 55;
	Description = "Resist. Solidifies on contact with photons, is destroyed by electrons and spark.";

	Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_PHOTPASS | PROP_NEUTPASS | PROP_LIFE_DEC;
	CarriesTypeIn = 0x204;

	DefaultProperties.temp = 315.15f;
}
