/*
 * Defines a solid by property values alone: it starts at 172.65, 23 degrees below the 195.65 at
 * which it turns into PT_CO2.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(DRIC, 81)

void Element::Element_DRIC()
{
	Identifier = "DEFAULT_PT_DRIC";
	Name = "DRIC";
	Colour = 0xE0E0E0;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	HotAir = -0.0005f;
	Hardness = 20;
	Weight = 100;
	HeatConduct = 2;
	Description = "Dry Ice, formed when CO2 is cooled.";

	Properties = TYPE_SOLID;
	HighTemperature = 195.65f;
	HighTemperatureTransition = PT_CO2;

	DefaultProperties.temp = 172.65f;
}
