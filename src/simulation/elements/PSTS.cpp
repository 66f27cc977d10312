/*
 * Registers the solid that PSTE hardens into; it is hidden from the menu and turns back to PSTE
 * when pressure falls below 0.5.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(PSTS, 112)

void Element::Element_PSTS()
{
	Identifier = "DEFAULT_PT_PSTS";
	Name = "PSTS";
	Colour = 0x776677;
	MenuVisible = 0;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.0f;
	Loss = 0.0f;
	Hardness = 20;
	Weight = 100;
	HeatConduct = 29;
	Description = "Solid form of PSTE.";

	Properties = TYPE_SOLID;
	LowPressure = 0.5f;
	LowPressureTransition = PT_PSTE;

	DefaultProperties.temp = 293.15f;
}
