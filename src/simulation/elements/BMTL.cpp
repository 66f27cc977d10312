#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(BMTL, 29)

void Element::Element_BMTL()
{
	Identifier = "DEFAULT_PT_BMTL";
	Name = "BMTL";
	Colour = 0x505070;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Meltable = 1;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Breakable metal. Common conductive building material, can melt and break under pressure.";

	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;
	// The update loop breaks the metal by a rule of its own.
	HighPressure = 1.0f;
	HighPressureTransition = ST;
	HighTemperature = 1273.0f;
	HighTemperatureTransition = PT_LAVA;
}
