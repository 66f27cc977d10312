/*
 * Declares an insulating solid purely through property values: HeatConduct is 0, yet Flammable is
 * 7, so it is not fireproof.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(INSL, 38)

void Element::Element_INSL()
{
	Identifier = "DEFAULT_PT_INSL";
	Name = "INSL";
	Colour = 0x9EA3B6;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.95f;
	Loss = 0.0f;
	Flammable = 7;
	Hardness = 10;
	Weight = 100;
	HeatConduct = 0;
	Description = "Insulator. Blocks heat, electricity, and radiation.";

	Properties = TYPE_SOLID;
}
