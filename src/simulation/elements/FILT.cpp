#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(FILT, 125)

void Element::Element_FILT()
{
	Identifier = "DEFAULT_PT_FILT";
	Name = "FILT";
	Colour = 0x000056;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Filter. Changes color of PHOT and BIZR. Color depends on temperature.";

	Properties = TYPE_SOLID | PROP_PHOTPASS | PROP_LIFE_DEC | PROP_NOAMBHEAT;
}
