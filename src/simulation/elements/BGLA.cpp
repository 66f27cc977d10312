/*
 * Registers a powder described by data alone, without update or graphics callbacks. Its properties
 * let photons and neutrons through, and it melts into lava past 1973 K, about 1700 °C.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(BGLA, 47)

void Element::Element_BGLA()
{
	Identifier = "DEFAULT_PT_BGLA";
	Name = "BGLA";
	Colour = 0x606060;
	MenuVisible = 1;
	MenuSection = SC_POWDERS;
	Enabled = 1;

	Advection = 0.4f;
	AirDrag = 0.04f;
	AirLoss = 0.94f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.3f;
	Falldown = 1;
	Meltable = 5;
	Hardness = 0;
	Weight = 90;
	HeatConduct = 150;
	Description = "Broken Glass, heavy particles formed when glass breaks under pressure. Meltable. Bagels.";

	Properties = TYPE_PART | PROP_PHOTPASS | PROP_NEUTPASS | PROP_DEADLY | PROP_HOT_GLOW;
	HighTemperature = 1973.0f;
	HighTemperatureTransition = PT_LAVA;
}
