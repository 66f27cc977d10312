/*
 * Sets up ice that remembers in ctype what it melts into. The update cools ice made of FRZW, then
 * looks at the adjacent cells: salt or salt water can turn both particles into salt water, and
 * FRZZ can freeze into more ice. Melting and crushing to snow are left to the transitions.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"

ELEMENT_NUMBER(ICEI, 13)

static int Element_ICEI_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES]);

void Element::Element_ICEI()
{
	Identifier = "DEFAULT_PT_ICEI";
	Name = "ICE";
	Colour = 0xA0C0FF;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	HotAir = -0.0003f;
	Hardness = 20;
	Weight = 100;
	HeatConduct = 46;
	LatentHeat = 1095;
	Description = "Crushes under pressure. Cools down air.";

	Properties = TYPE_SOLID | PROP_NEUTPASS | PROP_LIFE_DEC;
	CarriesTypeIn = 0x4; // ctype: the element the ice melts into
	HighPressure = 0.8f;
	HighPressureTransition = PT_SNOW;
	// The update loop melts ice into its ctype.
	HighTemperature = 252.05f;
	HighTemperatureTransition = ST;

	Update = &Element_ICEI_Update;

	DefaultProperties.ctype = PT_WATR;
	DefaultProperties.temp = 245.15f;
}

static int Element_ICEI_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	if (parts[i].ctype == PT_FRZW)
	{
		// Ice of this kind loses one degree per update, within the limits of ClampTemperature.
		parts[i].temp = ClampTemperature(parts[i].temp - 1.0f);
	}
	auto visit = [&](int dx, int dy, int r) {
		int rt = TYP(r);
		if (rt == PT_SALT || rt == PT_SLTW)
		{
			// The ice must be warmer than the low transition point of salt water; colder, the new
			// SLTW would already be below its own freezing limit.
			if (parts[i].temp > elements[PT_SLTW].LowTemperature && sim->rng.Chance(1, 200))
			{
				sim->ChangeParticleType(i, x, y, PT_SLTW);
				sim->ChangeParticleType(ID(r), x + dx, y + dy, PT_SLTW);
				// This particle is no longer ice, so the remaining neighbours must not be treated
				// as if it were.
				return true;
			}
		}
		else if (rt == PT_FRZZ && sim->rng.Chance(1, 200))
		{
			if (!sim->ChangeParticleType(ID(r), x + dx, y + dy, PT_ICEI))
			{
				// The ctype is written only when the type change returns false. It makes the new
				// ice count as FRZW, so it cools itself in its own updates.
				parts[ID(r)].ctype = PT_FRZW;
			}
		}
		return false;
	};
	VisitNeighbours(pmap, x, y, 1, visit);
	return 0;
}
