/*
 * Declares a solid purely through property values; PROP_LIFE_DEC runs its life down, and
 * PROP_CONDUCTS is not set.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(INST, 106)

void Element::Element_INST()
{
	Identifier = "DEFAULT_PT_INST";
	Name = "INST";
	Colour = 0x404039;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Meltable = 1;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Instantly conducts, PSCN to charge, NSCN to take.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC;
}
