#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(PSTN, 168)

void Element::Element_PSTN()
{
	Identifier = "DEFAULT_PT_PSTN";
	Name = "PSTN";
	Colour = 0xAA9999;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 0;
	Description = "Piston, pushes particles. PSCN extends, NSCN retracts";

	CarriesTypeIn = 0x4;

	DefaultProperties.temp = 283.15f;
}
