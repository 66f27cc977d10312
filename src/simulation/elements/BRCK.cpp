#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(BRCK, 67)

void Element::Element_BRCK()
{
	Identifier = "DEFAULT_PT_BRCK";
	Name = "BRCK";
	Colour = 0x808080;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Brick, breakable building material.";

	Properties = TYPE_SOLID | PROP_HOT_GLOW;
	HighPressure = 8.8f;
	HighPressureTransition = PT_STNE;
	HighTemperature = 1223.0f;
	HighTemperatureTransition = PT_LAVA;
}
