#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(ROCK, 190)

void Element::Element_ROCK()
{
	Identifier = "DEFAULT_PT_ROCK";
	Name = "ROCK";
	Colour = 0x727272;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirLoss = 0.94f;
	Loss = 0.0f;
	Meltable = 5;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 200;
	Description = "Solid, melts into various elements.";

	Properties = TYPE_SOLID | PROP_HOT_GLOW;

	HighPressure = 120.0f;
	HighPressureTransition = PT_STNE;
	HighTemperature = 1943.15f;
	HighTemperatureTransition = PT_LAVA;
}
