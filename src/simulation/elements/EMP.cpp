/*
 * Applies an electromagnetic pulse to the whole simulation. EmpPulse, installed as the element's
 * trigger hook, receives the number of triggers, builds one Pulse and runs it. The Pulse turns
 * that number into probabilities and heating tables up front, then goes through the particles,
 * picks sparks, wires and switches in an active state, and lets each act on itself and on the five
 * by five cells around it. The draws come from the simulation's shared generator, so adding or
 * reordering a test shifts all later ones.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementHooks.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/elements/EMP.h"
#include <cmath>
#include <cstdint>

ELEMENT_NUMBER(EMP, 134)

static int Element_EMP_Graphics(GRAPHICS_FUNC_ARGS);
static void EmpPulse(Simulation *sim, int triggers);

void Element::Element_EMP()
{
	Identifier = "DEFAULT_PT_EMP";
	Name = "EMP";
	Colour = 0x66AAFF;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 3;
	Weight = 100;
	HeatConduct = 121;
	Description = "Electromagnetic pulse. Breaks activated electronics.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC;

	Graphics = &Element_EMP_Graphics;
	OrderFreeGraphics = &Element_EMP_Graphics;

	Element_EMP_Trigger = &EmpPulse;
}

namespace
{
	// 1 - base^exponent: the chance that at least one of that many pulses hits.
	float AtLeastOnce(float base, int exponent)
	{
		// With base 47/48, one pulse gives 1/48, about 0.02, and 48 pulses give about 0.64. An
		// exponent of 0 gives 0, so the effect cannot happen.
		return float(1.0 - std::pow(double(base), double(exponent)));
	}

	bool TakesPart(const Particle &part)
	{
		switch (part.type)
		{
		case PT_SPRK:
			return true;
		case PT_SWCH:
			// A switch counts only between its two resting values: life 0 and life 10 are both
			// left out.
			return part.life != 0 && part.life != 10;
		case PT_WIRE:
			return part.ctype > 0;
		}
		return false;
	}

	bool IsElectronic(const Particle &part)
	{
		// For a spark, ctype names the conductor it runs through, so this tests the conductor.
		// Wires and switches are accepted by their own type below.
		switch (part.ctype)
		{
		case PT_PSCN:
		case PT_NSCN:
		case PT_NTCT:
		case PT_PTCT:
		case PT_SWCH:
		case PT_INST:
			return true;
		}
		return part.type == PT_WIRE || part.type == PT_SWCH;
	}

	// The pulse of the EMP particles the sparks set off in one frame; triggers of them at
	// once make every effect likelier.
	class Pulse
	{
	public:
		// All chances depend on triggers alone, so they are worked out once and not per particle.
		// The halved count for metalBreaks is an integer division: a single trigger gives 0, so
		// metal can bend but not go on to break in the same hit, while two triggers give 1/160.
		Pulse(Simulation *sim, int triggers) :
			sim(sim), parts(sim->parts),
			breakSelf(AtLeastOnce(47.0f / 48.0f, triggers)),
			metalBends(AtLeastOnce(299.0f / 300.0f, triggers)),
			bentBreaks(AtLeastOnce(159.0f / 160.0f, triggers)),
			metalBreaks(AtLeastOnce(159.0f / 160.0f, triggers / 2)),
			wifiScrambled(AtLeastOnce(0.875f, triggers)),
			wifiBreaks(AtLeastOnce(0.9375f, triggers)),
			switchBreaks(AtLeastOnce(0.99f, triggers)),
			emitterBreaks(AtLeastOnce(59.0f / 60.0f, triggers)),
			delayScrambled(AtLeastOnce(69.0f / 70.0f, triggers)),
			partHeat(triggers, 0.01f, 3000.0f),
			metalHeat(triggers, 1.0f / 280.0f, 3000.0f),
			switchHeat(triggers, 0.01f, 2000.0f)
		{
		}

		void Run()
		{
			for (int i = 0; i <= sim->lastActiveIndex; i++)
			{
				Particle &part = parts[i];
				if (!TakesPart(part))
				{
					continue;
				}
				// Rounded like every other cell lookup, so that a sparked liquid or powder
				// between cells is retyped in the cell the maps hold it in.
				int x = CellCoordinate(part.x);
				int y = CellCoordinate(part.y);
				if (!InGrid(x, y))
				{
					continue;
				}
				// Decided before the particle may be retyped below, because the neighbours are hit
				// according to what it was when the pulse reached it.
				bool electronic = IsElectronic(part);
				if (electronic)
				{
					partHeat.Apply(sim, part);
					if (Happens(breakSelf))
					{
						// Two values out of five give BREC, the other three NTCT.
						sim->ChangeParticleType(i, x, y, sim->rng.Next() % 5 < 2 ? PT_BREC : PT_NTCT);
					}
				}
				for (int dx = -2; dx <= 2; dx++)
				{
					for (int dy = -2; dy <= 2; dy++)
					{
						int nx = x + dx;
						int ny = y + dy;
						if ((!dx && !dy) || !InGrid(nx, ny) || !sim->pmap[ny][nx])
						{
							continue;
						}
						// The map is read afresh for each cell, so a neighbour changed by an
						// earlier hit is met as what it is now.
						HitNeighbour(sim->pmap[ny][nx], nx, ny, electronic);
					}
				}
			}
		}

	private:
		Simulation *sim;
		Particle *parts;
		float breakSelf;
		float metalBends;
		float bentBreaks;
		float metalBreaks;
		float wifiScrambled;
		float wifiBreaks;
		float switchBreaks;
		float emitterBreaks;
		float delayScrambled;
		Element_EMP_DeltaTempGenerator partHeat;
		Element_EMP_DeltaTempGenerator metalHeat;
		Element_EMP_DeltaTempGenerator switchHeat;

		// One uniform draw against the probability.
		bool Happens(float probability)
		{
			return sim->rng.Uniform01() < probability;
		}

		void HeatBy1000(Particle &part)
		{
			part.temp = ClampFloat(part.temp + 1000.0f, 0.0f, MAX_TEMP);
		}

		// Replaces particle j by broken electronics a thousand degrees above its default.
		void ReplaceByBroken(int j, int nx, int ny)
		{
			int k = sim->CreateParticle(j, nx, ny, PT_BREC, -1);
			if (k >= 0)
			{
				HeatBy1000(parts[k]);
			}
		}

		void HitNeighbour(int r, int nx, int ny, bool electronic)
		{
			int j = ID(r);
			Particle &part = parts[j];
			int type = TYP(r);
			if (electronic)
			{
				switch (type)
				{
				case PT_METL:
					metalHeat.Apply(sim, part);
					// The steps form a chain: the metal must bend, survive the retype, then break
					// and survive again before it is heated. A failure at any point leaves it at
					// the stage it had reached.
					if (Happens(metalBends) && RetypeKeeps(sim, j, nx, ny, PT_BMTL) && Happens(metalBreaks) &&
						RetypeKeeps(sim, j, nx, ny, PT_BRMT))
					{
						HeatBy1000(part);
					}
					break;
				case PT_BMTL:
					metalHeat.Apply(sim, part);
					if (Happens(bentBreaks) && RetypeKeeps(sim, j, nx, ny, PT_BRMT))
					{
						HeatBy1000(part);
					}
					break;
				case PT_WIFI:
					if (Happens(wifiScrambled))
					{
						// The remainder gives whole temperatures from 0 to 9998.
						part.temp = float(sim->rng() % 9999U);
					}
					if (Happens(wifiBreaks))
					{
						ReplaceByBroken(j, nx, ny);
					}
					break;
				}
			}
			// These neighbours are affected by every active particle, whether or not it counts as
			// electronic.
			switch (type)
			{
			case PT_SWCH:
				// Heat goes to a switch that stayed whole or was kept as BREC; only one lost in
				// the retype is skipped, as its slot is no longer valid to write.
				if (!Happens(switchBreaks) || RetypeKeeps(sim, j, nx, ny, PT_BREC))
				{
					switchHeat.Apply(sim, part);
				}
				break;
			case PT_DLAY:
				if (Happens(delayScrambled))
				{
					// The low eight bits give 0 to 255, so the result lies between 273.15 and
					// 528.15.
					part.temp = float(sim->rng() & 0xFFU) + 273.15f;
				}
				break;
			case PT_ARAY:
				if (Happens(emitterBreaks))
				{
					ReplaceByBroken(j, nx, ny);
				}
				break;
			}
		}
	};
}

Element_EMP_DeltaTempGenerator::Element_EMP_DeltaTempGenerator(int n, float p, float step) : step(step)
{
	float levels = MAX_TEMP / step;
	// One entry for zero hits plus one per step that fits: a step of 3000 in a range of 9999 gives
	// 3 + 1 = 4 entries. The comparison comes first so that a tiny step cannot exceed the fixed
	// table.
	count = levels >= float(maxCount) ? maxCount : std::uint32_t(FloatToInt(levels) + 1);
	float q = 1.0f - p;
	// The chance of no hit at all. Each round then moves g on by p / q, so p must be below 1.
	float g = std::pow(q, float(n));
	// The binomial coefficient as a ratio of products in wrapping 32-bit arithmetic.
	std::uint32_t h = 1;
	std::uint32_t l = 1;
	float sum = 0.0f;
	for (std::uint32_t k = 0; k < count; k++)
	{
		// For n = 2 and p = 0.01 the sums run 0.9801, 0.9999, 1. After that h is multiplied by 0,
		// so further entries stay level.
		sum += float(h) / float(l) * g;
		table[k] = sum;
		h *= std::uint32_t(n) - k;
		l *= k + 1;
		g *= p / q;
	}
}

void Element_EMP_DeltaTempGenerator::Apply(Simulation *sim, Particle &part) const
{
	float u = sim->rng.Uniform01();
	std::uint32_t hits = 0;
	// Counts the entries that u has reached: with the sums 0.9801 and 0.9999, a draw of 0.99 gives
	// one hit. A draw beyond the last entry stops at count, and the clamp below keeps the
	// temperature in range.
	while (hits < count && !(u < table[hits]))
	{
		hits++;
	}
	part.temp = ClampFloat(float(hits) * step + part.temp, 0.0f, MAX_TEMP);
}

static void EmpPulse(Simulation *sim, int triggers)
{
	Pulse(sim, triggers).Run();
}

// A pulse just set off glows white and fades back to the EMP's blue.
static int Element_EMP_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	if (cpart->life)
	{
		// Red and green rise with life while blue falls: life 100 gives 150, 150, 100. The
		// unsigned subtraction wraps for extreme values of life.
		colr = colg = FloatToInt(float(double(cpart->life) * 1.5));
		colb = int(200U - unsigned(cpart->life));
	}
	return 0;
}
