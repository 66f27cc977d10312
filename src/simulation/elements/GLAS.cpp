#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(GLAS, 45)

void Element::Element_GLAS()
{
	Identifier = "DEFAULT_PT_GLAS";
	Name = "GLAS";
	Colour = 0x404040;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 150;
	Description = "Glass. Meltable. Shatters under pressure, and refracts photons.";

	Properties = TYPE_SOLID | PROP_PHOTPASS | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_SPARKSETTLE;
	HighTemperature = 1973.0f;
	HighTemperatureTransition = PT_LAVA;
}
