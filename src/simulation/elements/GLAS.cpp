/*
 * Defines glass that breaks on sudden pressure changes rather than on high pressure. Creation
 * stores the block's pressure in tmp3, and each update compares the new reading with it before
 * storing that in turn, so a slow rise leaves the pane whole.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/elements/MaterialFamilyCallbacks.h"
#include <algorithm>

ELEMENT_NUMBER(GLAS, 45)

static int Element_GLAS_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES]);

void Element::Element_GLAS()
{
	Identifier = "DEFAULT_PT_GLAS";
	Name = "GLAS";
	Colour = 0x404040;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 150;
	Description = "Glass. Meltable. Shatters under pressure, and refracts photons.";

	Properties = TYPE_SOLID | PROP_PHOTPASS | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_SPARKSETTLE;
	HighTemperature = 1973.0f;
	HighTemperatureTransition = PT_LAVA;

	Update = &Element_GLAS_Update;
	Create = &Element_GLAS_Create;
}

// The pressure of the pane's block in units of 1/64, as tmp3 keeps it.
static int PressureUnits(Simulation *sim, int x, int y)
{
	return FloatToInt(sim->pressure[y / CELL][x / CELL] * 64.0f);
}

static int Element_GLAS_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	// 16 units are a pressure step of 0.25. A life of 1200 raises the limit to 26, about 0.41, and
	// a negative life cannot lower it below 16.
	int tolerance = std::max(16, 16 + parts[i].life / 120);
	int q = PressureUnits(sim, x, y);
	int step = q - parts[i].tmp3;
	if ((step > tolerance || step < -tolerance) && !RetypeKeeps(sim, i, x, y, PT_BGLA))
	{
		return 0;
	}
	parts[i].tmp3 = q;
	return 0;
}

// Without this first reading, a pane placed at pressure 5 could see a step of 320 units from a
// tmp3 of 0 and shatter at once.
void Element_GLAS_Create(Simulation *sim, int i, int x, int y, int, int)
{
	sim->parts[i].tmp3 = PressureUnits(sim, x, y);
}
