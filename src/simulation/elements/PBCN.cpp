#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/MiddleCallbacks.h"
#include "simulation/elements/SharedCallbacks.h"
#include <algorithm>

ELEMENT_NUMBER(PBCN, 153)

static int Element_PBCN_Update(UPDATE_FUNC_ARGS);
static int Element_PBCN_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_PBCN()
{
	Identifier = "DEFAULT_PT_PBCN";
	Name = "PBCN";
	Colour = 0x3B1D0A;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;

	AirLoss = 0.97f;
	Loss = 0.5f;
	Hardness = 12;
	Weight = 100;
	HeatConduct = 251;
	Description = "Powered breakable clone.";

	Properties = TYPE_SOLID | PROP_PHOTPASS | PROP_NOCTYPEDRAW;
	CarriesTypeIn = 0x4;

	Update = &Element_PBCN_Update;
	Graphics = &Element_PBCN_Graphics;
	CtypeDraw = &Element_PCLN_CtypeDraw;
}

namespace
{
	bool IsEnabledType(int type)
	{
		return type > 0 && type < PT_NUM && SimulationCatalog::Ref().elements[type].Enabled;
	}

	// A clone never learns what powers or holds it, nor another clone.
	bool Learnable(int type)
	{
		switch (type)
		{
		case PT_CLNE:
		case PT_SPRK:
		case PT_PSCN:
		case PT_NSCN:
		case PT_STKM:
		case PT_PCLN:
		case PT_BCLN:
		case PT_STKM2:
		case PT_PBCN:
			return false;
		}
		return true;
	}

	// The clone's output while it is on: photons in all eight directions, a block of life
	// of its kind, or one particle in a random cell around it.
	void Clone(Simulation *sim, int i, int x, int y)
	{
		Particle *parts = sim->parts;
		const Particle &self = parts[i];
		int type = self.ctype;
		if (type == PT_PHOT)
		{
			for (int dx = -1; dx <= 1; dx++)
			{
				for (int dy = -1; dy <= 1; dy++)
				{
					int j = sim->CreateParticle(-1, x + dx, y + dy, PT_PHOT, -1);
					if (j < 0)
					{
						continue;
					}
					parts[j].vx = float(3 * dx);
					parts[j].vy = float(3 * dy);
					// A photon in a later slot would move in this frame already.
					if (j > i)
					{
						parts[j].flags |= FLAG_SKIPMOVE;
					}
				}
			}
			return;
		}
		if (type == PT_LIFE)
		{
			for (int dx = -1; dx <= 1; dx++)
			{
				for (int dy = -1; dy <= 1; dy++)
				{
					sim->CreateParticle(-1, x + dx, y + dy, PT_LIFE, self.tmp);
				}
			}
			return;
		}
		if (type == PT_LIGH && !sim->rng.Chance(1, 30))
		{
			return;
		}
		int dy = sim->rng.Between(-1, 1);
		int dx = sim->rng.Between(-1, 1);
		int j = sim->CreateParticle(-1, x + dx, y + dy, type & 0x1FF, -1);
		const auto &elements = SimulationCatalog::Ref().elements;
		if (j >= 0 && type == PT_LAVA && self.tmp > 0 && self.tmp < PT_NUM &&
			elements[self.tmp].HighTemperatureTransition == PT_LAVA)
		{
			parts[j].ctype = self.tmp;
		}
	}
}

// ctype is the type it clones, learnt from the first contact (tmp keeps the kind of life or
// the molten type); life is the power (10 on). Pressure above 4 starts a countdown in
// tmp2, during which it drifts with the air and after which it is gone.
static int Element_PBCN_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	Particle &self = parts[i];
	int bx = x / CELL;
	int by = y / CELL;
	if (!self.tmp2 && sim->pressure[by][bx] > 4.0f)
	{
		self.tmp2 = sim->rng.Between(80, 119);
	}
	if (self.tmp2)
	{
		self.vx += sim->velocityX[by][bx] * 0.1f;
		self.vy += sim->velocityY[by][bx] * 0.1f;
		self.tmp2 = WrappingAdd(self.tmp2, -1);
		if (!self.tmp2)
		{
			sim->RemoveParticle(i);
			return 1;
		}
	}
	if (!IsEnabledType(self.ctype))
	{
		for (int rx = -1; rx <= 1; rx++)
		{
			for (int ry = -1; ry <= 1; ry++)
			{
				int r = MatterOrEnergyAt(sim, x + rx, y + ry);
				if (!r || !Learnable(TYP(r)))
				{
					continue;
				}
				self.ctype = TYP(r);
				if (TYP(r) == PT_LIFE || TYP(r) == PT_LAVA)
				{
					self.tmp = parts[ID(r)].ctype;
				}
			}
		}
	}
	if (self.life != 10)
	{
		if (self.life > 0)
		{
			self.life--;
		}
		return 0;
	}
	SpreadPower(sim, i, x, y, PT_PBCN);
	if (IsEnabledType(self.ctype))
	{
		Clone(sim, i, x, y);
	}
	return 0;
}

static int Element_PBCN_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &, int &, int &colr, int &colg, int &, int &, int &, int &, int &)
{
	// A life a script set far below 0 wraps instead of overflowing.
	int level = int(unsigned(std::min(cpart->life, 10)) * 10U);
	colr += level;
	colg += level / 2;
	return 0;
}
