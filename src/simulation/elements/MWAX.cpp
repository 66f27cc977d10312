/*
 * Registers liquid wax, which has no update of its own. New wax starts at 323.15 K, about 5
 * degrees above the 318 K at which it sets into PT_WAX.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(MWAX, 34)

void Element::Element_MWAX()
{
	Identifier = "DEFAULT_PT_MWAX";
	Name = "MWAX";
	Colour = 0xE0E0AA;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;

	Advection = 0.3f;
	AirDrag = 0.02f;
	AirLoss = 0.95f;
	Loss = 0.8f;
	Gravity = 0.15f;
	HotAir = 0.000001f;
	Falldown = 2;
	Flammable = 5;
	Hardness = 2;
	Weight = 25;
	HeatConduct = 44;
	Description = "Liquid Wax. Hardens into WAX at 45 degrees.";

	Properties = TYPE_LIQUID;
	LowTemperature = 318.0f;
	LowTemperatureTransition = PT_WAX;
	HighTemperature = 673.0f;
	HighTemperatureTransition = PT_FIRE;

	DefaultProperties.temp = 323.15f;
}
