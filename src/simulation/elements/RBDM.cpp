/*
 * Defines a conducting, explosive solid through property values alone, with no update function set
 * here.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(RBDM, 41)

void Element::Element_RBDM()
{
	Identifier = "DEFAULT_PT_RBDM";
	Name = "RBDM";
	Colour = 0xCCCCCC;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Flammable = 1000;
	Explosive = 1;
	Meltable = 50;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 240;
	Description = "Rubidium. Explosive, especially on contact with water. Low melting point.";

	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;
	// 312 K is about 39 degrees Celsius, so slight warming already turns it into LRBD.
	HighTemperature = 312.0f;
	HighTemperatureTransition = PT_LRBD;
}
