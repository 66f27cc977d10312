/*
 * Registers a conducting solid that melts to lava past 1687 K. Its behaviour comes from the update
 * callback named for NTCT, so edits there change this element as well.
 */
#include "simulation/ElementCommon.h"
#include "simulation/elements/MaterialFamilyCallbacks.h"

ELEMENT_NUMBER(PTCT, 46)

void Element::Element_PTCT()
{
	Identifier = "DEFAULT_PT_PTCT";
	Name = "PTCT";
	Colour = 0x405050;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Meltable = 1;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "PTC Thermistor. Conducts with PSCN and NSCN, but only when cooled below 100C.";

	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;
	HighTemperature = 1687.0f;
	HighTemperatureTransition = PT_LAVA;

	Update = &Element_NTCT_Update;
}
