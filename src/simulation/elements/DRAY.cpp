#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(DRAY, 178)

void Element::Element_DRAY()
{
	Identifier = "DEFAULT_PT_DRAY";
	Name = "DRAY";
	Colour = 0xFFAA22;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Duplicator ray. Replicates a line of particles in front of it.";

	CarriesTypeIn = 0x4;

	Graphics = nullptr;
}
