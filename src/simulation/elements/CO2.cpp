/*
 * Runs a gas that puts out fire, carbonates water and, when extremely hot and compressed, fuses
 * into oxygen. The update first works through the eight neighbours and returns early once the gas
 * is used up, so fusion is tried only by gas that outlasted the scan.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(CO2, 80)

static int Element_CO2_Update(UPDATE_FUNC_ARGS);

void Element::Element_CO2()
{
	Identifier = "DEFAULT_PT_CO2";
	Name = "CO2";
	Colour = 0x666666;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 2.0f;
	AirDrag = 0.0f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Gravity = 0.1f;
	Diffusion = 1.0f;
	Falldown = 1;
	Hardness = 0;
	Weight = 1;
	HeatConduct = 88;
	Description = "Carbon Dioxide. Heavy gas, drifts downwards. Carbonates water and turns to dry ice when cold.";

	Properties = TYPE_GAS;
	LowTemperature = 194.65f;
	LowTemperatureTransition = PT_DRIC;

	Update = &Element_CO2_Update;
}

// ctype 5: the gas came out of carbonated water and condenses back into water.
static int Element_CO2_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			if (!rx && !ry)
			{
				continue;
			}
			int r = pmap[y + ry][x + rx];
			if (!r)
			{
				// The creation comes last in the condition, so it is tried only after the roll
				// succeeds, and ctype is cleared only if water really appeared: each gas gives its
				// water back once.
				if (self.ctype == 5 && sim->rng.Chance(1, 2000) && sim->CreateParticle(-1, x + rx, y + ry, PT_WATR, -1) >= 0)
				{
					self.ctype = 0;
				}
				continue;
			}
			if (TYP(r) == PT_FIRE)
			{
				sim->RemoveParticle(ID(r));
				// The fire is gone either way, while the gas is used up one time in 30, so it puts
				// out about 30 flames on average.
				if (sim->rng.Chance(1, 30))
				{
					sim->RemoveParticle(i);
					return 1;
				}
			}
			else if ((TYP(r) == PT_WATR || TYP(r) == PT_DSTW) && sim->rng.Chance(1, 50))
			{
				sim->ChangeParticleType(ID(r), x + rx, y + ry, PT_CBNW);
				if (self.ctype == 5)
				{
					// Gas that still carries water turns into it in its own slot instead of
					// vanishing.
					sim->CreateParticle(i, x, y, PT_WATR, -1);
					return 0;
				}
				sim->RemoveParticle(i);
				return 1;
			}
		}
	}
	float &pressure = sim->pressure[y / CELL][x / CELL];
	if (double(self.temp) > 9773.15 && pressure > 200.0f && sim->rng.Chance(1, 5))
	{
		sim->CreateParticle(i, x, y, PT_O2, -1);
		CreateWithTemperature(sim, x, y, PT_NEUT, MAX_TEMP);
		if (sim->rng.Chance(1, 50))
		{
			CreateWithTemperature(sim, x, y, PT_ELEC, MAX_TEMP);
		}
		// Set after the change to O2, so that the heat belongs to the new particle.
		parts[i].temp = MAX_TEMP;
		pressure += 100.0f;
	}
	return 0;
}
