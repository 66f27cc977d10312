/*
 * Registers a conducting solid through property values alone, melting to lava past 1687 K. PSTN
 * tests for this type in a spark's ctype to extend instead of retract.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(PSCN, 35)

void Element::Element_PSCN()
{
	Identifier = "DEFAULT_PT_PSCN";
	Name = "PSCN";
	Colour = 0x805050;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Meltable = 1;
	Hardness = 1;
	PhotonReflectWavelengths = 0x00000000;
	Weight = 100;
	HeatConduct = 251;
	Description = "P-Type Silicon, Will transfer current to any conductor. Enables powered materials.";

	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;
	HighTemperature = 1687.0f;
	HighTemperatureTransition = PT_LAVA;
}
