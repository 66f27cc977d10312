/*
 * Salt water removes fire and plants beside it, turns salt into more salt water, and can itself
 * become fire next to PT_RBDM or PT_LRBD. The update runs one visitor over the neighbours, each
 * reaction with its own odds. A true result from the visitor means the particle was lost, and the
 * update then returns 1.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(SLTW, 27)

static int Element_SLTW_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES]);

void Element::Element_SLTW()
{
	Identifier = "DEFAULT_PT_SLTW";
	Name = "SLTW";
	Colour = 0x4050F0;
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
	Weight = 35;
	HeatConduct = 75;
	LatentHeat = 7500;
	Description = "Saltwater, conducts electricity, difficult to freeze.";

	Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_PHOTPASS | PROP_NEUTPENETRATE | PROP_LIFE_DEC;
	LowTemperature = 252.05f;
	LowTemperatureTransition = PT_ICEI;
	// The update loop boils salt water by a rule of its own.
	HighTemperature = 383.0f;
	HighTemperatureTransition = ST;

	Update = &Element_SLTW_Update;
}

static int Element_SLTW_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	auto visit = [&](int dx, int dy, int r) {
		switch (TYP(r))
		{
		case PT_FIRE:
			// Fire whose ctype is PT_WATR is spared, because the last case below makes such fire
			// out of salt water; otherwise nearby salt water would remove it again.
			if (parts[ID(r)].ctype != PT_WATR)
			{
				sim->RemoveParticle(ID(r));
				if (sim->rng.Chance(1, 30))
				{
					sim->RemoveParticle(i);
					return true;
				}
			}
			break;
		case PT_PLNT:
			if (sim->rng.Chance(1, 40))
			{
				sim->RemoveParticle(ID(r));
			}
			break;
		case PT_SALT:
			if (sim->rng.Chance(1, 2000))
			{
				sim->ChangeParticleType(ID(r), x + dx, y + dy, PT_SLTW);
			}
			break;
		case PT_RBDM:
		case PT_LRBD:
			if ((sim->legacyEnable || parts[i].temp > 285.15f) && sim->rng.Chance(1, 100))
			{
				if (!RetypeKeeps(sim, i, x, y, PT_FIRE))
				{
					return true;
				}
				// Written only after the retype has kept the particle, since slot i must still
				// hold it.
				parts[i].life = 4;
				parts[i].ctype = PT_WATR;
			}
			break;
		}
		return false;
	};
	if (VisitNeighbours(pmap, x, y, 1, visit))
	{
		return 1;
	}
	return 0;
}
