#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(FOG, 92)

void Element::Element_FOG()
{
	Identifier = "DEFAULT_PT_FOG";
	Name = "FOG";
	Colour = 0xAAAAAA;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 0.8f;
	AirDrag = 0.0f;
	AirLoss = 0.4f;
	Loss = 0.7f;
	Collision = -0.1f;
	Diffusion = 0.99f;
	Weight = 1;
	HeatConduct = 100;
	Description = "Fog, created when an electric current is passed through RIME.";

	Properties = TYPE_GAS | PROP_LIFE_DEC;
	HighTemperature = 373.15f;
	HighTemperatureTransition = PT_WTRV;

	DefaultProperties.temp = 243.15f;
}
