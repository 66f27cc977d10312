#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(PLNT, 20)

void Element::Element_PLNT()
{
	Identifier = "DEFAULT_PT_PLNT";
	Name = "PLNT";
	Colour = 0x0CAC00;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.95f;
	Loss = 0.0f;
	Flammable = 20;
	Hardness = 10;
	PhotonReflectWavelengths = 0x0007C000;
	Weight = 100;
	HeatConduct = 65;
	Description = "Plant, drinks water and grows.";

	Properties = TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_DEC;
	HighTemperature = 573.0f;
	HighTemperatureTransition = PT_FIRE;
}
