#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(LSNS, 185)

void Element::Element_LSNS()
{
	Identifier = "DEFAULT_PT_LSNS";
	Name = "LSNS";
	Colour = 0x336699;
	MenuVisible = 1;
	MenuSection = SC_SENSOR;
	Enabled = 1;

	AirLoss = 0.96f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Life sensor, creates a spark when there's a nearby particle with a life higher than its temperature.";

	DefaultProperties.temp = 277.15f;
	DefaultProperties.tmp2 = 2;
}
