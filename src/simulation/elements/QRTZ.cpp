#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/elements/LookColours.h"
#include "simulation/elements/MaterialFamilyCallbacks.h"
#include <algorithm>
#include <cstdint>

ELEMENT_NUMBER(QRTZ, 132)

static void Element_QRTZ_Create(Simulation *sim, int i, int x, int y, int t, int v);

void Element::Element_QRTZ()
{
	Identifier = "DEFAULT_PT_QRTZ";
	Name = "QRTZ";
	Colour = 0xAADDDD;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 3;
	Description = "Quartz, breakable mineral. Conducts but becomes brittle when cold. Scatters photons.";

	Properties = TYPE_SOLID | PROP_PHOTPASS | PROP_HOT_GLOW | PROP_LIFE_DEC;

	HighTemperature = 2573.15f;
	HighTemperatureTransition = PT_LAVA;

	Update = &Element_QRTZ_Update;
	Graphics = &Element_QRTZ_Graphics;
	OrderFreeGraphics = &Element_QRTZ_Graphics;
	Create = &Element_QRTZ_Create;
}

namespace
{
	// The pressure of the particle's air cell as quartz remembers it, in 64ths.
	int RememberedPressure(const Simulation *sim, int x, int y)
	{
		return FloatToInt(sim->pressure[y / CELL][x / CELL] * 64.0f);
	}

	// Cold quartz is brittle: a change of pressure since the last update beyond about its
	// absolute temperature shatters it into powder, which rests for a few updates.
	void CheckShatter(Simulation *sim, Particle &self, int i, int x, int y)
	{
		int press = RememberedPressure(sim, x, y);
		float change = float(std::int64_t(press) - self.tmp3);
		float allowed = self.temp * 1.0666f;
		if ((change > allowed || change < -allowed) && RetypeKeeps(sim, i, x, y, PT_PQRT))
		{
			self.life = 5;
		}
		self.tmp3 = press;
	}

	// The salt taken up grows new crystal into one free cell around the particle per
	// update, and is handed on to quartz around it; a crystal may stop growing for good.
	void Grow(Simulation *sim, int i, int x, int y, int enteredAs)
	{
		Particle *parts = sim->parts;
		Particle &self = parts[i];
		bool grown = false;
		for (int k = 0; k < 9; k++)
		{
			int r = int((sim->rng() & 0x7FFFFFFF) % 1023);
			int dx = r % 5 - 2;
			int dy = (r >> 3) % 5 - 2;
			if (!dx && !dy)
			{
				continue;
			}
			int gx = x + r % 3 - 1;
			int gy = y + (r >> 3) % 3 - 1;
			if (!grown && !sim->pmap[gy][gx] && self.tmp != 0)
			{
				int j = sim->CreateParticle(-1, gx, gy, PT_QRTZ, -1);
				if (j >= 0)
				{
					Particle &crystal = parts[j];
					crystal.temp = self.temp;
					crystal.tmp2 = self.tmp2;
					if (!(sim->rng() & 1))
					{
						crystal.tmp2 = int(std::clamp<std::int64_t>(std::int64_t(crystal.tmp2) + sim->rng.Between(-1, 1), 0, 10));
					}
					self.tmp--;
					if (enteredAs == PT_PQRT)
					{
						RetypeKeeps(sim, i, x, y, PT_QRTZ);
					}
					if (!(sim->rng() & 1))
					{
						crystal.tmp = -1;
					}
					else if (self.tmp == 0 && sim->rng.Chance(1, 15))
					{
						self.tmp = -1;
					}
					grown = true;
				}
			}
			int n = sim->pmap[y + dy][x + dx];
			if (TYP(n) == PT_QRTZ && parts[ID(n)].tmp >= 0 && parts[ID(n)].tmp < self.tmp)
			{
				ShareDown(self.tmp, parts[ID(n)].tmp);
				return;
			}
		}
	}
}

static void Element_QRTZ_Create(Simulation *sim, int i, int x, int y, int, int)
{
	sim->parts[i].tmp2 = sim->rng.Between(0, 10);
	sim->parts[i].tmp3 = RememberedPressure(sim, x, y);
}

// Quartz and its powder: solid quartz shatters on fast changes of pressure; both absorb
// salt water while they may grow and, at rest, grow crystals from it.
int Element_QRTZ_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	int enteredAs = self.type;
	if (enteredAs == PT_QRTZ)
	{
		CheckShatter(sim, self, i, x, y);
	}
	if (self.life > 5)
	{
		self.life = 5;
	}
	if (self.tmp != -1)
	{
		for (int rx = -1; rx <= 1; rx++)
		{
			for (int ry = -1; ry <= 1; ry++)
			{
				int r = pmap[y + ry][x + rx];
				if ((rx || ry) && TYP(r) == PT_SLTW && sim->rng.Chance(1, 500))
				{
					sim->RemoveParticle(ID(r));
					self.tmp = WrappingAdd(self.tmp, 1);
				}
			}
		}
	}
	if (self.tmp > 0 && self.vx * self.vx + self.vy * self.vy < 0.2f && self.life <= 0)
	{
		Grow(sim, i, x, y, enteredAs);
	}
	return 0;
}

// Crystals and powder differ a little in shade, by tmp2.
int Element_QRTZ_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	ShadeByVariation(cpart->tmp2, colr, colg, colb);
	return 0;
}
