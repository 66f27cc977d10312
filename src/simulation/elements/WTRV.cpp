/*
 * Steam drifts as a light gas and can catch fire beside PT_RBDM or PT_LRBD. The update step visits
 * the neighbours first, and returns early with 1 if that walk reports true. Otherwise it cools
 * very hot steam whose ctype is PT_FIRE.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(WTRV, 23)

static int Element_WTRV_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES]);

void Element::Element_WTRV()
{
	Identifier = "DEFAULT_PT_WTRV";
	Name = "WTRV";
	Colour = 0xA0A0FF;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 1.0f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Gravity = -0.1f;
	Diffusion = 0.75f;
	HotAir = 0.0003f;
	Hardness = 4;
	Weight = 1;
	HeatConduct = 48;
	Description = "Steam. Produced from hot water.";

	Properties = TYPE_GAS;
	// The update loop condenses steam by a rule of its own.
	LowTemperature = 371.0f;
	LowTemperatureTransition = ST;

	Update = &Element_WTRV_Update;

	DefaultProperties.temp = 395.15f;
}

static int Element_WTRV_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	auto visit = [&](int, int, int r) {
		if ((TYP(r) != PT_RBDM && TYP(r) != PT_LRBD))
		{
			return false;
		}
		// The random draw comes last, so only warm steam outside legacy mode uses up a number,
		// once per matching neighbour.
		if (!sim->legacyEnable && parts[i].temp > 285.15f && sim->rng.Chance(1, 100))
		{
			if (!RetypeKeeps(sim, i, x, y, PT_FIRE))
			{
				return true;
			}
			// Written after the retype, so these values belong to the fire.
			parts[i].life = 4;
			parts[i].ctype = PT_WATR;
		}
		return false;
	};
	if (VisitNeighbours(pmap, x, y, 1, visit))
	{
		return 1;
	}
	if (parts[i].temp > 1273.0f && parts[i].ctype == PT_FIRE)
	{
		// Takes off a thousandth per update: 2000 becomes 1998.
		parts[i].temp = parts[i].temp - parts[i].temp * 0.001f;
	}
	return 0;
}
