/*
 * Declares a conducting solid purely through property values: PROP_LIFE_DEC runs its life down,
 * and heat above 1687 K turns it into lava.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(INWR, 62)

void Element::Element_INWR()
{
	Identifier = "DEFAULT_PT_INWR";
	Name = "INWR";
	Colour = 0x544141;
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
	Description = "Insulated wire. Only conducts to PSCN, NSCN, WIFI, and SWCH.";

	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;
	HighTemperature = 1687.0f;
	HighTemperatureTransition = PT_LAVA;
}
