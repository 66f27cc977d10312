/*
 * Defines a falling powder that stays out of the menu and sets neither an update nor a graphics
 * callback.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(116, 116)

void Element::Element_116()
{
	Identifier = "DEFAULT_PT_116";
	Name = "EQVE";
	Colour = 0xFFE0A0;
	MenuVisible = 0;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.96f;
	Loss = 0.8f;
	Gravity = 0.1f;
	Falldown = 1;
	Weight = 85;
	HeatConduct = 70;
	Description = "A failed shared velocity test.";

	Properties = TYPE_PART;
}
