/*
 * Yeast spreads while warm and dies by contact with its dead form, PT_DYST, which strong heat also
 * makes. Each update first checks the eight neighbours for dead yeast, then tries to grow.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(YEST, 63)

static int Element_YEST_Update(UPDATE_FUNC_ARGS);

void Element::Element_YEST()
{
	Identifier = "DEFAULT_PT_YEST";
	Name = "YEST";
	Colour = 0xEEE0C0;
	MenuVisible = 1;
	MenuSection = SC_POWDERS;
	Enabled = 1;

	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.96f;
	Loss = 0.8f;
	Gravity = 0.1f;
	Falldown = 1;
	Flammable = 15;
	Weight = 80;
	HeatConduct = 70;
	Description = "Yeast, grows when warm (~37C).";

	Properties = TYPE_PART;
	HighTemperature = 373.0f;
	HighTemperatureTransition = PT_DYST;

	Update = &Element_YEST_Update;
}

static int Element_YEST_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			// There is no bounds check, so the particle must lie at least one cell inside the map.
			int r = pmap[y + ry][x + rx];
			// Legacy mode keeps the yeast alive but draws all the same.
			if ((rx || ry) && TYP(r) == PT_DYST && sim->rng.Chance(1, 6) && !sim->legacyEnable)
			{
				// With eight dead neighbours the chance is 1 - (5/6)^8, about 77% per update.
				sim->ChangeParticleType(i, x, y, PT_DYST);
			}
		}
	}
	if (parts[i].temp > 303.0f && parts[i].temp < 317.0f)
	{
		int a = sim->rng.Between(-1, 1);
		int b = sim->rng.Between(-1, 1);
		// One draw in nine gives offset 0, 0, the yeast's own cell.
		sim->CreateParticle(-1, x + b, y + a, PT_YEST, -1);
	}
	return 0;
}
