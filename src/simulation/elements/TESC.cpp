#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include <algorithm>

ELEMENT_NUMBER(TESC, 88)

static void Element_TESC_Create(Simulation *sim, int i, int x, int y, int t, int v);

void Element::Element_TESC()
{
	Identifier = "DEFAULT_PT_TESC";
	Name = "TESC";
	Colour = 0x707040;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Tesla coil! Creates lightning when sparked.";

	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;

	Create = &Element_TESC_Create;
}

// v is the brush size: the strength of the bolts that sparks make on the coil.
static void Element_TESC_Create(Simulation *sim, int i, int, int, int, int v)
{
	if (v >= 0)
	{
		sim->parts[i].tmp = std::min(v, 300);
	}
}
