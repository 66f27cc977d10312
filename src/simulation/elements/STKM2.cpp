#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(STKM2, 128)

void Element::Element_STKM2()
{
	Identifier = "DEFAULT_PT_STKM2";
	Name = "STK2";
	Colour = 0x6464FF;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	Advection = 0.5f;
	AirLoss = 0.2f;
	NewtonianGravity = 0.0f;
	Hardness = 0;
	HeatConduct = 0;
	Description = "Second stickman. Don't kill him! Control with wasd.";

	Properties = PROP_NOCTYPEDRAW;
	CarriesTypeIn = 0x4;

	HighTemperature = 620.0f;
	HighTemperatureTransition = PT_FIRE;

	DefaultProperties.life = 100;
	DefaultProperties.temp = 309.75f;
}
