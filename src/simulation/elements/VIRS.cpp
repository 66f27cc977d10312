/*
 * Spreads an infection that remembers what each victim was, so that a cure can turn it back. A
 * frame goes through three stages in a fixed order: a particle under cure only counts down,
 * otherwise it may age and die, and then it scans its neighbours. The liquid, solid and gas forms
 * share this update.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/elements/LivingMatter.h"
#include <algorithm>
#include <cstdint>

ELEMENT_NUMBER(VIRS, 174)

static int Element_VIRS_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_VIRS()
{
	Identifier = "DEFAULT_PT_VIRS";
	Name = "VIRS";
	Colour = 0xFE11F6;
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
	Weight = 31;
	HeatConduct = 251;
	Description = "Virus. Turns everything it touches into virus.";

	Properties = TYPE_LIQUID | PROP_DEADLY;
	CarriesTypeIn = 0x400;

	LowTemperature = 305.0f;
	LowTemperatureTransition = PT_VRSS;
	HighTemperature = 673.0f;
	HighTemperatureTransition = PT_VRSG;

	Update = &Element_VIRS_Update;
	Graphics = &Element_VIRS_Graphics;
	OrderFreeGraphics = &Element_VIRS_Graphics;

	DefaultProperties.temp = 345.15f;
	DefaultProperties.tmp4 = 250;
}

namespace
{
	bool IsVirus(int type)
	{
		return type == PT_VIRS || type == PT_VRSS || type == PT_VRSG;
	}

	// The state of the virus at a temperature.
	int VirusStateAt(float temp)
	{
		if (temp < 305.0f)
		{
			return PT_VRSS;
		}
		return temp > 673.0f ? PT_VRSG : PT_VIRS;
	}

	std::uint32_t Draw31(Simulation *sim)
	{
		return sim->rng() & 0x7FFFFFFFU;
	}
}

// tmp2 is the type the particle had before it was infected (0 when drawn as virus), tmp3
// the countdown of a cure, tmp4 the generations left (0: immortal). The neighbour scan
// spends three bits of one draw per infection test; the own cell brings a fresh draw.
int Element_VIRS_Update(Simulation *sim, int i, int x, int y, int surround_space, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	std::uint32_t rnd = Draw31(sim);
	if (self.tmp3)
	{
		// The countdown moves in about half the frames, so a value of 10 lasts around 20.
		if (!(rnd & 1))
		{
			self.tmp3 = WrappingAdd(self.tmp3, -1);
		}
		if (!self.tmp3)
		{
			if (sim->ChangeParticleType(i, x, y, self.tmp2))
			{
				return 1;
			}
			// The restored particle must not keep the virus's bookkeeping in fields its own type
			// may use.
			self.tmp2 = 0;
			self.tmp3 = 0;
			self.tmp4 = 0;
		}
		return 0;
	}
	if (self.tmp4)
	{
		if (!(rnd & 7))
		{
			self.tmp4--;
			// The particle dies here instead of staying at 0, because 0 would make it immortal.
			// With one step in about eight frames, 250 lasts some 2000.
			if (self.tmp4 < 1)
			{
				sim->RemoveParticle(i);
				return 1;
			}
		}
		rnd >>= 3;
	}
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			if (!rx && !ry)
			{
				rnd = Draw31(sim);
				continue;
			}
			int r = pmap[y + ry][x + rx];
			if (!r)
			{
				continue;
			}
			Particle &other = parts[ID(r)];
			int type = TYP(r);
			if (IsVirus(type) && other.tmp3)
			{
				// The cure passes on with a slightly longer countdown, 10 becoming 12 or, one time
				// in four, 11, so it can travel on before its source turns back.
				self.tmp3 = WrappingAdd(other.tmp3, (rnd & 3) ? 2 : 1);
				return 0;
			}
			if (type == PT_SOAP)
			{
				self.tmp3 = WrappingAdd(self.tmp3, 10);
				if (!(rnd & 3))
				{
					sim->RemoveParticle(ID(r));
				}
				return 0;
			}
			if (type == PT_PLSM)
			{
				if (surround_space)
				{
					// The chance in percent is the pressure plus 10: pressure 20 gives 30 in 100,
					// and below zero no draw is made.
					std::int64_t p = std::int64_t(FloatToInt(sim->pressure[(y + ry) / CELL][(x + rx) / CELL])) + 10;
					if (p >= 0 && sim->rng.Chance(int(std::min<std::int64_t>(p, 0x7FFFFFFF)), 100))
					{
						sim->CreateParticle(i, x, y, PT_PLSM, -1);
						return 1;
					}
				}
				continue;
			}
			if (IsVirus(type) || type == PT_DMND)
			{
				// A proton over a neighbouring virus or diamond cell makes this particle immortal.
				if (TYP(sim->photons[y + ry][x + rx]) == PT_PROT)
				{
					self.tmp4 = 0;
				}
				continue;
			}
			if (!(rnd & 7))
			{
				// The old type is noted before the change overwrites it. A leftover tmp3 would
				// read as a running cure, so it is cleared, and an immortal virus breeds immortal
				// ones.
				other.tmp2 = type;
				other.tmp3 = 0;
				other.tmp4 = self.tmp4 ? WrappingAdd(self.tmp4, 1) : 0;
				sim->ChangeParticleType(ID(r), x + rx, y + ry, VirusStateAt(other.temp));
			}
			rnd >>= 3;
		}
	}
	return 0;
}

static int Element_VIRS_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &, int &, int &, int &, int &, int &, int &, int &)
{
	pixel_mode |= PMODE_BLUR | NO_DECO;
	return 1;
}
