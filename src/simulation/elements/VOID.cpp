/*
 * Sets up VOID as a solid by its properties alone, without an update function, and hands ctype
 * drawing to BasicCtypeDraw.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(VOID, 22)

void Element::Element_VOID()
{
	Identifier = "DEFAULT_PT_VOID";
	Name = "VOID";
	Colour = 0x790B0B;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	AirDrag = 0.0f;
	Loss = 0.0f;
	HotAir = -0.0003f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 251;
	Description = "Hole, will drain away any particles.";

	Properties = TYPE_SOLID;

	CtypeDraw = &Element::BasicCtypeDraw;
}
