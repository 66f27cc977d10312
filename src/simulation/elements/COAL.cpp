#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(COAL, 59)

void Element::Element_COAL()
{
	Identifier = "DEFAULT_PT_COAL";
	Name = "COAL";
	Colour = 0x222222;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 20;
	PhotonReflectWavelengths = 0x00000000;
	Weight = 100;
	HeatConduct = 200;
	Description = "Coal, Burns very slowly. Gets red when hot.";

	Properties = TYPE_SOLID;

	DefaultProperties.life = 110;
	DefaultProperties.tmp = 50;
}
