/*
 * Registers the neutron and what it does to matter. The update scans the 3x3 block around it, its
 * own cell included, and switches on the type found there; many reactions change the neighbour
 * with a small chance, while plutonium and deuterium go through Fission and Fusion, whose odds
 * rise with air pressure. Two cases use the neutron up: they remove it and return 1 at once, so
 * its slot is not touched again.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/Combustion.h"
#include <algorithm>
#include <cmath>

ELEMENT_NUMBER(NEUT, 18)

static int Element_NEUT_Update(Simulation *sim, int i, int x, int y, int surround_space, int nt, Particle *parts, int (*pmap)[XRES]);
static int Element_NEUT_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &, int &, int &, int &, int &firea, int &firer, int &fireg, int &fireb);
static void Element_NEUT_Create(Simulation *sim, int i, int x, int y, int t, int v);

void Element::Element_NEUT()
{
	Identifier = "DEFAULT_PT_NEUT";
	Name = "NEUT";
	Colour = 0x20E0FF;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	AirDrag = 0.0f;
	Collision = -0.99f;
	Diffusion = 0.01f;
	HotAir = 0.002f;
	Hardness = 0;
	Weight = -1;
	HeatConduct = 60;
	Description = "Neutrons. Interact with matter in odd ways.";

	Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;

	Update = &Element_NEUT_Update;
	Graphics = &Element_NEUT_Graphics;
	OrderFreeGraphics = &Element_NEUT_Graphics;
	Create = &Element_NEUT_Create;

	DefaultProperties.temp = 299.15f;
}

namespace
{
	// Runs once for each water, ice or snow particle in the block, so nine of them in one update
	// leave about 95.6 percent of the speed.
	void Slow(Particle &neutron)
	{
		neutron.vx *= 0.995f;
		neutron.vy *= 0.995f;
	}

	void ChangeWithChance(Simulation *sim, int numerator, int denominator, int ri, int x, int y, int t)
	{
		if (sim->rng.Chance(numerator, denominator))
		{
			sim->ChangeParticleType(ri, x, y, t);
		}
	}

	void ReplaceWithChance(Simulation *sim, int ri, int x, int y, int t)
	{
		if (sim->rng.Chance(1, 20))
		{
			sim->CreateParticle(ri, x, y, t, -1);
		}
	}

	// Splitting plutonium; the neutron's own arguments go on to the combustion step.
	void Fission(Simulation *sim, int i, int x, int y, int surround_space, int nt, int ri, int nx, int ny)
	{
		Particle *parts = sim->parts;
		if (sim->rng.Chance(1, 3))
		{
			// Counted over all splits, 2 in 9 give lava, 1 in 9 uranium and 6 in 9 another
			// neutron.
			int product = sim->rng.Chance(2, 3) ? PT_LAVA : PT_URAN;
			sim->CreateParticle(ri, nx, ny, product, -1);
			// The slot is looked at again after the creation, so the heat goes only to a particle
			// that is really there.
			if (parts[ri].type)
			{
				parts[ri].temp = MAX_TEMP;
				if (parts[ri].type == PT_LAVA)
				{
					// The lava remembers plutonium in ctype as the material that was molten.
					parts[ri].tmp = 100;
					parts[ri].ctype = PT_PLUT;
				}
			}
		}
		else if (sim->CreateParticle(ri, nx, ny, PT_NEUT, -1) != -1)
		{
			// The new neutron keeps a quarter of its own random velocity and adds that of the one
			// that hit, so it tends to fly on the same way.
			parts[ri].vx = 0.25f * parts[ri].vx + parts[i].vx;
			parts[ri].vy = 0.25f * parts[ri].vy + parts[i].vy;
		}
		sim->pressure[y / CELL][x / CELL] += 10.0f;
		Element_FIRE_Update(sim, i, x, y, surround_space, nt, parts, sim->pmap);
	}

	// Turns one deuterium particle into a burst sized by its life. A life of 240 gives 240 / 50 =
	// 4 neutrons and 24 pressure; a life below 50 still gives one, and 17000 or more gives 340.
	void Fusion(Simulation *sim, int ri, int nx, int ny)
	{
		Particle &deut = sim->parts[ri];
		float temp = ClampTemperature(float(deut.life) * 500.0f + deut.temp);
		int count = std::clamp(deut.life / 50, 1, 340);
		for (int k = 0; k < count; k++)
		{
			int made = sim->CreateParticle(-3, nx, ny, PT_NEUT, -1);
			if (made != -1)
			{
				sim->parts[made].temp = temp;
			}
			else if (sim->freeListHead == -1)
			{
				// With the free list empty, further tries would fail too. A failure with slots
				// still free only skips that one neutron.
				break;
			}
		}
		sim->pressure[ny / CELL][nx / CELL] += float(6 * count);
		sim->RemoveParticle(ri);
	}

	// The solid that a resist held in its ctype comes back; without one it is RSST again.
	void RestoreResist(Simulation *sim, int ri, int nx, int ny)
	{
		const auto &elements = SimulationCatalog::Ref().elements;
		// Both fields are copied before CreateParticle reuses the slot they are stored in.
		int c = sim->parts[ri].ctype;
		int t = sim->parts[ri].tmp;
		if (c > 0 && c < PT_NUM)
		{
			int made = sim->CreateParticle(ri, nx, ny, c, -1);
			// The second stored type is handed on only if the restored element keeps a type in its
			// ctype.
			if (made != -1 && t > 0 && t < PT_NUM && (elements[c].CarriesTypeIn & (1U << FIELD_CTYPE)))
			{
				sim->parts[made].ctype = t;
			}
		}
		else
		{
			sim->ChangeParticleType(ri, nx, ny, PT_RSST);
		}
	}
}

static int Element_NEUT_Update(Simulation *sim, int i, int x, int y, int surround_space, int nt, Particle *parts, int (*pmap)[XRES])
{
	// Pressure 10 gives p = 13, so plutonium splits with a chance of 13 in 1000. Pressure of -4
	// gives -1, which the checks for a negative chance further down turn away.
	int p = FloatToInt(sim->pressure[y / CELL][x / CELL]) + 3;
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			int r = pmap[y + dy][x + dx];
			if (!r)
			{
				continue;
			}
			int ri = ID(r);
			int nx = x + dx;
			int ny = y + dy;
			switch (TYP(r))
			{
			case PT_WATR:
				ChangeWithChance(sim, 3, 20, ri, nx, ny, PT_DSTW);
				Slow(parts[i]);
				break;
			case PT_ICEI:
			case PT_SNOW:
				Slow(parts[i]);
				break;
			case PT_OIL:
			case PT_DESL:
				ChangeWithChance(sim, 3, 200, ri, nx, ny, PT_GAS);
				break;
			case PT_GUNP:
				ChangeWithChance(sim, 3, 200, ri, nx, ny, PT_DUST);
				break;
			case PT_NITR:
				ChangeWithChance(sim, 3, 200, ri, nx, ny, PT_DESL);
				break;
			case PT_PLEX:
				ChangeWithChance(sim, 3, 200, ri, nx, ny, PT_GOO);
				break;
			case PT_DYST:
				ChangeWithChance(sim, 3, 200, ri, nx, ny, PT_YEST);
				break;
			case PT_YEST:
				// This change is certain, while the way back above has a chance of only 3 in 200.
				sim->ChangeParticleType(ri, nx, ny, PT_DYST);
				break;
			case PT_DUST:
				ChangeWithChance(sim, 1, 20, ri, nx, ny, PT_FWRK);
				break;
			case PT_PLNT:
			case PT_COAL:
				ReplaceWithChance(sim, ri, nx, ny, PT_WOOD);
				break;
			case PT_ACID:
				ReplaceWithChance(sim, ri, nx, ny, PT_ISOZ);
				break;
			case PT_BCOL:
				ReplaceWithChance(sim, ri, nx, ny, PT_SAWD);
				break;
			case PT_FWRK:
				if (sim->rng.Chance(1, 20))
				{
					parts[ri].ctype = PT_DUST;
				}
				break;
			case PT_EXOT:
				if (sim->rng.Chance(1, 20))
				{
					parts[ri].life = 1500;
				}
				break;
			case PT_TTAN:
				if (sim->rng.Chance(1, 20))
				{
					sim->RemoveParticle(i);
					return 1;
				}
				break;
			case PT_RFRG:
				sim->CreateParticle(ri, nx, ny, sim->rng.Chance(1, 2) ? PT_GAS : PT_CAUS, -1);
				break;
			case PT_PLUT:
				if (p >= 0 && sim->rng.Chance(p, 1000))
				{
					Fission(sim, i, x, y, surround_space, nt, ri, nx, ny);
				}
				break;
			case PT_DEUT:
			{
				// With p = 13 and a life of 250, the chance is 13 + 1 + 2 = 16 in 1000.
				int k0 = p + 1 + parts[ri].life / 100;
				if (k0 >= 0 && sim->rng.Chance(k0, 1000))
				{
					Fusion(sim, ri, nx, ny);
				}
				break;
			}
			case PT_RSSS:
				// Unlike the other cases, this one needs the neutron to be in the same cell as the
				// resist.
				if (!dx && !dy)
				{
					RestoreResist(sim, ri, nx, ny);
					sim->RemoveParticle(i);
					return 1;
				}
				break;
			}
		}
	}
	return 0;
}

static int Element_NEUT_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &, int &, int &, int &, int &firea, int &firer, int &fireg, int &fireb)
{
	firea = 120;
	firer = 10;
	fireg = 80;
	fireb = 120;
	pixel_mode |= FIRE_ADD;
	return 1;
}

static void Element_NEUT_Create(Simulation *sim, int i, int, int, int, int)
{
	// The draw gives a speed from about 1.01 to 2.01; the factor on the next line turns whole
	// degrees into radians.
	float speed = float(sim->rng.Between(128, 255)) * 0.007874016f;
	float angle = float(sim->rng.Between(0, 359)) * 0.017453277f;
	Particle &part = sim->parts[i];
	part.life = sim->rng.Between(480, 959);
	part.vx = speed * std::cos(angle);
	part.vy = speed * std::sin(angle);
}
