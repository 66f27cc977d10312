/*
 * Registers a conducting metal whose update spreads a decay counted in tmp. At 0 nothing happens.
 * Above 1, tmp drops by one each update and METL and IRON neighbours may be converted into BMTL
 * with a counter of their own. At 1 the particle waits for a 1 in 1000 roll to crumble into BRMT.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(BMTL, 29)

static int Element_BMTL_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES]);

void Element::Element_BMTL()
{
	Identifier = "DEFAULT_PT_BMTL";
	Name = "BMTL";
	Colour = 0x505070;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Meltable = 1;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Breakable metal. Common conductive building material, can melt and break under pressure.";

	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;
	// The update loop breaks the metal by a rule of its own.
	HighPressure = 1.0f;
	HighPressureTransition = ST;
	HighTemperature = 1273.0f;
	HighTemperatureTransition = PT_LAVA;

	Update = &Element_BMTL_Update;
}

static int Element_BMTL_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	if (parts[i].tmp > 1)
	{
		parts[i].tmp--;
		VisitNeighbours(pmap, x, y, 1, [&](int dx, int dy, int r) {
			if ((TYP(r) != PT_METL && TYP(r) != PT_IRON) || !sim->rng.Chance(1, 100))
			{
				return false;
			}
			if (!RetypeKeeps(sim, ID(r), x + dx, y + dy, PT_BMTL))
			{
				return false;
			}
			// The neighbour never gets a higher counter, so the spread dies out: a tmp of 10 drops
			// to 9 and passes on 5 to 9, while 8 drops to 7 and leaves both at 1.
			if (parts[i].tmp > 7)
			{
				parts[ID(r)].tmp = parts[i].tmp - sim->rng.Between(0, 4);
			}
			else
			{
				parts[ID(r)].tmp = 1;
				parts[i].tmp = 1;
			}
			return false;
		});
	}
	else if (parts[i].tmp == 1 && sim->rng.Chance(1, 1000))
	{
		parts[i].tmp = 0;
		sim->ChangeParticleType(i, x, y, PT_BRMT);
	}
	return 0;
}
