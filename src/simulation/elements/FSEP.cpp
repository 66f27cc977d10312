#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(FSEP, 71)

static int Element_FSEP_Update(UPDATE_FUNC_ARGS);

void Element::Element_FSEP()
{
	Identifier = "DEFAULT_PT_FSEP";
	Name = "FSEP";
	Colour = 0x63AD5F;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.96f;
	Loss = 0.8f;
	Gravity = 0.1f;
	Falldown = 1;
	Weight = 70;
	HeatConduct = 70;
	Description = "Fuse Powder. Burns slowly like FUSE.";

	Properties = TYPE_PART;

	Update = &Element_FSEP_Update;

	DefaultProperties.life = 50;
}

static int Element_FSEP_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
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
	if (self.life < 40)
	{
		self.life--;
		if (sim->rng.Chance(1, 10))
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
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			int r = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !r)
			{
				continue;
			}
			if ((TYP(r) == PT_SPRK || double(self.temp) >= 673.15) && self.life > 40 && sim->rng.Chance(1, 15))
			{
				self.life = 39;
			}
		}
	}
	return 0;
}
