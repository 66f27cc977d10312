/*
 * Models lithium as a battery that also burns. An update scans the 5 by 5 cells around for water,
 * fire, sparks and gases, applies at most one unit of charge and one of discharge, evens out
 * charge with a random nearby lithium cell, and last checks whether to melt or ignite. The
 * counters in tmp and tmp2 limit the reactions, and life serves both as the rest between charges
 * and as the burning clock, so the ranges below and above 1000 must stay apart.
 */
#include "simulation/ElementCommon.h"
#include "graphics/renderer/ElementGraphicsContext.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/elements/Electricity.h"
#include <algorithm>
#include <cstdint>

ELEMENT_NUMBER(LITH, 191)

static int Element_LITH_Update(UPDATE_FUNC_ARGS);
static int Element_LITH_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_LITH()
{
	Identifier = "DEFAULT_PT_LITH";
	Name = "LITH";
	Colour = 0xB6AABF;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	Advection = 0.2f;
	AirDrag = 0.01f;
	AirLoss = 0.96f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.2f;
	Falldown = 1;
	Hardness = 15;
	Weight = 17;
	HeatConduct = 70;
	Description = "Lithium. Reactive element that explodes on contact with water.";

	Properties = TYPE_PART | PROP_LIFE_DEC;

	HighTemperature = 453.65f;
	HighTemperatureTransition = PT_LAVA;

	Update = &Element_LITH_Update;
	Graphics = &Element_LITH_Graphics;
}

namespace
{
	// Steam counts as water here.
	bool IsWater(int type)
	{
		return type == PT_WATR || type == PT_WTRV || type == PT_DSTW || type == PT_SLTW || type == PT_CBNW;
	}

	// Water and carbon dioxide taken up so far; at most ten together.
	std::int64_t Reacted(const Particle &self)
	{
		// Summed in 64 bits, as two large fields could overflow an int.
		return std::int64_t(self.tmp) + self.tmp2;
	}

	// Water that meets lithium becomes hydrogen and heats it (by the square of its charge
	// as well); hot lithium explodes. While it burns it boils water instead.
	void ReactWithWater(Simulation *sim, Particle &self, int r, int nx, int ny)
	{
		// Only the first stretch of a burn, down to 1017, boils water.
		if (self.life >= 1017)
		{
			if (RetypeKeeps(sim, ID(r), nx, ny, PT_WTRV))
			{
				sim->parts[ID(r)].temp = 440.0f;
			}
			return;
		}
		if (Reacted(self) > 9)
		{
			return;
		}
		if (self.temp > 440.0f)
		{
			// More charge burns longer: 10 gives 1064, and from 24 on it is 1120.
			self.life = self.ctype < 25 ? 1024 + 4 * self.ctype : 1120;
			sim->ChangeParticleType(ID(r), nx, ny, PT_H2);
			// Ten uses up the lithium: no more water or carbon dioxide reacts, and fire, which
			// needs tmp below 6, can't cut the burn short to 1013.
			self.tmp = 10;
			return;
		}
		// In float: the square of a charge a script set may not fit an int.
		float charge = float(self.ctype);
		// A charge of 10 adds 170.365 degrees, an empty cell only 20.365.
		self.temp = ClampFloat(self.temp + 20.365f + 1.5f * charge * charge, MIN_TEMP, MAX_TEMP);
		sim->ChangeParticleType(ID(r), nx, ny, PT_H2);
		self.tmp = WrappingAdd(self.tmp, 1);
	}
}

// ctype: the charge stored (PSCN sparks add, NSCN takes); life: 1 to 8 the rest after a
// step of charge, from 1000 the burning (reaching 1000 melts it); tmp: water reacted,
// tmp2: carbon dioxide absorbed.
static int Element_LITH_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	// The steps below count on a charge that is not negative.
	if (self.ctype < 0)
	{
		self.ctype = 0;
	}
	bool charge = false;
	bool discharge = false;
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			if (!rx && !ry)
			{
				continue;
			}
			int nx = x + rx;
			int ny = y + ry;
			int r = pmap[ny][nx];
			if (!r)
			{
				if (self.life >= 1013 && sim->rng.Chance(1, 10))
				{
					sim->CreateParticle(-1, nx, ny, PT_FIRE, -1);
				}
				continue;
			}
			Particle &other = parts[ID(r)];
			int type = TYP(r);
			if (IsWater(type))
			{
				ReactWithWater(sim, self, r, nx, ny);
				continue;
			}
			switch (type)
			{
			case PT_FIRE:
				// Each such ignition uses one unit of tmp, so fire alone can relight the same cell
				// six times at most.
				if (self.temp > 440.0f && sim->rng.Chance(1, 40) && self.tmp < 6)
				{
					self.life = 1013;
					self.tmp = WrappingAdd(self.tmp, 1);
				}
				break;
			case PT_SPRK:
				// Matching a single life value of the spark, with the rest of 8 afterwards, keeps
				// one pulse from being counted repeatedly. Lithium that has reacted five times no
				// longer charges.
				if (!self.life && Reacted(self) <= 4 && other.ctype == PT_PSCN && other.life == 3 && !InsulatedBetween(sim, i, ID(r)))
				{
					charge = true;
				}
				break;
			case PT_NSCN:
				if (!self.life && !other.life && self.ctype > 0 && !InsulatedBetween(sim, i, ID(r)))
				{
					other.ctype = PT_NSCN;
					if (RetypeKeeps(sim, ID(r), nx, ny, PT_SPRK))
					{
						other.life = 4;
					}
					// Several conductors may be sparked in one scan, yet only one unit is taken.
					discharge = true;
				}
				break;
			case PT_O2:
				if (self.life > 1000 && sim->rng.Chance(1, 10))
				{
					sim->ChangeParticleType(ID(r), nx, ny, PT_PLSM);
					sim->ChangeParticleType(i, x, y, PT_PLSM);
					sim->pressure[y / CELL][x / CELL] += 4.0f;
					// The cell is plasma now, so the rest of the lithium update must not run on
					// it.
					return 0;
				}
				break;
			case PT_CO2:
				if (Reacted(self) <= 9)
				{
					sim->RemoveParticle(ID(r));
					self.tmp2 = WrappingAdd(self.tmp2, 1);
				}
				break;
			}
		}
	}
	// Applied after the scan, so that life stays 0 during it and the order of the neighbours does
	// not matter.
	if (charge)
	{
		self.ctype = WrappingAdd(self.ctype, 1);
		self.life = 8;
	}
	if (discharge)
	{
		self.ctype = WrappingAdd(self.ctype, -1);
		self.life = 8;
	}
	for (int k = 0; k < 9; k++)
	{
		int nx = x + sim->rng.Between(-3, 3);
		int ny = y + sim->rng.Between(-3, 3);
		if ((nx == x && ny == y) || !InGrid(nx, ny))
		{
			continue;
		}
		int r = pmap[ny][nx];
		if (TYP(r) != PT_LITH)
		{
			continue;
		}
		Particle &other = parts[ID(r)];
		// A burning neighbour sets off cells charged above 90, so fire runs through a full
		// battery.
		if (self.life < 1000 && self.ctype > 90 && other.life > 1000)
		{
			self.life = 1024;
		}
		if (other.ctype < self.ctype)
		{
			// Half the difference, rounded up: 7 and 2 become 4 and 5. With 3 and 2 the odd unit
			// changes places, so single charges wander through the block.
			int moved = int((std::int64_t(self.ctype) - other.ctype + 1) / 2);
			other.ctype += moved;
			self.ctype -= moved;
			break;
		}
	}
	if (self.life == 1000)
	{
		self.life = 0;
		bool glass = self.tmp2 > 2;
		// Charge is saved before the retype, since ctype afterwards names what the lava was made
		// from.
		int stored = self.ctype;
		if (RetypeKeeps(sim, i, x, y, PT_LAVA))
		{
			// A charge of 50 melts at 1000 degrees, or at 2500 as glass once three units of carbon
			// dioxide were absorbed.
			self.temp = ClampFloat(float(stored) * 10.0f + (glass ? 2000.0f : 500.0f), MIN_TEMP, MAX_TEMP);
			self.ctype = glass ? PT_GLAS : PT_LITH;
		}
	}
	else if (self.life < 1000 && self.ctype >= 100)
	{
		// A charge of 100 ignites the cell by itself.
		self.life = 1024;
	}
	return 0;
}

// Burning lithium flares orange; charged lithium flickers blue, more with more charge.
static int Element_LITH_Graphics(ElementGraphicsContext &gfctx, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	if (cpart->life >= 1000)
	{
		colr = 255;
		colg = 160;
		colb = 64;
		pixel_mode |= PMODE_FLARE | PMODE_GLOW;
	}
	else if (cpart->ctype > 0)
	{
		// A charge of 90 gives 2 to 6. The cap of 6 takes 180 off the record's red of 182, leaving
		// it just above zero.
		int q = std::min(gfctx.rng.Between(cpart->ctype / 3, cpart->ctype) / 15, 6);
		colr -= 30 * q;
		colb += 20 * q;
		pixel_mode |= PMODE_FLARE | PMODE_GLOW;
	}
	return 0;
}
