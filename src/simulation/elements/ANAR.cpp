/*
 * Defines a powder with negative gravity and advection, so it rises and drifts against the air
 * flow. Its update looks for cold flame in the eight surrounding cells and may turn the particle
 * into the same flame.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(ANAR, 113)

static int Element_ANAR_Update(UPDATE_FUNC_ARGS);

void Element::Element_ANAR()
{
	Identifier = "DEFAULT_PT_ANAR";
	Name = "ANAR";
	Colour = 0xFFFFEE;
	MenuVisible = 1;
	MenuSection = SC_POWDERS;
	Enabled = 1;

	Advection = -0.7f;
	AirDrag = -0.02f;
	AirLoss = 0.96f;
	Loss = 0.8f;
	Collision = 0.1f;
	Gravity = -0.1f;
	NewtonianGravity = -1.0f;
	Falldown = 1;
	Weight = 85;
	HeatConduct = 70;
	Description = "Anti-air. Very light gravity-defying dust. Burns cold instead of hot.";

	Properties = TYPE_PART;

	Update = &Element_ANAR_Update;
}

// Touching cold flame, anti-air burns into cold flame at 0 K and cools the flame too.
static int Element_ANAR_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			int r = pmap[y + dy][x + dx];
			// The random draw comes last and lets one in four flame contacts through.
			if ((!dx && !dy) || TYP(r) != PT_HFLM || (sim->rng() & 3))
			{
				continue;
			}
			// A nonzero result leaves before life and temperature are written to the particle.
			if (sim->ChangeParticleType(i, x, y, PT_HFLM))
			{
				return 0;
			}
			parts[i].life = sim->rng.Between(50, 199);
			parts[i].temp = 0.0f;
			parts[ID(r)].temp = 0.0f;
			sim->pressure[y / CELL][x / CELL] -= 0.5f;
		}
	}
	return 0;
}
