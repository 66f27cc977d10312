/*
 * Registers a silicon conductor with no update of its own. Its switching effect lies in the
 * receivers: a powered cloner starts to turn off on seeing a spark whose ctype is PT_NSCN.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(NSCN, 36)

void Element::Element_NSCN()
{
	Identifier = "DEFAULT_PT_NSCN";
	Name = "NSCN";
	Colour = 0x505080;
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
	Description = "N-Type Silicon, Will not transfer current to P-Type Silicon. Disables powered materials.";

	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;
	HighTemperature = 1687.0f;
	HighTemperatureTransition = PT_LAVA;
}
