/*
 * Registers a deadly gas that eats its surroundings. The update walks the cells within two steps
 * and decides per neighbour: GAS under pressure turns into RFRG together with this particle, a few
 * related substances are left alone, and the others face a roll weighted by their Hardness. Life
 * is the supply: starting at 75 and ending at 50, it lasts for 25 particles.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <algorithm>

ELEMENT_NUMBER(CAUS, 86)

static int Element_CAUS_Update(UPDATE_FUNC_ARGS);

void Element::Element_CAUS()
{
	Identifier = "DEFAULT_PT_CAUS";
	Name = "CAUS";
	Colour = 0x80FFA0;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 2.0f;
	AirDrag = 0.0f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Diffusion = 1.5f;
	Hardness = 0;
	Weight = 1;
	HeatConduct = 70;
	Description = "Caustic Gas, acts like ACID.";

	Properties = TYPE_GAS | PROP_DEADLY;

	Update = &Element_CAUS_Update;

	DefaultProperties.life = 75;
}

// Dissolves what it touches as acid does, one life per particle, and is used up at 50.
static int Element_CAUS_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	Particle &self = parts[i];
	int result = 0;
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			int r = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !r)
			{
				continue;
			}
			int rt = TYP(r);
			const Particle &other = parts[ID(r)];
			switch (rt)
			{
			case PT_GAS:
				if (sim->pressure[(y + ry) / CELL][(x + rx) / CELL] > 3.0f)
				{
					sim->ChangeParticleType(ID(r), x + rx, y + ry, PT_RFRG);
					sim->ChangeParticleType(i, x, y, PT_RFRG);
					result = 1;
				}
				continue;
			case PT_ACID:
			case PT_CAUS:
			case PT_RFRG:
			case PT_RFGL:
				continue;
			}
			bool resists = rt == PT_CLNE || rt == PT_PCLN || ((rt == PT_RIME || rt == PT_FOG) && other.tmp > 5);
			if (!resists)
			{
				int hardness = elements[rt].Hardness;
				// A higher Hardness dissolves more easily: 20 gives a 2 percent chance, 0 means
				// never.
				if (sim->rng.Chance(hardness, 1000) && self.life > 50)
				{
					// Glass midway shields the target, and then neither life nor heat changes.
					if (sim->MidpointType(i, ID(r), PT_GLAS) != PT_GLAS)
					{
						// A Hardness of 1 releases 413 degrees, 60 or more releases none.
						self.temp += float(std::max(0LL, (60LL - hardness) * 7));
						self.life--;
						sim->RemoveParticle(ID(r));
					}
					continue;
				}
			}
			// A successful roll has already moved on, so gas that just reached 50 is removed at a
			// later neighbour.
			if (self.life <= 50)
			{
				sim->RemoveParticle(i);
				return 1;
			}
		}
	}
	return result;
}
