#include "simulation/ElementCommon.h"
#include "graphics/renderer/ElementGraphicsContext.h"
#include "graphics/renderer/RenderSettings.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/elements/LookColours.h"
#include <cmath>
#include <cstdint>

ELEMENT_NUMBER(EXOT, 145)

static int Element_EXOT_Update(UPDATE_FUNC_ARGS);
static int Element_EXOT_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_EXOT()
{
	Identifier = "DEFAULT_PT_EXOT";
	Name = "EXOT";
	Colour = 0x247BFE;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	Advection = 0.3f;
	AirDrag = 0.02f;
	AirLoss = 0.95f;
	Loss = 0.8f;
	Gravity = 0.15f;
	HotAir = 0.0003f;
	Falldown = 2;
	Hardness = 2;
	Weight = 46;
	HeatConduct = 250;
	Description = "Exotic matter. Explodes with excess exposure to electrons. Has many other odd reactions.";

	Properties = TYPE_LIQUID | PROP_NEUTPASS;

	Update = &Element_EXOT_Update;
	Graphics = &Element_EXOT_Graphics;

	DefaultProperties.life = 1000;
	DefaultProperties.temp = 293.15f;
	DefaultProperties.tmp = 244;
}

namespace
{
	// What excited exotic matter never turns into.
	bool KeepsExoticMatter(int type)
	{
		switch (type)
		{
		case PT_WARP:
		case PT_PRTI:
		case PT_PRTO:
		case PT_BREC:
		case PT_EXOT:
		case PT_NBHL:
		case PT_CLNE:
		case PT_VOID:
		case PT_DMND:
		case PT_PCLN:
			return true;
		}
		return false;
	}

	// What the 5x5 block around the particle does to it: electrons from charged warp,
	// protons and excitement from other exotic matter, and molten metal that it turns into
	// vibranium, vanishing itself. Excited exotic matter with a full counter becomes what
	// it touches. 1 when the particle is gone or has become something else.
	int MeetNeighbours(Simulation *sim, int i, int x, int y)
	{
		Particle *parts = sim->parts;
		return VisitNeighbours(sim->pmap, x, y, 2, [&](int, int, int r) {
			int t = TYP(r);
			Particle &other = parts[ID(r)];
			Particle &self = parts[i];
			if (t == PT_WARP)
			{
				if (other.tmp2 > 2000 && sim->rng.Chance(1, 100))
				{
					self.tmp2 = WrappingAdd(self.tmp2, 100);
				}
			}
			else if (t == PT_EXOT)
			{
				if (other.ctype == PT_PROT)
				{
					self.ctype = PT_PROT;
				}
				if (other.life == 1500 && sim->rng.Chance(1, 1000))
				{
					self.life = 1500;
				}
			}
			else if (t == PT_LAVA)
			{
				if (other.ctype == PT_TTAN || other.ctype == PT_GOLD)
				{
					if (sim->rng.Chance(1, 10))
					{
						other.ctype = PT_VIBR;
						sim->RemoveParticle(i);
						return true;
					}
				}
				else if (other.ctype == PT_VIBR && sim->rng.Chance(1, 1000))
				{
					sim->RemoveParticle(i);
					return true;
				}
			}
			return self.tmp > 245 && self.life > 1337 && !KeepsExoticMatter(t) && sim->CreateParticle(i, x, y, t, -1) >= 0;
		}) ? 1 : 0;
	}
}

// Exotic matter counts down, loses an electron each update and warms its air with the
// electrons it holds; overloaded, or squeezed hot, it becomes WARP. It shares its load
// with other exotic matter; proton-charged it cools towards 50 K and then burns cold, and
// below freezing it stops and draws the air in.
static int Element_EXOT_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	if (MeetNeighbours(sim, i, x, y))
	{
		return 1;
	}
	Particle &self = parts[i];
	float &pressure = sim->pressure[y / CELL][x / CELL];
	self.tmp = WrappingAdd(self.tmp, -1);
	self.tmp2 = WrappingAdd(self.tmp2, -1);
	int electrons = self.tmp2;
	if (self.tmp < 1 || self.tmp > 250)
	{
		self.tmp = 250;
	}
	if (electrons < 1)
	{
		self.tmp2 = 1;
	}
	else if (electrons > 6000)
	{
		self.tmp2 = 10000;
		if (self.life <= 1000)
		{
			sim->ChangeParticleType(i, x, y, PT_WARP);
			return 1;
		}
	}
	else if (self.life <= 1000)
	{
		pressure += float(electrons) * 6.25e-6f;
	}
	if (pressure > 200.0f && self.temp > 9000.0f && self.tmp2 > 200)
	{
		self.tmp2 = 6000;
		sim->ChangeParticleType(i, x, y, PT_WARP);
		return 1;
	}
	if (self.tmp2 > 100)
	{
		for (int k = 0; k < 9; k++)
		{
			int dx = sim->rng.Between(-2, 2);
			int dy = sim->rng.Between(-2, 2);
			if (!dx && !dy)
			{
				continue;
			}
			int r = pmap[y + dy][x + dx];
			if (TYP(r) == PT_EXOT && parts[ID(r)].tmp2 >= 0 && parts[ID(r)].tmp2 < self.tmp2)
			{
				ShareDown(self.tmp2, parts[ID(r)].tmp2);
				break;
			}
		}
	}
	if (self.ctype == PT_PROT)
	{
		if (self.temp >= 50.0f)
		{
			self.temp -= 1.0f;
		}
		else if (sim->CreateParticle(i, x, y, PT_HFLM, -1) >= 0)
		{
			return 1;
		}
	}
	else if (self.temp < 273.15f)
	{
		self.vx = 0.0f;
		self.vy = 0.0f;
		pressure -= 0.01f;
		self.tmp = WrappingAdd(self.tmp, -1);
	}
	return 0;
}

namespace
{
	// A colour channel from a double that a script's temperature may have made NaN, or
	// a field far out of range: 0 then.
	int Channel(double value)
	{
		return value > -2147483520.0 && value < 2147483520.0 ? ColourTerm(std::int64_t(value)) : 0;
	}
}

// Excited matter shimmers grey with its temperature; charged matter flickers in colours of
// its load now and then; otherwise its colour cycles slowly with temperature.
static int Element_EXOT_Graphics(ElementGraphicsContext &gfctx, const Particle *cpart, int, int, int &pixel_mode, int &cola, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	std::int64_t q = cpart->tmp;
	int e = cpart->tmp2;
	if (cpart->life > 1000)
	{
		double wave = std::sin(double(cpart->temp * 0.013f + 6.0f));
		colr = colg = colb = Channel(wave * 127.0 + double(q * 10 / 29) + 80.0);
		cola = firea = int(q / 6);
		firer = colr;
		fireg = colg;
		fireb = colb;
		pixel_mode |= FIRE_ADD | PMODE_BLUR;
	}
	else if (e >= 1 && std::int64_t(gfctx.rng.Next() % 1000) < std::int64_t(e) - 1)
	{
		float l = float(e) * 0.04045f;
		colr = int(std::sin(l + 4.0f) * 127.0f + 150.0f);
		colg = int(std::sin(l + 6.0f) * 127.0f + 150.0f);
		colb = int(std::sin(l + 8.0f) * 127.0f + 150.0f);
		firea = 100;
		firer = fireg = fireb = 0;
		pixel_mode |= PMODE_FLAT | PMODE_FLARE;
	}
	else
	{
		float c = cpart->temp * 0.00045f;
		double shade = double(q * 10 / 17);
		colr = Channel(double(std::sin(c + 4.0f) * 127.0f) + shade);
		colg = Channel(double(std::sin(c + 6.0f) * 127.0f) + shade);
		colb = Channel(double(std::sin(c + 8.0f) * 127.0f) + shade);
		cola = firea = int(q / 6);
		firer = colr;
		fireg = colg;
		fireb = colb;
		pixel_mode |= FIRE_ADD | PMODE_BLUR;
	}
	return 0;
}
