#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(SWCH, 56)

void Element::Element_SWCH()
{
	Identifier = "DEFAULT_PT_SWCH";
	Name = "SWCH";
	Colour = 0x103B11;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Switch. Only conducts when switched on. (PSCN switches on, NSCN switches off)";

	Properties = TYPE_SOLID;
}
