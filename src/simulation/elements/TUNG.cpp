/*
 * A metal whose update goes one of two ways. Unless it is melting or hot beside oxygen, it only
 * compares the air pressure with the last value and shatters on a jump. Otherwise chance picks a
 * burst, fire or lava. Update and glow both read the melting point from the element's record, so a
 * change there moves both.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/MaterialFamilyCallbacks.h"
#include <cmath>
#include <cstdint>

ELEMENT_NUMBER(TUNG, 171)

static int Element_TUNG_Update(UPDATE_FUNC_ARGS);
static int Element_TUNG_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_TUNG()
{
	Identifier = "DEFAULT_PT_TUNG";
	Name = "TUNG";
	Colour = 0x505050;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Meltable = 1;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Tungsten. Brittle metal with a very high melting point.";

	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;

	HighTemperature = 3695.0f;

	Update = &Element_TUNG_Update;
	Graphics = &Element_TUNG_Graphics;
	OrderFreeGraphics = &Element_TUNG_Graphics;
	Create = &Element_GLAS_Create;
}

namespace
{
	float MeltingPoint()
	{
		return SimulationCatalog::Ref().elements[PT_TUNG].HighTemperature;
	}
}

// Tungsten is brittle: a jump of the air pressure beyond half a unit (32 in 64ths, tmp3
// holds the last one) shatters it. Above its melting point, or very hot beside oxygen, it
// bursts, burns or melts.
static int Element_TUNG_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	float melt = MeltingPoint();
	bool hot = false;
	if (self.temp > 2400.0f)
	{
		for (int rx = -1; rx <= 1 && !hot; rx++)
		{
			for (int ry = -1; ry <= 1; ry++)
			{
				if ((rx || ry) && TYP(pmap[y + ry][x + rx]) == PT_O2)
				{
					hot = true;
					break;
				}
			}
		}
	}
	float &pressure = sim->pressure[y / CELL][x / CELL];
	// Above the melting point one update in twenty, on average, goes on to melt; the others take
	// the pressure test, unless oxygen made it hot, which goes on regardless.
	if (!(self.temp > melt && sim->rng.Chance(1, 20)))
	{
		if (!hot)
		{
			int p = FloatToInt(pressure * 64.0f);
			// The difference is taken in 64 bits so that no value of tmp3 can overflow it. With 64
			// stored, 96 passes and is stored in turn, while 97 shatters.
			std::int64_t jump = std::int64_t(p) - self.tmp3;
			if (jump >= -32 && jump <= 32)
			{
				self.tmp3 = p;
				return 0;
			}
			if (RetypeKeeps(sim, i, x, y, PT_BRMT))
			{
				self.ctype = PT_TUNG;
			}
			return 1;
		}
	}
	// The draws are made in order: 2% burst and stay tungsten, 0.98% (1% of the other 98%) become
	// fire, and about 97% become lava.
	if (sim->rng.Chance(1, 50))
	{
		pressure += 50.0f;
		if (hot)
		{
			self.temp = ClampFloat(melt + float(sim->rng.Between(200, 799)), MIN_TEMP, MAX_TEMP);
		}
		self.vx += float(sim->rng.Between(-50, 50));
		self.vy += float(sim->rng.Between(-50, 50));
		return 1;
	}
	if (sim->rng.Chance(1, 100))
	{
		if (RetypeKeeps(sim, i, x, y, PT_FIRE))
		{
			self.life = sim->rng.Between(0, 499);
		}
		return 1;
	}
	if (RetypeKeeps(sim, i, x, y, PT_LAVA))
	{
		self.ctype = PT_TUNG;
	}
	return 1;
}

// Within 1500 K of its melting point tungsten glows, brighter towards the melting point.
static int Element_TUNG_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	// The factor is pi / 1500, so q runs from -pi/2 to pi/2 over those 1500 K and d from 0 to 2:
	// for 3695 K the glow starts at 2195 K and is at half strength at 2945 K.
	float q = (cpart->temp - (MeltingPoint() - 1500.0f)) * 0.0020943952f - 1.5707964f;
	if (q > -1.5707964f)
	{
		float d = std::sin(q) + 1.0f;
		firer = FloatToInt(d * 258.0f);
		fireg = FloatToInt(d * 156.0f);
		fireb = FloatToInt(d * 112.0f);
		firea = 30;
		colr += firer;
		colg += fireg;
		colb += fireb;
		pixel_mode |= FIRE_ADD;
	}
	return 0;
}
