#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(RPEL, 160)

void Element::Element_RPEL()
{
	Identifier = "DEFAULT_PT_RPEL";
	Name = "RPEL";
	Colour = 0x99CC00;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Repels or attracts particles based on its temperature.";

	DefaultProperties.temp = 293.15f;
}
