#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(PTNM, 188)

void Element::Element_PTNM()
{
	Identifier = "DEFAULT_PT_PTNM";
	Name = "PTNM";
	Colour = 0xD5E0EB;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Meltable = 1;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 251;
	Description = "Platinum. Catalyzes certain reactions.";

	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC | PROP_SPARKSETTLE;

	HighTemperature = 2041.15f;
	HighTemperatureTransition = PT_LAVA;
}
