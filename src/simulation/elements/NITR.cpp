/*
 * Registers nitroglycerin, which has no update of its own: its behaviour comes from the values set
 * here, such as turning into PT_FIRE past 673 K. Neutrons can also change it into PT_DESL.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(NITR, 8)

void Element::Element_NITR()
{
	Identifier = "DEFAULT_PT_NITR";
	Name = "NITR";
	Colour = 0x20E010;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	Advection = 0.5f;
	AirDrag = 0.02f;
	AirLoss = 0.92f;
	Loss = 0.97f;
	Gravity = 0.2f;
	Falldown = 2;
	Flammable = 1000;
	Explosive = 2;
	Hardness = 3;
	PhotonReflectWavelengths = 0x0007C000;
	Weight = 23;
	HeatConduct = 50;
	Description = "Nitroglycerin. Pressure sensitive explosive. Mix with CLST to make TNT.";

	Properties = TYPE_LIQUID;
	HighTemperature = 673.0f;
	HighTemperatureTransition = PT_FIRE;
}
