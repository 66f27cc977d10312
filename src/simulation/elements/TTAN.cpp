#include "simulation/ElementCommon.h"
#include "simulation/AirField.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(TTAN, 144)

static int Element_TTAN_Update(UPDATE_FUNC_ARGS);

void Element::Element_TTAN()
{
	Identifier = "DEFAULT_PT_TTAN";
	Name = "TTAN";
	Colour = 0x909090;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Meltable = 1;
	Hardness = 50;
	Weight = 100;
	HeatConduct = 251;
	Description = "Titanium. Higher melting temperature than most other metals, blocks all air pressure.";

	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;

	HighTemperature = 1941.0f;
	HighTemperatureTransition = PT_LAVA;

	Update = &Element_TTAN_Update;
}

// Titanium stops the air and heat of its block where it forms a surface: inside a body of
// titanium (at most two foreign neighbours) or along a wall with titanium on two of its
// four sides; a lone particle in foreign matter stops nothing unless its tmp is set.
static int Element_TTAN_Update(Simulation *sim, int i, int x, int y, int, int nt, Particle *parts, int (*pmap)[XRES])
{
	if (nt > 2 && !parts[i].tmp)
	{
		if (nt > 6)
		{
			return 0;
		}
		int sides = (TYP(pmap[y][x - 1]) == PT_TTAN) + (TYP(pmap[y - 1][x]) == PT_TTAN) + (TYP(pmap[y + 1][x]) == PT_TTAN) +
			(TYP(pmap[y][x + 1]) == PT_TTAN);
		if (sides < 2)
		{
			return 0;
		}
	}
	sim->airField->airBlockMap[y / CELL][x / CELL] = 1;
	sim->airField->heatBlockMap[y / CELL][x / CELL] = HEAT_BLOCKED;
	return 0;
}
