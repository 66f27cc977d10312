#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(GOO, 12)

void Element::Element_GOO()
{
	Identifier = "DEFAULT_PT_GOO";
	Name = "GOO";
	Colour = 0x804000;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.97f;
	Loss = 0.5f;
	Hardness = 12;
	PhotonReflectWavelengths = 0x3FFAAA00;
	Weight = 100;
	HeatConduct = 75;
	Description = "Deforms and disappears under pressure.";

	Properties = TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
}
