#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(LDTC, 186)

void Element::Element_LDTC()
{
	Identifier = "DEFAULT_PT_LDTC";
	Name = "LDTC";
	Colour = 0x66FF66;
	MenuVisible = 1;
	MenuSection = SC_SENSOR;
	Enabled = 1;

	AirLoss = 0.96f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 0;
	Description = "Linear detector. Scans in 8 directions for particles with its ctype and creates a spark on the opposite side.";

	Properties = TYPE_SOLID | PROP_NOCTYPEDRAW;
	CarriesTypeIn = 0x4;
}
