/*
 * Defines a freezing powder that is used up by the water it converts. The update looks for
 * adjacent PT_WATR, turns one such cell into PT_FRZW and removes the powder, so two particles
 * become one. Melting above 273.15 K gives PT_FRZW as well.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(FRZZ, 100)

static int Element_FRZZ_Update(UPDATE_FUNC_ARGS);

void Element::Element_FRZZ()
{
	Identifier = "DEFAULT_PT_FRZZ";
	Name = "FRZZ";
	Colour = 0xC0E0FF;
	MenuVisible = 1;
	MenuSection = SC_POWDERS;
	Enabled = 1;

	Advection = 0.7f;
	AirDrag = 0.01f;
	AirLoss = 0.96f;
	Loss = 0.9f;
	Collision = -0.1f;
	Gravity = 0.05f;
	Diffusion = 0.01f;
	HotAir = -0.00005f;
	Falldown = 1;
	Hardness = 20;
	HeatConduct = 46;
	Description = "Freeze powder. When melted, forms ice that always cools. Spreads with regular water.";

	Properties = TYPE_PART;
	HighPressure = 1.8f;
	HighPressureTransition = PT_SNOW;
	LowTemperature = 50.0f;
	LowTemperatureTransition = PT_ICEI;
	HighTemperature = 273.15f;
	HighTemperatureTransition = PT_FRZW;

	Update = &Element_FRZZ_Update;

	DefaultProperties.temp = 253.15f;
}

static int Element_FRZZ_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			int r = pmap[y + dy][x + dx];
			if ((!dx && !dy) || TYP(r) != PT_WATR || !sim->rng.Chance(1, 20))
			{
				continue;
			}
			if (!sim->ChangeParticleType(ID(r), x + dx, y + dy, PT_FRZW))
			{
				// Starts the countdown that the PT_FRZW update reads; at life 0 its freezing odds
				// would already be at their highest.
				parts[ID(r)].life = 100;
			}
			sim->RemoveParticle(i);
			// Stops at the first conversion, since particle i no longer exists.
			return 1;
		}
	}
	return 0;
}
