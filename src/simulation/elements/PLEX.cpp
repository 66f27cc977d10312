/*
 * Registers a solid explosive through property values alone, with no update or graphics callback
 * of its own; heat beyond 673 turns it into fire.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(PLEX, 11)

void Element::Element_PLEX()
{
	Identifier = "DEFAULT_PT_PLEX";
	Name = "C-4";
	Colour = 0xD080E0;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Flammable = 1000;
	Explosive = 2;
	Meltable = 50;
	Hardness = 1;
	PhotonReflectWavelengths = 0x1F00003E;
	Weight = 100;
	HeatConduct = 88;
	Description = "Solid pressure sensitive explosive.";

	Properties = TYPE_SOLID | PROP_NEUTPENETRATE;
	HighTemperature = 673.0f;
	HighTemperatureTransition = PT_FIRE;
}
