#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/LookColours.h"
#include <algorithm>
#include <cstdint>

ELEMENT_NUMBER(CRAY, 167)

static int Element_CRAY_Update(UPDATE_FUNC_ARGS);
static bool Element_CRAY_CtypeDraw(Simulation *sim, int i, int t, int v);
static std::uint32_t Element_CRAY_WavelengthsToColour(std::uint32_t mask);

void Element::Element_CRAY()
{
	Identifier = "DEFAULT_PT_CRAY";
	Name = "CRAY";
	Colour = 0xBBFF00;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Particle Ray Emitter. Creates a beam of particles set by its ctype, with a range set by tmp.";

	CarriesTypeIn = 0x4;

	Update = &Element_CRAY_Update;
	QuietAmongOwnKind = &Element_CRAY_Update;
	CtypeDraw = &Element_CRAY_CtypeDraw;
}

// The decoration colour (0xFFRRGGBB) of a 30-bit wavelength mask.
static std::uint32_t Element_CRAY_WavelengthsToColour(std::uint32_t mask)
{
	int red, green, blue;
	WavelengthColour(mask, red, green, blue);
	auto channel = [](int value) { return std::uint32_t(std::clamp(value, 0, 255)); };
	return 0xFF000000U | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

namespace
{
	constexpr std::uint32_t blackDecoration = 0xFF000000U;

	// What an emitter without a valid type learns from around it.
	bool IsLearnable(int type)
	{
		return type && type != PT_CRAY && type != PT_PSCN && type != PT_INST && type != PT_METL && type != PT_SPRK;
	}

	// The wavelengths of a filter: its mask, or without one the band of its temperature.
	std::uint32_t FilterBand(const Particle &filter)
	{
		if (std::uint32_t(filter.ctype) & 0x3FFFFFFFU)
		{
			return std::uint32_t(filter.ctype);
		}
		return 0x1FU << std::clamp(FloatToInt((filter.temp - 273.0f) * 0.025f), 0, 25);
	}

	// One beam of emitter i at (x, y) along (dx, dy), fired by a spark from source.
	void Fire(Simulation *sim, int i, int x, int y, int dx, int dy, int source)
	{
		Particle *parts = sim->parts;
		const Particle &self = parts[i];
		int type = self.ctype & PMAPMASK;
		int remaining = self.tmp ? self.tmp : 255;
		std::uint32_t colour = 0;
		// tmp2 is a field a script may set to anything: the position is 64-bit.
		std::int64_t cx = x + std::int64_t(dx) * self.tmp2;
		std::int64_t cy = y + std::int64_t(dy) * self.tmp2;
		while (true)
		{
			cx += dx;
			cy += dy;
			if (cx < 0 || cy < 0 || cx >= XRES || cy >= YRES)
			{
				return;
			}
			int nx = int(cx);
			int ny = int(cy);
			int r = sim->pmap[ny][nx];
			if (!sim->IsWallBlocking(nx, ny, type) && (!r || source == PT_INWR))
			{
				int n = sim->CreateParticle(-1, nx, ny, type, self.ctype >> PMAPBITS);
				if (n >= 0)
				{
					if (colour)
					{
						parts[n].dcolour = colour;
					}
					parts[n].temp = self.temp;
					if (self.life > 0)
					{
						parts[n].life = self.life;
					}
					remaining--;
				}
			}
			else if (TYP(r) == PT_FILT)
			{
				Particle &filter = parts[ID(r)];
				if (filter.dcolour == blackDecoration)
				{
					colour = blackDecoration;
				}
				else if (!filter.tmp)
				{
					colour = Element_CRAY_WavelengthsToColour(FilterBand(filter));
				}
				else if (colour == blackDecoration)
				{
					colour = 0;
				}
				filter.life = 4;
			}
			else if (TYP(r) != PT_CRAY && source != PT_INST)
			{
				if (source != PT_PSCN || !r || TYP(r) == PT_DMND)
				{
					return;
				}
				sim->RemoveParticle(ID(r));
				remaining--;
			}
			if (!remaining)
			{
				return;
			}
		}
	}
}

// Without a valid type the emitter learns one (and its temperature) from around it. A
// spark that has just arrived (life 3) fires a beam of tmp particles away from itself,
// tmp2 cells out: FILT colours what follows, a PSCN spark clears the way but for DMND,
// an INST spark passes through everything.
static int Element_CRAY_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	Particle &self = parts[i];
	if (self.ctype <= 0 || !elements[self.ctype & PMAPMASK].Enabled)
	{
		for (int rx = -1; rx <= 1; rx++)
		{
			for (int ry = -1; ry <= 1; ry++)
			{
				int r = MatterOrEnergyAt(sim, x + rx, y + ry);
				if (IsLearnable(TYP(r)))
				{
					self.ctype = TYP(r);
					self.temp = parts[ID(r)].temp;
				}
			}
		}
		return 0;
	}
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			int r = pmap[y + ry][x + rx];
			if ((rx || ry) && TYP(r) == PT_SPRK && parts[ID(r)].life == 3)
			{
				Fire(sim, i, x, y, -rx, -ry, parts[ID(r)].ctype);
			}
		}
	}
	return 0;
}

// The drawn type with its creation value: the kind of life, a bolt of size 30.
static bool Element_CRAY_CtypeDraw(Simulation *sim, int i, int t, int v)
{
	if (!Element::BasicCtypeDraw(sim, i, t, v))
	{
		return false;
	}
	Particle &self = sim->parts[i];
	if (t == PT_LIFE)
	{
		self.ctype = int(std::uint32_t(v) << PMAPBITS | PT_LIFE);
	}
	else if (t == PT_LIGH)
	{
		self.ctype = 30 << PMAPBITS | PT_LIGH;
	}
	self.temp = SimulationCatalog::Ref().elements[t].DefaultProperties.temp;
	return true;
}
