/*
 * Sets up WHOL, shown to the player as VENT, as a solid without an update function, its effect on
 * the air coming from its properties.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(WHOL, 40)

void Element::Element_WHOL()
{
	Identifier = "DEFAULT_PT_WHOL";
	Name = "VENT";
	Colour = 0xEFEFEF;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.95f;
	Loss = 0.0f;
	HotAir = 0.01f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 255;
	Description = "Air vent, creates pressure and pushes other particles away.";

	Properties = TYPE_SOLID;

	DefaultProperties.temp = 279.15f;
}
