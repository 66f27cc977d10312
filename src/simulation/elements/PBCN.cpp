#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(PBCN, 153)

void Element::Element_PBCN()
{
	Identifier = "DEFAULT_PT_PBCN";
	Name = "PBCN";
	Colour = 0x3B1D0A;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;

	AirLoss = 0.97f;
	Loss = 0.5f;
	Hardness = 12;
	Weight = 100;
	HeatConduct = 251;
	Description = "Powered breakable clone.";

	Properties = TYPE_SOLID | PROP_PHOTPASS | PROP_NOCTYPEDRAW;
	CarriesTypeIn = 0x4;
}
