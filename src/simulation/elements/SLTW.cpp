#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(SLTW, 27)

void Element::Element_SLTW()
{
	Identifier = "DEFAULT_PT_SLTW";
	Name = "SLTW";
	Colour = 0x4050F0;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;

	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Gravity = 0.1f;
	Falldown = 2;
	Hardness = 20;
	Weight = 35;
	HeatConduct = 75;
	LatentHeat = 7500;
	Description = "Saltwater, conducts electricity, difficult to freeze.";

	Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_PHOTPASS | PROP_NEUTPENETRATE | PROP_LIFE_DEC;
	LowTemperature = 252.05f;
	LowTemperatureTransition = PT_ICEI;
	// The update loop boils salt water by a rule of its own.
	HighTemperature = 383.0f;
	HighTemperatureTransition = ST;
}
