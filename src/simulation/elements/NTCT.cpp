/*
 * Registers a thermistor that conducts and melts into lava past 1687 K, and defines the
 * self-cooling update that other elements can share through the header.
 */
#include "simulation/ElementCommon.h"
#include "simulation/elements/MaterialFamilyCallbacks.h"

ELEMENT_NUMBER(NTCT, 43)

void Element::Element_NTCT()
{
	Identifier = "DEFAULT_PT_NTCT";
	Name = "NTCT";
	Colour = 0x505040;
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
	Description = "NTC Thermistor. Conducts with PSCN and NSCN, but only when heated above 100C.";

	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;
	HighTemperature = 1687.0f;
	HighTemperatureTransition = PT_LAVA;

	Update = &Element_NTCT_Update;
}

int Element_NTCT_Update(Simulation *, int i, int, int, int, int, Particle *parts, int (*)[XRES])
{
	if (parts[i].temp > 295.0f)
	{
		// The step is fixed, so the last one can end a little under the limit: 296 becomes 293.5
		// and then stays.
		parts[i].temp -= 2.5f;
	}
	return 0;
}
