/*
 * Defines a light, flammable powder by property values alone; it sets no update or temperature
 * transition, so burning rests on the Flammable value of 10.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(DUST, 1)

void Element::Element_DUST()
{
	Identifier = "DEFAULT_PT_DUST";
	Name = "DUST";
	Colour = 0xFFE0A0;
	MenuVisible = 1;
	MenuSection = SC_POWDERS;
	Enabled = 1;

	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.96f;
	Loss = 0.8f;
	Gravity = 0.1f;
	Falldown = 1;
	Flammable = 10;
	PhotonReflectWavelengths = 0x3FFFFFC0;
	Weight = 85;
	HeatConduct = 70;
	Description = "Very light dust. Flammable.";

	Properties = TYPE_PART;

	Graphics = nullptr;
}
