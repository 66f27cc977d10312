#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <algorithm>
#include <cmath>
#include <cstdint>

ELEMENT_NUMBER(PROT, 173)

static int Element_PROT_Update(UPDATE_FUNC_ARGS);
static int Element_PROT_Graphics(GRAPHICS_FUNC_ARGS);
static void Element_PROT_Create(Simulation *sim, int i, int x, int y, int t, int v);

void Element::Element_PROT()
{
	Identifier = "DEFAULT_PT_PROT";
	Name = "PROT";
	Colour = 0x990000;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	Collision = -0.99f;
	Hardness = 0;
	Weight = -1;
	HeatConduct = 61;
	Description = "Protons. Transfer heat to materials, and remove sparks.";

	Properties = TYPE_ENERGY;

	Update = &Element_PROT_Update;
	Graphics = &Element_PROT_Graphics;
	OrderFreeGraphics = &Element_PROT_Graphics;
	Create = &Element_PROT_Create;

	DefaultProperties.life = 75;
}

namespace
{
	// What the proton passes takes a quarter of the difference to the proton's temperature.
	void ExchangeHeat(Particle &matter, const Particle &proton)
	{
		matter.temp = ClampFloat(matter.temp - (matter.temp - proton.temp) * 0.25f, MIN_TEMP, MAX_TEMP);
	}

	// A WIFI heated or cooled in steps by the proton's temperature.
	float WifiStep(float protonTemp)
	{
		if (protonTemp < 173.15f)
		{
			return -1000.0f;
		}
		if (protonTemp < 273.15f)
		{
			return -100.0f;
		}
		if (protonTemp <= 373.15f)
		{
			return 0.0f;
		}
		return protonTemp <= 473.15f ? 100.0f : 1000.0f;
	}

	// Deuterium under a proton may fuse into a burst of protons, more and hotter the more
	// neutrons it holds; false when it did not.
	bool FuseDeuterium(Simulation *sim, int x, int y, int deuterium)
	{
		Particle &deut = sim->parts[deuterium];
		float &pressure = sim->pressure[y / CELL][x / CELL];
		std::int64_t odds = std::int64_t(deut.life / 100) - FloatToInt(pressure) + 4;
		if (!sim->rng.Chance(int(std::clamp<std::int64_t>(odds, -1, 200)), 200))
		{
			return false;
		}
		// In float: the neutron count times 500 overflows an int for large counts.
		float temp = ClampFloat(float(deut.life) * 500.0f + deut.temp, MIN_TEMP, MAX_TEMP);
		int count = std::clamp(deut.life / 50, 1, 340);
		for (int k = 0; k < count; k++)
		{
			int j = sim->CreateParticle(-3, x, y, PT_PROT, -1);
			if (j < 0)
			{
				if (sim->freeListHead == -1)
				{
					break;
				}
				continue;
			}
			sim->parts[j].temp = temp;
		}
		pressure -= 6.0f * float(count);
		sim->RemoveParticle(deuterium);
		return true;
	}

	// The element a proton condenses into by the energy of the collision it survived.
	int CondensedType(int energy)
	{
		if (energy <= 50)
		{
			return PT_NBLE;
		}
		if (energy <= 100)
		{
			return PT_CO2;
		}
		if (energy <= 250)
		{
			return PT_O2;
		}
		if (energy <= 310)
		{
			return PT_PLSM;
		}
		if (energy <= 420)
		{
			return PT_POLO;
		}
		if (energy <= 700)
		{
			return PT_URAN;
		}
		return energy <= 500000 ? PT_PLUT : PT_SING;
	}

	// What the proton does to the matter in its cell; true when the proton is gone.
	bool ActOnMatter(Simulation *sim, int i, int x, int y)
	{
		const ElementTable &elements = SimulationCatalog::Ref().elements;
		Particle *parts = sim->parts;
		Particle &self = parts[i];
		int r = sim->pmap[y][x];
		if (!r)
		{
			if (self.life)
			{
				self.life--;
				if (self.life <= 0)
				{
					sim->RemoveParticle(i);
					return true;
				}
			}
			return false;
		}
		int j = ID(r);
		Particle &matter = parts[j];
		switch (TYP(r))
		{
		case PT_SPRK:
			if (!sim->ChangeParticleType(j, x, y, matter.ctype))
			{
				matter.life = WrappingAdd(matter.life, 44);
				matter.ctype = 0;
				ExchangeHeat(matter, self);
			}
			return false;
		case PT_LCRY:
			if (matter.life > 5 && sim->rng.Chance(1, 10))
			{
				int life = WrappingAdd(self.life, self.life);
				if (!sim->ChangeParticleType(i, x, y, PT_PHOT))
				{
					self.life = life;
					self.ctype = 0x3FFFFFFF;
				}
			}
			ExchangeHeat(matter, self);
			return false;
		case PT_DEUT:
			if (!FuseDeuterium(sim, x, y, j))
			{
				ExchangeHeat(matter, self);
			}
			return false;
		case PT_WIFI:
			matter.temp = ClampFloat(matter.temp + WifiStep(self.temp), MIN_TEMP, MAX_TEMP);
			return false;
		case PT_EXOT:
			matter.ctype = PT_PROT;
			ExchangeHeat(matter, self);
			return false;
		case PT_RSSS:
			sim->RemoveParticle(j);
			sim->RemoveParticle(i);
			return true;
		}
		const Element &element = elements[TYP(r)];
		if (self.temp > 773.15f && (element.Flammable || element.Explosive || TYP(r) == PT_BANG))
		{
			float heat = ClampFloat(float(element.Flammable) * 5.0f, MIN_TEMP, MAX_TEMP);
			sim->CreateParticle(j, x, y, PT_FIRE, -1);
			matter.temp += heat;
			sim->pressure[y / CELL][x / CELL] += 1.0f;
		}
		else if ((element.Properties & PROP_CONDUCTS) && matter.life < 5)
		{
			matter.life += 40;
		}
		ExchangeHeat(matter, self);
		return false;
	}

	float Direction(const Particle &part)
	{
		return std::atan2(-part.vy, part.vx);
	}
}

// life: frames left outside matter (0 lives for ever); tmp: the energy of a head-on
// collision it took in, which condenses it into an element on its next update.
static int Element_PROT_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	sim->pressure[y / CELL][x / CELL] -= 0.003f;
	if (ActOnMatter(sim, i, x, y))
	{
		return 1;
	}
	Particle &self = parts[i];
	if (!self.tmp)
	{
		int e = sim->photons[y][x];
		if (TYP(e) == PT_PROT && ID(e) != i)
		{
			Particle &other = parts[ID(e)];
			float angle = Direction(self) - Direction(other);
			if (angle < 0.0f)
			{
				angle += 6.28319f;
			}
			float energy = self.vx * self.vx + self.vy * self.vy + other.vx * other.vx + other.vy * other.vy;
			if (angle > 3.12659f && angle < 3.15659f && energy > 10.0f)
			{
				other.tmp = WrappingAdd(other.tmp, FloatToInt(energy));
				sim->RemoveParticle(i);
				return 1;
			}
		}
		return 0;
	}
	int type = CondensedType(self.tmp);
	int dy = sim->rng.Between(-1, 1);
	int dx = sim->rng.Between(-1, 1);
	int j = sim->CreateParticle(-1, x + dx, y + dy, type, -1);
	if (j >= 0)
	{
		// In float: the energy times 100 overflows an int for large energies.
		parts[j].temp = ClampFloat(float(self.tmp) * 100.0f, MIN_TEMP, MAX_TEMP);
	}
	sim->RemoveParticle(i);
	return 1;
}

static int Element_PROT_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &, int &, int &, int &, int &firea, int &firer, int &fireg, int &fireb)
{
	firea = 7;
	firer = 250;
	fireg = 170;
	fireb = 170;
	pixel_mode |= FIRE_BLEND;
	return 1;
}

// A drawn proton flies off at speed 2 in one of 36 directions.
static void Element_PROT_Create(Simulation *sim, int i, int, int, int, int)
{
	Particle &part = sim->parts[i];
	part.life = 680;
	float angle = float(sim->rng.Between(0, 35)) * 0.17453f;
	part.vx = 2.0f * std::cos(angle);
	part.vy = 2.0f * std::sin(angle);
}
