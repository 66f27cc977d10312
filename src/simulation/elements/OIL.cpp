/*
 * Registers oil, which has no update of its own. It turns into PT_GAS past 333 K, and a neutron
 * can bring about the same change without heat.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(OIL, 3)

void Element::Element_OIL()
{
	Identifier = "DEFAULT_PT_OIL";
	Name = "OIL";
	Colour = 0x404010;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;

	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Gravity = 0.1f;
	Falldown = 2;
	Flammable = 20;
	Hardness = 5;
	Weight = 20;
	HeatConduct = 42;
	Description = "Flammable, turns into GAS at low pressure or high temperature.";

	Properties = TYPE_LIQUID | PROP_NEUTPASS;
	HighTemperature = 333.0f;
	HighTemperatureTransition = PT_GAS;
}
