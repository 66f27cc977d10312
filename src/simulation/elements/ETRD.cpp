#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(ETRD, 50)

void Element::Element_ETRD()
{
	Identifier = "DEFAULT_PT_ETRD";
	Name = "ETRD";
	Colour = 0x404040;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Electrode. Creates plasma arcs with electricity. (Use sparingly)";

	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;
}
