/*
 * Registers oxygen and its two reactions. Each update first looks for flames up to two cells away
 * and becomes fire if it finds one that can light it. After that it tests the heat, pressure and
 * gravity at its own place, and when all are extreme it may fuse into PT_BRMT, throwing out energy
 * particles and perhaps plasma.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"

ELEMENT_NUMBER(O2, 61)

static int Element_O2_Update(UPDATE_FUNC_ARGS);

void Element::Element_O2()
{
	Identifier = "DEFAULT_PT_O2";
	Name = "OXYG";
	Colour = 0x80A0FF;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 2.0f;
	AirDrag = 0.0f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Diffusion = 3.0f;
	Hardness = 0;
	Weight = 1;
	HeatConduct = 70;
	Description = "Oxygen gas. Ignites easily.";

	Properties = TYPE_GAS;
	LowTemperature = 90.0f;
	LowTemperatureTransition = PT_LO2;

	Update = &Element_O2_Update;
}

static int Element_O2_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			int r = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !r)
			{
				continue;
			}
			Particle &other = parts[ID(r)];
			bool ignites = false;
			if (TYP(r) == PT_FIRE)
			{
				other.temp += float(sim->rng.Between(0, 99));
				if (other.tmp & 1)
				{
					// Replaces the random heat just added, so that draw only matters for fire
					// without this bit.
					other.temp = 3473.0f;
				}
				other.tmp |= 2;
				ignites = true;
			}
			else if (TYP(r) == PT_PLSM && !(other.tmp & 4))
			{
				// Bit 4 marks the plasma made by fusion, here and in noble gas, which does not
				// light oxygen.
				ignites = true;
			}
			// The oxygen is made into fire again for every flame it feeds.
			if (ignites)
			{
				sim->CreateParticle(i, x, y, PT_FIRE, -1);
				parts[i].temp += float(sim->rng.Between(0, 99));
				parts[i].tmp |= 2;
			}
		}
	}
	float &pressure = sim->pressure[y / CELL][x / CELL];
	float forceX = sim->gravityOutput.forceX[y / CELL][x / CELL];
	float forceY = sim->gravityOutput.forceY[y / CELL][x / CELL];
	// Comparing squares saves a root: the pull must exceed 20, so forces of 12 and 17 pass with
	// 144 + 289 = 433. The chance comes last and is drawn only when the rest holds.
	if (double(parts[i].temp) > 9973.15 && pressure > 250.0f && forceX * forceX + forceY * forceY > 400.0f &&
		sim->rng.Chance(1, 5))
	{
		sim->CreateParticle(i, x, y, PT_BRMT, -1);
		CreateWithTemperature(sim, x, y, PT_NEUT, MAX_TEMP);
		int j = CreateWithTemperature(sim, x, y, PT_PHOT, MAX_TEMP);
		if (j >= 0)
		{
			parts[j].tmp = 1;
		}
		int a = sim->rng.Between(-1, 1);
		int b = sim->rng.Between(-1, 1);
		int target = TYP(pmap[y + b][x + a]);
		// Plasma is tried only in a cell it could move into or one that holds more oxygen.
		if (SimulationCatalog::Ref().canMove[PT_PLSM][target] || target == PT_O2)
		{
			j = CreateWithTemperature(sim, x + a, y + b, PT_PLSM, MAX_TEMP);
			if (j >= 0)
			{
				parts[j].tmp |= 4;
			}
		}
		CreateWithTemperature(sim, x, y, PT_GRVT, MAX_TEMP);
		parts[i].temp = MAX_TEMP;
		// Set rather than added, so repeated fusions in a block do not pile up pressure.
		pressure = 256.0f;
	}
	return 0;
}
