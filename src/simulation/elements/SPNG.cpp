#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(SPNG, 90)

void Element::Element_SPNG()
{
	Identifier = "DEFAULT_PT_SPNG";
	Name = "SPNG";
	Colour = 0xFFBE30;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.0f;
	Loss = 0.0f;
	Flammable = 20;
	Weight = 100;
	HeatConduct = 251;
	Description = "Sponge, absorbs water. Is not a moving solid.";

	Properties = TYPE_SOLID;
	HighTemperature = 2730.0f;
	HighTemperatureTransition = PT_FIRE;
}
