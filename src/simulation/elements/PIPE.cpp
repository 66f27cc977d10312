#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(PIPE, 99)

void Element::Element_PIPE()
{
	Identifier = "DEFAULT_PT_PIPE";
	Name = "PIPE";
	Colour = 0x444444;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.95f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 251;
	Description = "PIPE, moves particles around. Once the BRCK generates, erase some for the exit. Then the PIPE generates and is usable.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC;
	CarriesTypeIn = 0x4; // ctype: the type of the carried particle
	HighPressure = 10.0f;
	HighPressureTransition = PT_BRMT;

	DefaultProperties.life = 60;
}
