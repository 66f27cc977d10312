#include "simulation/ElementCommon.h"
#include "graphics/renderer/RenderSettings.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/LookColours.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

ELEMENT_NUMBER(GEL, 142)

static int Element_GEL_Update(UPDATE_FUNC_ARGS);
static int Element_GEL_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_GEL()
{
	Identifier = "DEFAULT_PT_GEL";
	Name = "GEL";
	Colour = 0xFF9900;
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
	HeatConduct = 29;
	Description = "A liquid with variable viscosity and heat conductivity. Absorbs water.";

	Properties = TYPE_LIQUID | PROP_NEUTPENETRATE | PROP_LIFE_DEC;

	Update = &Element_GEL_Update;
	Graphics = &Element_GEL_Graphics;
	OrderFreeGraphics = &Element_GEL_Graphics;

	DefaultProperties.temp = 293.15f;
}

namespace
{
	// Soaks one unit of water from particle j of type t, which may be used up, dried or
	// left as what remains of it; the wetter the gel, the rarer. A sponge and other gel
	// trade single units towards the drier side.
	void Soak(Simulation *sim, Particle &self, int j, int t, int x, int y, std::uint64_t odds)
	{
		Particle &other = sim->parts[j];
		auto draw = [sim, odds]() { return sim->rng.Next() % odds; };
		switch (t)
		{
		case PT_WATR:
		case PT_DSTW:
		case PT_FRZW:
			if (self.tmp < 100 && draw() < 500)
			{
				self.tmp++;
				sim->RemoveParticle(j);
			}
			break;
		case PT_SLTW:
			if (self.tmp < 100 && draw() < 50)
			{
				self.tmp++;
				if ((sim->rng() & 3) < 3)
				{
					sim->RemoveParticle(j);
				}
				else
				{
					sim->ChangeParticleType(j, x, y, PT_SALT);
				}
			}
			break;
		case PT_CBNW:
			if (self.tmp < 100 && draw() < 100)
			{
				self.tmp++;
				sim->ChangeParticleType(j, x, y, PT_CO2);
			}
			break;
		case PT_PSTE:
			if (self.tmp < 100 && draw() < 20)
			{
				self.tmp++;
				sim->CreateParticle(j, x, y, PT_CLST, -1);
			}
			break;
		case PT_SPNG:
		{
			std::int64_t held = other.life;
			if (held >= 1 && self.tmp <= 99 && held + 1 > self.tmp)
			{
				other.life--;
				self.tmp++;
			}
			else if (self.tmp > 0 && held + 1 < self.tmp)
			{
				other.life++;
				self.tmp--;
			}
			break;
		}
		case PT_GEL:
			if (std::int64_t(other.tmp) + 1 < self.tmp)
			{
				other.tmp++;
				self.tmp--;
			}
			break;
		}
	}
}

// Gel takes up water from what lies within two cells, and pulls itself towards other gel
// and towards what does not fall (near ones always); the wetter it is, the weaker the
// pull, none at all when saturated. Powders and GOO are pulled back towards it.
static int Element_GEL_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	Particle &self = parts[i];
	self.tmp = std::clamp(self.tmp, 0, 100);
	std::uint64_t odds = std::uint64_t(self.tmp + 50) * 10;
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			int r = pmap[y + ry][x + rx];
			if (!r || (!rx && !ry))
			{
				continue;
			}
			int j = ID(r);
			int t = TYP(r);
			Soak(sim, self, j, t, x + rx, y + ry, odds);
			Particle &other = parts[j];
			float dx = self.x - other.x;
			float dy = self.y - other.y;
			float d2 = dx * dx + dy * dy;
			const Element &element = elements[t];
			if (d2 > 1.5f && (t == PT_GEL || !element.Falldown || (std::abs(rx) < 2 && std::abs(ry) < 2)))
			{
				float per = ((d2 - 0.5f) / (d2 + (d2 - 0.5f)) - 0.5f) * float(5 - (self.tmp / 100) * 5);
				if (element.Properties & TYPE_LIQUID)
				{
					per *= 0.1f;
				}
				self.vx += dx * per;
				self.vy += dy * per;
				if ((element.Properties & TYPE_PART) || t == PT_GOO)
				{
					other.vx -= dx * per;
					other.vy -= dy * per;
				}
			}
		}
	}
	return 0;
}

// Dry gel is orange; the water it holds turns it blue.
static int Element_GEL_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	std::int64_t water = cpart->tmp;
	colr = ColourTerm(255 - water * 223 / 120);
	colg = ColourTerm(186 - water * 138 / 120);
	colb = ColourTerm(water * 208 / 120);
	pixel_mode |= PMODE_BLUR;
	return 0;
}
