/*
 * Registers a solid without callbacks, so its pull on the air rests on the negative HotAir. It
 * starts at 365.15 K, or 92 °C.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(BHOL, 39)

void Element::Element_BHOL()
{
	Identifier = "DEFAULT_PT_BHOL";
	Name = "VACU";
	Colour = 0x303030;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.95f;
	Loss = 0.0f;
	HotAir = -0.01f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 255;
	Description = "Vacuum, sucks in other particles and heats up.";

	Properties = TYPE_SOLID;

	DefaultProperties.temp = 365.15f;
}
