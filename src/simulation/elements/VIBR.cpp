/*
 * Runs a material that soaks up heat and pressure as a number in tmp and blows up once it holds
 * too much. Each frame a calm particle absorbs, while one with a nonzero life goes through its
 * countdown; both then react with their neighbours and share energy with vibranium up to three
 * cells away. The order matters: absorbing can start the countdown, and the neighbour step of the
 * same frame already sees it. The energy is clamped last, so the steps before may leave it briefly
 * out of range.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/MaterialFamilyCallbacks.h"
#include <algorithm>
#include <cmath>
#include <cstdint>

ELEMENT_NUMBER(VIBR, 165)

void Element::Element_VIBR()
{
	Identifier = "DEFAULT_PT_VIBR";
	Name = "VIBR";
	Colour = 0x005000;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	AirLoss = 0.85f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 251;
	Description = "Vibranium. Stores energy and releases it in violent explosions.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC;

	Update = &Element_VIBR_Update;
	Graphics = &Element_VIBR_Graphics;
	OrderFreeGraphics = &Element_VIBR_Graphics;

	DefaultProperties.temp = 273.15f;
}

namespace
{
	// The eight cells around a particle, clockwise from the upper left.
	constexpr int ringX[8] = { -1, 0, 1, 1, 1, 0, -1, -1 };
	constexpr int ringY[8] = { -1, -1, -1, 0, 1, 1, 1, 0 };

	bool IsVibranium(int type)
	{
		return type == PT_VIBR || type == PT_BVBR;
	}

	std::uint32_t Draw31(Simulation *sim)
	{
		return sim->rng() & 0x7FFFFFFFU;
	}

	// The countdown of an exploding particle: sparks and heat thrown around it, and at its
	// end the blast. True when the particle became exotic matter.
	bool Explode(Simulation *sim, int i, int x, int y)
	{
		const ElementTable &elements = SimulationCatalog::Ref().elements;
		Particle *parts = sim->parts;
		Particle &self = parts[i];
		std::uint32_t rnd = Draw31(sim);
		// Only the last 299 frames throw sparks. The three bits that pick the neighbour are
		// shifted out so that the heat target below doesn't depend on them.
		if (self.life < 300)
		{
			int k = int(rnd & 7);
			rnd >>= 3;
			int r = sim->pmap[y + ringY[k]][x + ringX[k]];
			int type = TYP(r);
			if (r && type != PT_BREC && (elements[type].Properties & PROP_CONDUCTS) && !parts[ID(r)].life)
			{
				// The spark keeps the conductor's type in ctype, so it has to be stored before the
				// retype.
				parts[ID(r)].ctype = type;
				if (RetypeKeeps(sim, ID(r), x + ringX[k], y + ringY[k], PT_SPRK))
				{
					parts[ID(r)].life = 4;
				}
			}
		}
		if (self.life < 500)
		{
			int nx = x + int(rnd % 7) - 3;
			int ny = y + int((rnd >> 3) % 7) - 3;
			// The target lies up to three cells away and may fall outside the grid, which counts
			// as empty.
			int r = InGrid(nx, ny) ? sim->pmap[ny][nx] : 0;
			if (r && !IsVibranium(TYP(r)) && !IsHeatInsulatorIn(elements, parts[ID(r)]))
			{
				Particle &heated = parts[ID(r)];
				// All the stored energy goes into one particle at 3 degrees a unit: 100 units heat
				// it by 300. It is then zeroed so that it isn't spent twice.
				heated.temp = ClampFloat(heated.temp + 3.0f * float(self.tmp), MIN_TEMP, MAX_TEMP);
				self.tmp = 0;
			}
		}
		// The blast belongs to the frame where life is 1, the last value that still leads into
		// this function.
		if (self.life != 1)
		{
			return false;
		}
		if (self.tmp2)
		{
			// The blue state ends quietly.
			self.tmp = 0;
			self.tmp2 = 0;
			self.temp = 273.15f;
			return false;
		}
		// One draw serves the whole blast: three bits for each of the three directions, and the
		// rest for the new tmp2, 0 to 999.
		std::uint32_t r = Draw31(sim);
		int k1 = int(r & 7);
		int k2 = int((r >> 3) & 7);
		int k3 = int((r >> 6) & 7);
		CreateWithTemperature(sim, x + ringX[k1], y + ringY[k1], PT_ELEC, 7000.0f);
		CreateWithTemperature(sim, x + ringX[k2], y + ringY[k2], PT_PHOT, 7000.0f);
		int brec = sim->CreateParticle(-1, x + ringX[k3], y + ringY[k3], PT_BREC, -1);
		if (brec >= 0)
		{
			parts[brec].temp = 7000.0f;
		}
		// The exotic matter takes over slot i, so self now refers to it. Its temperature and tmp2
		// are written after the creation so that they have the last word.
		sim->CreateParticle(i, x, y, PT_EXOT, -1);
		self.temp = 9000.0f;
		self.tmp2 = int((r >> 9) % 1000);
		sim->pressure[y / CELL][x / CELL] += 50.0f;
		return true;
	}

	// A calm particle takes energy from heat and from pressure, and starts its countdown
	// once it holds more than 1000.
	void Absorb(Simulation *sim, Particle &self, int x, int y)
	{
		// The quiet band is 1.5 degrees either side of 273.15 K and a step is 3, so a particle at
		// 274.7 lands at 271.7, inside the band, and doesn't swing back and forth.
		if (self.temp > 274.65f)
		{
			self.tmp = WrappingAdd(self.tmp, 1);
			self.temp -= 3.0f;
		}
		else if (self.temp < 271.65f)
		{
			self.tmp = WrappingAdd(self.tmp, -1);
			self.temp += 3.0f;
		}
		float &pressure = sim->pressure[y / CELL][x / CELL];
		// Each unit of pressure taken from the air yields 7 units of energy. Suction costs the
		// particle 2, which can push tmp below zero until the clamp at the end of the update.
		if (pressure > 2.5f)
		{
			self.tmp = WrappingAdd(self.tmp, 7);
			pressure -= 1.0f;
		}
		else if (pressure < -2.5f)
		{
			self.tmp = WrappingAdd(self.tmp, -2);
			pressure += 1.0f;
		}
		if (self.tmp > 1000)
		{
			self.life = 750;
		}
	}
}

// tmp: the energy stored, 0 to 32768; life: 0 calm, else the countdown to the explosion;
// tmp2: the blue state after an explosion or a flame, which ends without a blast.
int Element_VIBR_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	if (self.life)
	{
		if (Explode(sim, i, x, y))
		{
			return 1;
		}
	}
	else
	{
		Absorb(sim, self, x, y);
	}
	// The callback reads self.life afresh for each neighbour. Returning true reports that this
	// particle has become exotic matter, and the update must then stop without touching its
	// energy.
	bool exotic = VisitNeighbours(pmap, x, y, 1, [&](int, int, int r) {
		Particle &other = parts[ID(r)];
		int type = TYP(r);
		if (!self.life)
		{
			if (type == PT_EXOT && sim->rng.Chance(1, 25))
			{
				sim->ChangeParticleType(i, x, y, PT_EXOT);
				return true;
			}
		}
		else if (IsVibranium(type))
		{
			if (!other.life)
			{
				// This drives the chain reaction: a single counting neighbour takes an empty
				// particle past 1000 in 23 frames, if none of it leaks away.
				other.tmp = WrappingAdd(other.tmp, 45);
			}
			else if (self.tmp2 && self.life > 75 && !(sim->rng.Next() & 1))
			{
				other.tmp2 = 1;
				self.tmp = 0;
			}
		}
		else if (type == PT_HFLM)
		{
			self.tmp2 = 1;
			self.tmp = 0;
		}
		// Stands outside the chain above so that it applies to calm and counting particles alike.
		// Once the type has changed, further PT_ANAR neighbours no longer match, and the pressure
		// drops only once.
		if (type == PT_ANAR && self.type == PT_VIBR)
		{
			sim->ChangeParticleType(i, x, y, PT_BVBR);
			sim->pressure[y / CELL][x / CELL] -= 1.0f;
		}
		return false;
	});
	if (exotic)
	{
		return 1;
	}
	std::uint32_t rnd = 0;
	for (int k = 0; k < 9; k++)
	{
		// A draw covers two tries, six bits apart, so the nine tries need five draws.
		if (!(k & 1))
		{
			rnd = Draw31(sim);
		}
		int nx = x + int(rnd % 7) - 3;
		int ny = y + int((rnd >> 3) % 7) - 3;
		rnd >>= 6;
		if ((nx == x && ny == y) || !InGrid(nx, ny))
		{
			continue;
		}
		int r = pmap[ny][nx];
		// Energy flows only from the fuller particle to the emptier one, which keeps the amount
		// moved from being negative.
		if (r && IsVibranium(TYP(r)) && parts[ID(r)].tmp < self.tmp)
		{
			Particle &other = parts[ID(r)];
			// Half the difference moves: 100 and 40 become 70 and 70. The subtraction is done in
			// 64 bits because tmp may hold any int at this point.
			int moved = int((std::int64_t(self.tmp) - other.tmp) / 2);
			other.tmp += moved;
			self.tmp -= moved;
			break;
		}
	}
	self.tmp = std::clamp(self.tmp, 0, 32768);
	return 0;
}

// Calm vibranium brightens and glows with its energy; while it counts down it flashes
// faster and faster, blue after a flame.
int Element_VIBR_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	if (!cpart->life && cpart->tmp < 1000)
	{
		// An energy of 500 gives q = 50, which adds 100 to each colour channel and sets the glow
		// to 30.
		float q = float(cpart->tmp / 10);
		int red = int(ClampFloat(2.0f * q, 0.0f, 255.0f));
		colr += red;
		colg += int(ClampFloat(2.0f * q, 0.0f, 175.0f));
		colb += red;
		firea = int(ClampFloat(0.6f * q, 0.0f, 60.0f));
		firer = colr / 2;
		fireg = colg / 2;
		fireb = colb / 2;
		pixel_mode |= FIRE_BLEND;
		return 0;
	}
	// The angle grows from 1 at life 750 to about 82 at life 1, some 26 half waves that crowd
	// together towards the end. A calm particle holding 1000 or more also gets here, with a steady
	// shade.
	float s = std::fabs(std::sin(std::exp((750.0f - float(cpart->life)) * 0.005882353f)));
	int shade = FloatToInt(s * 200.0f);
	colr = shade;
	if (!cpart->tmp2)
	{
		colg = 255;
		colb = shade;
	}
	else
	{
		colg = shade;
		colb = 255;
	}
	firea = 90;
	firer = colr;
	fireg = colg;
	fireb = colb;
	// Assigned rather than or-ed, so any mode set earlier is dropped.
	pixel_mode = FIRE_BLEND;
	return 0;
}
