#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(QRTZ, 132)

void Element::Element_QRTZ()
{
	Identifier = "DEFAULT_PT_QRTZ";
	Name = "QRTZ";
	Colour = 0xAADDDD;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 3;
	Description = "Quartz, breakable mineral. Conducts but becomes brittle when cold. Scatters photons.";

	Properties = TYPE_SOLID | PROP_PHOTPASS | PROP_HOT_GLOW | PROP_LIFE_DEC;

	HighTemperature = 2573.15f;
	HighTemperatureTransition = PT_LAVA;
}
