/*
 * Registers nitrogen ice, which has no update of its own. It starts at 35 K, so it must warm by
 * about 28 degrees before it passes 63.1 K and becomes PT_LNTG.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(NICE, 51)

void Element::Element_NICE()
{
	Identifier = "DEFAULT_PT_NICE";
	Name = "NICE";
	Colour = 0xC0E0FF;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	HotAir = -0.0005f;
	Hardness = 20;
	Weight = 100;
	HeatConduct = 46;
	Description = "Nitrogen Ice. Very cold, will melt into LN2 when heated only slightly.";

	Properties = TYPE_SOLID;
	HighTemperature = 63.1f;
	HighTemperatureTransition = PT_LNTG;

	DefaultProperties.temp = 35.0f;
}
