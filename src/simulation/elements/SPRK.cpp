#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(SPRK, 15)

void Element::Element_SPRK()
{
	Identifier = "DEFAULT_PT_SPRK";
	Name = "SPRK";
	Colour = 0xFFFF80;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	HotAir = 0.001f;
	Hardness = 1;
	PhotonReflectWavelengths = 0x00000000;
	Weight = 100;
	HeatConduct = 251;
	Description = "Electricity. The basis of all electronics in VLX, travels along conductive elements.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC;
	CarriesTypeIn = 0x4; // ctype: the conductor the spark stands in
}
