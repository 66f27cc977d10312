/*
 * Describes a loose powder purely by the values of its record: no update, graphics or create
 * callback is assigned, so it brings no code of its own.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(THRM, 65)

void Element::Element_THRM()
{
	Identifier = "DEFAULT_PT_THRM";
	Name = "THRM";
	Colour = 0xA08090;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	Advection = 0.4f;
	AirDrag = 0.04f;
	AirLoss = 0.94f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.3f;
	Falldown = 1;
	Meltable = 2;
	Hardness = 2;
	Weight = 90;
	HeatConduct = 211;
	Description = "Thermite. Burns into extremely hot molten metal.";

	Properties = TYPE_PART;
}
