/*
 * Defines the liquid counterpart of RFRG, which runs the same update as the gas.
 */
#include "simulation/ElementCommon.h"
#include "simulation/elements/MaterialFamilyCallbacks.h"

ELEMENT_NUMBER(RFGL, 184)

void Element::Element_RFGL()
{
	Identifier = "DEFAULT_PT_RFGL";
	Name = "RFGL";
	Colour = 0x84C2CF;
	MenuVisible = 0;
	MenuSection = SC_LIQUID;
	Enabled = 1;

	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Gravity = 0.1f;
	Falldown = 2;
	Hardness = 20;
	Weight = 10;
	HeatConduct = 3;
	Description = "Liquid refrigerant.";

	Properties = TYPE_LIQUID | PROP_DEADLY;

	// RFRG liquefies above this same 2.0, so one pressure threshold divides the two forms.
	LowPressure = 2.0f;
	LowPressureTransition = PT_RFRG;

	Update = &Element_RFRG_Update;
}

