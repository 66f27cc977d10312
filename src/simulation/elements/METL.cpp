/*
 * Registers the plain metal conductor, a solid that has no update of its own and whose one set
 * change of state is into PT_LAVA past 1273 K.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(METL, 14)

void Element::Element_METL()
{
	Identifier = "DEFAULT_PT_METL";
	Name = "METL";
	Colour = 0x404060;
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
	LatentHeat = 919;
	Description = "Metal, the basic conductor. Meltable.";

	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;
	HighTemperature = 1273.0f;
	HighTemperatureTransition = PT_LAVA;
}
