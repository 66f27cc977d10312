/*
 * Defines a light, flammable gas purely through its record, with no update callback. It starts at
 * 297.15 K, so it needs about 276 degrees of heating to turn into PT_FIRE.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(GAS, 10)

void Element::Element_GAS()
{
	Identifier = "DEFAULT_PT_GAS";
	Name = "GAS";
	Colour = 0xE0FF20;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 1.0f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Diffusion = 0.75f;
	HotAir = 0.001f;
	Flammable = 600;
	Hardness = 1;
	Weight = 1;
	HeatConduct = 42;
	Description = "Diffuses quickly and is flammable. Liquefies into OIL under pressure.";

	Properties = TYPE_GAS | PROP_NEUTPASS;
	HighPressure = 6.0f;
	HighPressureTransition = PT_OIL;
	HighTemperature = 573.0f;
	HighTemperatureTransition = PT_FIRE;

	DefaultProperties.temp = 297.15f;
}
