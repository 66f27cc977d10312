#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(DEUT, 95)

void Element::Element_DEUT()
{
	Identifier = "DEFAULT_PT_DEUT";
	Name = "DEUT";
	Colour = 0x00153F;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Gravity = 0.1f;
	Falldown = 2;
	Hardness = 20;
	Weight = 31;
	HeatConduct = 251;
	Description = "Deuterium oxide. Gets more concentrated when cold, explodes with neutrons or protons.";

	Properties = TYPE_LIQUID | PROP_NEUTPASS;

	DefaultProperties.life = 10;
	DefaultProperties.temp = 293.15f;
}
