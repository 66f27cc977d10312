/*
 * Declares the solid form of ISOZ, which melts into it above 300 K. It has no update of its own
 * but shares the pressure-driven decay of the liquid.
 */
#include "simulation/ElementCommon.h"
#include "simulation/elements/ISOZ.h"

ELEMENT_NUMBER(ISZS, 108)

void Element::Element_ISZS()
{
	Identifier = "DEFAULT_PT_ISZS";
	Name = "ISZS";
	Colour = 0x662089;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	HotAir = -0.0007f;
	Meltable = 1;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Solid form of ISOZ, slowly decays into PHOT.";

	Properties = TYPE_SOLID | PROP_PHOTPASS;
	HighTemperature = 300.0f;
	HighTemperatureTransition = PT_ISOZ;

	Update = &Element_ISOZ_Update;

	DefaultProperties.temp = 140.0f;
}
