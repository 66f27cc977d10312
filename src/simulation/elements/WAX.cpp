/*
 * Sets up WAX as a solid without an update function; its only change of state here is to PT_MWAX
 * above 319 K.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(WAX, 33)

void Element::Element_WAX()
{
	Identifier = "DEFAULT_PT_WAX";
	Name = "WAX";
	Colour = 0xF0F0BB;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 10;
	Weight = 100;
	HeatConduct = 44;
	Description = "Flammable, melts at moderately high temperatures.";

	Properties = TYPE_SOLID;
	HighTemperature = 319.0f;
	HighTemperatureTransition = PT_MWAX;
}
