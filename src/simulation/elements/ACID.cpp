#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(ACID, 21)

void Element::Element_ACID()
{
	Identifier = "DEFAULT_PT_ACID";
	Name = "ACID";
	Colour = 0xED55FF;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;

	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Gravity = 0.1f;
	Falldown = 2;
	Flammable = 40;
	Hardness = 0;
	PhotonReflectWavelengths = 0x1FE001FE;
	Weight = 10;
	HeatConduct = 34;
	Description = "Dissolves almost everything.";

	Properties = TYPE_LIQUID | PROP_DEADLY;

	DefaultProperties.life = 75;
}
