#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include <cmath>

ELEMENT_NUMBER(WATR, 2)

static int Element_WATR_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES]);

void Element::Element_WATR()
{
	Identifier = "DEFAULT_PT_WATR";
	Name = "WATR";
	Colour = 0x2030D0;
	MenuVisible = 1;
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
	LatentHeat = 7500;
	Description = "Water. Conducts electricity, freezes, and extinguishes fires.";

	Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_PHOTPASS | PROP_NEUTPASS | PROP_LIFE_DEC;
	LowTemperature = 273.15f;
	LowTemperatureTransition = PT_ICEI;
	HighTemperature = 373.0f;
	HighTemperatureTransition = PT_WTRV;

	Update = &Element_WATR_Update;

	DefaultProperties.temp = 293.15f;
}

static int Element_WATR_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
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
				continue;
			}
			switch (TYP(r))
			{
			case PT_SALT:
				if (sim->rng.Chance(1, 50))
				{
					sim->ChangeParticleType(i, x, y, PT_SLTW);
					if (sim->rng.Chance(1, 3))
					{
						sim->ChangeParticleType(ID(r), x + rx, y + ry, PT_SLTW);
					}
				}
				break;
			case PT_RBDM:
			case PT_LRBD:
				if ((sim->legacyEnable || parts[i].temp > 285.15f) && sim->rng.Chance(1, 100))
				{
					sim->ChangeParticleType(i, x, y, PT_FIRE);
					parts[i].life = 4;
					parts[i].ctype = PT_WATR;
				}
				break;
			case PT_FIRE:
				if (parts[ID(r)].ctype != PT_WATR)
				{
					sim->RemoveParticle(ID(r));
					if (sim->rng.Chance(1, 30))
					{
						sim->RemoveParticle(i);
						return 1;
					}
				}
				break;
			case PT_SLTW:
				if (sim->rng.Chance(1, 2000))
				{
					sim->ChangeParticleType(i, x, y, PT_SLTW);
				}
				break;
			case PT_ROCK:
				if (std::fabs(parts[i].vx) + std::fabs(parts[i].vy) >= 0.5f && sim->rng.Chance(1, 1000))
				{
					sim->ChangeParticleType(ID(r), x + rx, y + ry, sim->rng.Chance(1, 3) ? PT_SAND : PT_STNE);
				}
				break;
			}
		}
	}
	return 0;
}
