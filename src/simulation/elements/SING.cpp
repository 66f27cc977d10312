#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/elements/PressureAndGravityPulls.h"
#include <cmath>
#include <cstdint>
#include <cstdlib>

ELEMENT_NUMBER(SING, 131)

static int Element_SING_Update(UPDATE_FUNC_ARGS);
static void Element_SING_Create(Simulation *sim, int i, int x, int y, int t, int v);

void Element::Element_SING()
{
	Identifier = "DEFAULT_PT_SING";
	Name = "SING";
	Colour = 0x242424;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	Advection = 0.7f;
	AirDrag = 0.36f;
	AirLoss = 0.96f;
	Loss = 0.8f;
	Collision = 0.1f;
	Gravity = 0.12f;
	HotAir = -0.001f;
	Falldown = 1;
	Hardness = 0;
	Weight = 86;
	HeatConduct = 70;
	Description = "Singularity. Creates huge amounts of negative pressure and destroys everything.";

	Properties = TYPE_PART | PROP_LIFE_DEC;

	Update = &Element_SING_Update;
	Create = &Element_SING_Create;
}

void PullPressureToward(Simulation *sim, int cx, int cy, float target, float rate)
{
	for (float *p : { &sim->pressure[cy][cx], &sim->pressure[cy + 1][cx], &sim->pressure[cy - 1][cx] })
	{
		if (*p < target)
		{
			*p += (target - *p) * rate;
		}
	}
	for (float *p : { &sim->pressure[cy][cx + 1], &sim->pressure[cy + 1][cx + 1], &sim->pressure[cy][cx - 1],
		     &sim->pressure[cy - 1][cx - 1] })
	{
		*p += (target - *p) * rate;
	}
}

static void Element_SING_Create(Simulation *sim, int i, int, int, int, int)
{
	sim->parts[i].life = sim->rng.Between(60, 109);
}

namespace
{
	// A swallowed particle adds its heat and is gone.
	void Swallow(Simulation *sim, Particle &self, int j)
	{
		self.temp = ClampFloat(self.temp + sim->parts[j].temp, 0.0f, MAX_TEMP);
		sim->RemoveParticle(j);
	}

	// The number of fragments of a burst after swallowing `swallowed` particles: the area of
	// a disc of radius swallowed / 8, at most 3019. Any int counts, INT_MIN included.
	int BurstFragments(int swallowed)
	{
		std::int64_t amount = std::abs(std::int64_t(swallowed));
		if (amount >= 256)
		{
			return 3019;
		}
		double radius = double(amount / 8);
		return int(radius * radius * 3.1415927410125732);
	}

	// The burst of a spent singularity: the pressure of the surrounding air rises by the
	// number it swallowed, and photons, neutrons and electrons fly out of its cell.
	int Burst(Simulation *sim, int i, int x, int y)
	{
		Particle &self = sim->parts[i];
		int cx = x / CELL;
		int cy = y / CELL;
		for (int ny = cy - 1; ny <= cy + 1; ny++)
		{
			for (int nx = cx - 1; nx <= cx + 1; nx++)
			{
				if (nx >= 0 && ny >= 0 && nx < XCELLS && ny < YCELLS)
				{
					sim->pressure[ny][nx] += float(self.tmp);
				}
			}
		}
		int fragments = BurstFragments(self.tmp);
		static constexpr int fragmentTypes[3] = { PT_PHOT, PT_NEUT, PT_ELEC };
		for (int k = 0; k < fragments; k++)
		{
			int type = fragmentTypes[(sim->rng() & 0x7FFFFFFF) % 3];
			int j = sim->CreateParticle(-3, x, y, type, -1);
			if (j < 0)
			{
				if (sim->freeListHead == -1)
				{
					break;
				}
				continue;
			}
			Particle &fragment = sim->parts[j];
			fragment.temp = 4999.5f;
			fragment.life = int(sim->rng() % 300);
			float angle = float(sim->rng()) * 1.4629181e-9f;
			float speed = float(sim->rng()) * 1.1641532e-9f;
			fragment.vx = std::cos(angle) * speed;
			fragment.vy = std::sin(angle) * speed;
		}
		sim->RemoveParticle(i);
		return 1;
	}
}

// The singularity pulls the air towards minus its life and swallows what touches it,
// growing stronger; when its life has run out it bursts.
static int Element_SING_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	PullPressureToward(sim, x / CELL, y / CELL, -float(self.life), 0.1f);
	if (self.life <= 0)
	{
		return Burst(sim, i, x, y);
	}
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			if (!rx && !ry)
			{
				continue;
			}
			int r = pmap[y + ry][x + rx];
			if (!r || TYP(r) == PT_DMND || !sim->rng.Chance(1, 3))
			{
				continue;
			}
			int j = ID(r);
			if (TYP(r) == PT_SING && parts[j].life > 10)
			{
				if (std::int64_t(self.life) + parts[j].life < 256)
				{
					self.life += parts[j].life;
					Swallow(sim, self, j);
				}
			}
			else if (std::int64_t(self.life) + 3 < 256)
			{
				self.life += 3;
				self.tmp = WrappingAdd(self.tmp, 1);
				Swallow(sim, self, j);
			}
			else if (TYP(r) != PT_SING && sim->rng.Chance(1, 1000))
			{
				int k = sim->CreateParticle(j, x + rx, y + ry, PT_SING, -1);
				int life = sim->rng.Between(60, 109);
				if (k >= 0)
				{
					parts[k].life = life;
				}
			}
		}
	}
	return 0;
}
