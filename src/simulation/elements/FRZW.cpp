/*
 * Defines a cold liquid that spreads through water and ends as ice. Each update first converts
 * neighbouring PT_WATR, then rolls for its own freezing, with odds that depend on the life left.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(FRZW, 101)

static int Element_FRZW_Update(UPDATE_FUNC_ARGS);

void Element::Element_FRZW()
{
	Identifier = "DEFAULT_PT_FRZW";
	Name = "FRZW";
	Colour = 0x1020C0;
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
	Weight = 30;
	HeatConduct = 29;
	Description = "Freeze water. Hybrid liquid formed when Freeze powder melts.";

	Properties = TYPE_LIQUID | PROP_LIFE_DEC;
	LowTemperature = 53.0f;
	LowTemperatureTransition = PT_ICEI;

	Update = &Element_FRZW_Update;

	DefaultProperties.life = 100;
	DefaultProperties.temp = 120.0f;
}

// life counts down from 100; the lower it is, the likelier the water freezes.
static int Element_FRZW_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			int r = pmap[y + dy][x + dx];
			if ((dx || dy) && TYP(r) == PT_WATR && sim->rng.Chance(1, 14))
			{
				sim->ChangeParticleType(ID(r), x + dx, y + dy, PT_FRZW);
			}
		}
	}
	// At life 100 the second chance is 0, at 50 it is 1 in 1000, and at 0 it is 1 in 500 on top of
	// the 1 in 192 roll. The bound of 100 keeps the numerator from going negative.
	bool freezes = (!self.life && sim->rng.Chance(1, 192)) || (self.life <= 100 && sim->rng.Chance(100 - self.life, 50000));
	if (freezes && !sim->ChangeParticleType(i, x, y, PT_ICEI) && self.type)
	{
		// ctype marks the ice as coming from PT_FRZW. From 120 K the drop would reach -80 K, hence
		// the clamp.
		self.ctype = PT_FRZW;
		self.temp = ClampTemperature(self.temp - 200.0f);
	}
	return 0;
}
