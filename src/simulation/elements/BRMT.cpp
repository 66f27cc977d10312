/*
 * Registers a conducting powder that reacts with neighbouring BREC to form THRM once it is hotter
 * than 523.15 K, or 250 °C. The update derives one set of odds from its own temperature and rolls
 * it for each BREC neighbour. A success replaces either that neighbour or this particle, with even
 * odds.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include <algorithm>

ELEMENT_NUMBER(BRMT, 30)

static int Element_BRMT_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES]);

void Element::Element_BRMT()
{
	Identifier = "DEFAULT_PT_BRMT";
	Name = "BRMT";
	Colour = 0x705060;
	MenuVisible = 1;
	MenuSection = SC_POWDERS;
	Enabled = 1;

	Advection = 0.4f;
	AirDrag = 0.04f;
	AirLoss = 0.94f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.3f;
	Falldown = 1;
	Meltable = 2;
	Hardness = 2;
	Weight = 90;
	HeatConduct = 211;
	Description = "Broken metal. Created when iron rusts or when metals break from pressure.";

	Properties = TYPE_PART | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;
	// The update loop melts broken metal by a rule of its own.
	HighTemperature = 1273.0f;
	HighTemperatureTransition = ST;

	Update = &Element_BRMT_Update;
}

static int Element_BRMT_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	// Negated so that a NaN temperature returns here as well.
	if (!(parts[i].temp > 523.15f))
	{
		return 0;
	}
	// This is the divisor of the roll: at 623.15 K it is 1000 + 200, so 1 in 1200.
	int chance = std::max(FloatToInt(1000.0f - (523.15f - parts[i].temp) * 2.0f, 2), 2);
	VisitNeighbours(pmap, x, y, 1, [&](int dx, int dy, int r) {
		if (TYP(r) != PT_BREC || !sim->rng.Chance(1, chance))
		{
			return false;
		}
		if (sim->rng.Chance(1, 2))
		{
			sim->CreateParticle(ID(r), x + dx, y + dy, PT_THRM, -1);
		}
		else
		{
			sim->CreateParticle(i, x, y, PT_THRM, -1);
		}
		return false;
	});
	return 0;
}
