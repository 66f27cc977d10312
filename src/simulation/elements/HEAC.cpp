#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(HEAC, 180)

void Element::Element_HEAC()
{
	Identifier = "DEFAULT_PT_HEAC";
	Name = "HEAC";
	Colour = 0xCB6351;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Meltable = 1;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 251;
	Description = "Rapid heat conductor.";

	HighTemperature = 1887.15f;
}
