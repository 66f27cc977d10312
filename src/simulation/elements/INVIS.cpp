#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(INVIS, 115)

void Element::Element_INVIS()
{
	Identifier = "DEFAULT_PT_INVIS";
	Name = "INVS";
	Colour = 0x00CCCC;
	MenuVisible = 1;
	MenuSection = SC_SENSOR;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 15;
	Weight = 100;
	HeatConduct = 164;
	Description = "Invisible under pressure, allowing particles through.";

	Properties = TYPE_SOLID | PROP_PHOTPASS | PROP_NEUTPASS;
}
