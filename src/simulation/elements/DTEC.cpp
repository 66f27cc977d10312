#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(DTEC, 162)

void Element::Element_DTEC()
{
	Identifier = "DEFAULT_PT_DTEC";
	Name = "DTEC";
	Colour = 0xFD9D18;
	MenuVisible = 1;
	MenuSection = SC_SENSOR;
	Enabled = 1;

	AirLoss = 0.96f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Detector, creates a spark when something with its ctype is nearby.";

	CarriesTypeIn = 0x4;

	DefaultProperties.tmp2 = 2;
}
