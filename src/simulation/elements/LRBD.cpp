/*
 * Defines a conducting, explosive liquid metal that turns into RBDM below 311 degrees and into
 * fire above 961; the starting 340.15 lies above the lower limit, so it is created molten.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(LRBD, 42)

void Element::Element_LRBD()
{
	Identifier = "DEFAULT_PT_LRBD";
	Name = "LRBD";
	Colour = 0xAAAAAA;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	Advection = 0.3f;
	AirDrag = 0.02f;
	AirLoss = 0.95f;
	Loss = 0.8f;
	Gravity = 0.15f;
	HotAir = 0.000001f;
	Falldown = 2;
	Flammable = 1000;
	Explosive = 1;
	Hardness = 2;
	Weight = 45;
	HeatConduct = 170;
	Description = "Liquid Rubidium.";

	Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_LIFE_DEC;
	LowTemperature = 311.0f;
	LowTemperatureTransition = PT_RBDM;
	HighTemperature = 961.0f;
	HighTemperatureTransition = PT_FIRE;

	DefaultProperties.temp = 340.15f;
}
