#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/PoweredDevices.h"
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
	OrderFreeGraphics = &Element_PBCN_Graphics;
	CtypeDraw = &Element_PCLN_CtypeDraw;
}

namespace
{
	bool IsEnabledType(int type)
	{
		return type > 0 && type < PT_NUM && SimulationCatalog::Ref().elements[type].Enabled;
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
		Element_PCLN_Learn(sim, i, x, y, false);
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
		Element_PCLN_Clone(sim, i, x, y);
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
