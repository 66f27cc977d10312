#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(VSNS, 189)

void Element::Element_VSNS()
{
	Identifier = "DEFAULT_PT_VSNS";
	Name = "VSNS";
	Colour = 0x7C9C00;
	MenuVisible = 1;
	MenuSection = SC_SENSOR;
	Enabled = 1;

	AirLoss = 0.96f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Velocity sensor, creates a spark when there's a nearby particle with velocity higher than its temperature.";

	DefaultProperties.temp = 277.15f;
	DefaultProperties.tmp2 = 2;
}
