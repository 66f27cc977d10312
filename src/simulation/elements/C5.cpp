#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/LookColours.h"
#include <cstdint>

ELEMENT_NUMBER(C5, 130)

static int Element_C5_Update(UPDATE_FUNC_ARGS);
static int Element_C5_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_C5()
{
	Identifier = "DEFAULT_PT_C5";
	Name = "C-5";
	Colour = 0x2050E0;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 88;
	Description = "Cold explosive, set off by anything cold.";

	Properties = TYPE_SOLID | PROP_PHOTPASS | PROP_NEUTPENETRATE | PROP_LIFE_DEC;

	Update = &Element_C5_Update;
	Graphics = &Element_C5_Graphics;
	OrderFreeGraphics = &Element_C5_Graphics;
}

namespace
{
	// A signed 16-bit half of a stored photon field, in 1/255 pixel, as pixels.
	float StoredHalf(int field, int shift)
	{
		return float(std::int16_t(field >> shift & 0xFFFF)) * 0.003921569f;
	}
}

// Anything cold that conducts heat within two cells, and cold flame, may set it off. ctype,
// tmp and tmp2 hold a photon the movement stored in it (its wavelengths, its velocity and
// its place in the cell); it comes out again once life has run down.
static int Element_C5_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			int r = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !r || TYP(r) == PT_C5)
			{
				continue;
			}
			Particle &other = parts[ID(r)];
			bool cold = (other.temp < 100.0f && !IsHeatInsulatorIn(elements, other)) || TYP(r) == PT_HFLM;
			if (!cold || !sim->rng.Chance(1, 6))
			{
				continue;
			}
			other.temp = 0.0f;
			if (!RetypeKeeps(sim, i, x, y, PT_HFLM))
			{
				return 1;
			}
			parts[i].temp = 0.0f;
			parts[i].life = sim->rng.Between(50, 199);
			sim->pressure[y / CELL][x / CELL] += 1.5f;
		}
	}
	Particle &self = parts[i];
	if (self.ctype && !self.life)
	{
		int j = sim->CreateParticle(-3, x, y, PT_PHOT, -1);
		if (j >= 0)
		{
			Particle &photon = parts[j];
			photon.ctype = self.ctype;
			photon.x += StoredHalf(self.tmp2, 0);
			photon.y += StoredHalf(self.tmp2, 16);
			photon.vx = StoredHalf(self.tmp, 0);
			photon.vy = StoredHalf(self.tmp, 16);
			photon.temp = self.temp;
		}
		self.ctype = 0;
		self.tmp = 0;
		self.tmp2 = 0;
	}
	return 0;
}

// A stored photon shows as its colour, added like a photon.
static int Element_C5_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	if (!cpart->ctype)
	{
		return 0;
	}
	WavelengthColour(std::uint32_t(cpart->ctype), colr, colg, colb);
	firea = 100;
	firer = colr;
	fireg = colg;
	fireb = colb;
	pixel_mode = (pixel_mode & ~PMODE_FLAT) | PMODE_ADD | NO_DECO | FIRE_ADD;
	return 0;
}
