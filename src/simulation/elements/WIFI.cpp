#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(WIFI, 124)

void Element::Element_WIFI()
{
	Identifier = "DEFAULT_PT_WIFI";
	Name = "WIFI";
	Colour = 0x40A060;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 2;
	Weight = 100;
	HeatConduct = 0;
	Description = "Wireless transmitter, transfers spark to any other wifi on the same temperature channel.";

	HighPressure = 15.0f;
	HighPressureTransition = PT_BRMT;
}
