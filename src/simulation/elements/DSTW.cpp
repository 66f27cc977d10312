/*
 * Defines a liquid that becomes ICEI below 273.15 and WTRV above 373, with an update that reacts
 * to the adjacent cells. Salt, salt water and plain water convert it by chance, and RBDM or LRBD
 * can turn it into fire. The update returns 1 once the particle is gone, and 0 otherwise.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(DSTW, 25)

static int Element_DSTW_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES]);

void Element::Element_DSTW()
{
	Identifier = "DEFAULT_PT_DSTW";
	Name = "DSTW";
	Colour = 0x1020C0;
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
	HeatConduct = 23;
	LatentHeat = 7500;
	Description = "Distilled water, does not conduct electricity.";

	Properties = TYPE_LIQUID | PROP_PHOTPASS | PROP_NEUTPASS;
	LowTemperature = 273.15f;
	LowTemperatureTransition = PT_ICEI;
	HighTemperature = 373.0f;
	HighTemperatureTransition = PT_WTRV;

	Update = &Element_DSTW_Update;

	DefaultProperties.temp = 293.15f;
}

static int Element_DSTW_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	auto visit = [&](int dx, int dy, int r) {
		bool kept = true;
		switch (TYP(r))
		{
		case PT_FIRE:
			// The fire goes every time, the water only once in 30. Returning true ends the scan,
			// because slot i no longer holds this particle.
			sim->RemoveParticle(ID(r));
			if (sim->rng.Chance(1, 30))
			{
				sim->RemoveParticle(i);
				return true;
			}
			break;
		case PT_SALT:
			if (sim->rng.Chance(1, 50))
			{
				// The salt may only follow if the water survived its own retype; it does so in a
				// third of those cases, about 1 in 150 per visit.
				kept = RetypeKeeps(sim, i, x, y, PT_SLTW);
				if (kept && sim->rng.Chance(1, 3))
				{
					sim->ChangeParticleType(ID(r), x + dx, y + dy, PT_SLTW);
				}
			}
			break;
		case PT_SLTW:
			if (sim->rng.Chance(1, 2000))
			{
				kept = RetypeKeeps(sim, i, x, y, PT_SLTW);
			}
			else if (sim->rng.Chance(1, 100))
			{
				kept = RetypeKeeps(sim, i, x, y, PT_WATR);
			}
			break;
		case PT_WATR:
			if (sim->rng.Chance(1, 100))
			{
				kept = RetypeKeeps(sim, i, x, y, PT_WATR);
			}
			break;
		case PT_RBDM:
		case PT_LRBD:
			if ((sim->legacyEnable || parts[i].temp > 12.0f) && sim->rng.Chance(1, 100))
			{
				kept = RetypeKeeps(sim, i, x, y, PT_FIRE);
				if (kept)
				{
					// Life is written only after a retype that kept the particle, so a freed slot
					// is never touched.
					parts[i].life = 4;
				}
			}
			break;
		}
		if (!kept)
		{
			return true;
		}
		return false;
	};
	if (VisitNeighbours(pmap, x, y, 1, visit))
	{
		return 1;
	}
	return 0;
}
