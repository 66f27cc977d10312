#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(CRMC, 179)

void Element::Element_CRMC()
{
	Identifier = "DEFAULT_PT_CRMC";
	Name = "CRMC";
	Colour = 0xD6D1D4;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirLoss = 0.0f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 35;
	Description = "Ceramic. Gets stronger under pressure.";

	Properties = TYPE_SOLID | PROP_NEUTPASS;

	HighTemperature = 2887.15f;
	HighTemperatureTransition = ST;
}
