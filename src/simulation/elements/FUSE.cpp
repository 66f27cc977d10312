/*
 * Defines a solid fuse with two separate countdowns, life for burning and tmp for crumbling. Both
 * rest at 50 and start when set to 39. The update advances the burn, then the crumbling, and last
 * looks for ignition; the burn routine is shared with FSEP.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/Combustion.h"

ELEMENT_NUMBER(FUSE, 70)

static int Element_FUSE_Update(UPDATE_FUNC_ARGS);

void Element::Element_FUSE()
{
	Identifier = "DEFAULT_PT_FUSE";
	Name = "FUSE";
	Colour = 0x0A5706;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 20;
	Weight = 100;
	HeatConduct = 200;
	Description = "Burns slowly. Ignites at very high temperatures or when sparked.";

	Properties = TYPE_SOLID;

	Update = &Element_FUSE_Update;

	DefaultProperties.life = 50;
	DefaultProperties.tmp = 50;
}

// life below 40: burning down to plasma; tmp below 40: crumbling to FSEP under pressure.
static int Element_FUSE_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	// Only a result of 1 ends the update, so a burning fuse can still crumble.
	if (Element_FUSE_Burn(sim, i, x, y, 100) == 1)
	{
		return 1;
	}
	Particle &self = parts[i];
	// Pressure matters only while tmp is above 40; once started, the crumbling goes on even if the
	// pressure drops.
	if (sim->pressure[y / CELL][x / CELL] > 2.7f && self.tmp > 40)
	{
		self.tmp = 39;
	}
	else if (self.tmp <= 0)
	{
		sim->CreateParticle(i, x, y, PT_FSEP, -1);
		return 1;
	}
	else if (self.tmp < 40)
	{
		self.tmp--;
	}
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			int r = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !r)
			{
				continue;
			}
			if (TYP(r) == PT_SPRK || (double(self.temp) >= 973.15 && sim->rng.Chance(1, 20)))
			{
				// Without this guard a spark nearby would keep resetting the burn to 39.
				if (self.life > 40)
				{
					self.life = 39;
				}
			}
		}
	}
	return 0;
}

// Returns -1 when unlit, 0 while burning and 1 once particle i has been replaced. From life 39, 39
// calls count down to 0 and the next one makes the plasma.
int Element_FUSE_Burn(Simulation *sim, int i, int x, int y, int plasmaOneIn)
{
	Particle *parts = sim->parts;
	Particle &self = parts[i];
	if (self.life <= 0)
	{
		int j = sim->CreateParticle(i, x, y, PT_PLSM, -1);
		if (j >= 0)
		{
			parts[j].life = 50;
		}
		return 1;
	}
	if (self.life >= 40)
	{
		return -1;
	}
	self.life--;
	if (sim->rng.Chance(1, plasmaOneIn))
	{
		int a = sim->rng.Between(-1, 1);
		int b = sim->rng.Between(-1, 1);
		int j = sim->CreateParticle(-1, x + b, y + a, PT_PLSM, -1);
		if (j >= 0)
		{
			parts[j].life = 50;
		}
	}
	return 0;
}
