#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include <algorithm>
#include <cstdint>

ELEMENT_NUMBER(MERC, 152)

static int Element_MERC_Update(UPDATE_FUNC_ARGS);

void Element::Element_MERC()
{
	Identifier = "DEFAULT_PT_MERC";
	Name = "MERC";
	Colour = 0x736B6D;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;

	Advection = 0.4f;
	AirDrag = 0.04f;
	AirLoss = 0.94f;
	Loss = 0.8f;
	Gravity = 0.3f;
	Falldown = 2;
	Hardness = 20;
	Weight = 91;
	HeatConduct = 251;
	Description = "Mercury. Volume changes with temperature, Conductive.";

	Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTABSORB | PROP_LIFE_DEC;

	Update = &Element_MERC_Update;

	DefaultProperties.tmp = 10;
}

namespace
{
	// The units one particle holds at its temperature: about 10000 / (T + 1) - 1, the
	// fraction made up by one draw. A temperature below 0 K or NaN, which only a script or
	// the property tool can set, is taken as 0 K, as is the -1 those tools use for it: the
	// particle is reset to 0 K and holds 9999, and the draw adds nothing.
	int Capacity(Simulation *sim, Particle &self)
	{
		float temp = self.temp;
		if (!(temp >= 0.0f))
		{
			self.temp = 0.0f;
			sim->rng.Next();
			return 9999;
		}
		// Beyond this every particle holds nothing but the odd unit; the bound keeps the
		// divisor an int.
		temp = std::min(temp, 1.0e9f);
		int divisor = int(temp) + 1;
		int capacity = ~int(-10000.0f / (temp + 1.0f));
		if (sim->rng.Next() % std::uint64_t(divisor) < std::uint64_t(10000 % divisor))
		{
			capacity++;
		}
		return capacity;
	}
}

// Mercury packs its units closer when cold, taking in the mercury around it, and spreads
// them into new particles around it when hot, so that its volume follows its temperature;
// the units even out with the mercury nearby.
static int Element_MERC_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	int capacity = Capacity(sim, self);
	self.tmp = std::clamp(self.tmp, 0, 10000);
	if (self.tmp < capacity)
	{
		for (int rx = -1; rx <= 1 && self.tmp < capacity; rx++)
		{
			for (int ry = -1; ry <= 1 && self.tmp < capacity; ry++)
			{
				int r = pmap[y + ry][x + rx];
				if ((!rx && !ry) || TYP(r) != PT_MERC || !sim->rng.Chance(1, 3))
				{
					continue;
				}
				std::int64_t joined = std::int64_t(self.tmp) + 1 + parts[ID(r)].tmp;
				if (joined <= capacity)
				{
					self.tmp = int(joined);
					sim->RemoveParticle(ID(r));
				}
			}
		}
	}
	else
	{
		for (int rx = -1; rx <= 1 && self.tmp > capacity && self.tmp > 0; rx++)
		{
			for (int ry = -1; ry <= 1 && self.tmp > capacity && self.tmp > 0; ry++)
			{
				if (pmap[y + ry][x + rx])
				{
					continue;
				}
				int j = sim->CreateParticle(-1, x + rx, y + ry, PT_MERC, -1);
				if (j >= 0)
				{
					self.tmp--;
					parts[j].temp = self.temp;
					parts[j].tmp = 0;
					parts[j].dcolour = self.dcolour;
				}
			}
		}
	}
	for (int k = 0; k < 4; k++)
	{
		int dx = sim->rng.Between(-2, 2);
		int dy = sim->rng.Between(-2, 2);
		if (!dx && !dy)
		{
			continue;
		}
		int r = pmap[y + dy][x + dx];
		if (TYP(r) == PT_MERC && parts[ID(r)].tmp < self.tmp && self.tmp > 0)
		{
			ShareDown(self.tmp, parts[ID(r)].tmp);
		}
	}
	return 0;
}
