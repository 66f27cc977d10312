/*
 * Defines a liquid whose look follows its heat, the pressure and its motion. The update first
 * checks whether a neighbour uses the glow up; if not, it stores pressure in ctype and motion in
 * tmp. The graphics callback turns temperature, ctype and tmp into red, green and blue, so it
 * depends on what the update last stored.
 */
#include "simulation/ElementCommon.h"
#include "graphics/renderer/ElementGraphicsContext.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

ELEMENT_NUMBER(GLOW, 66)

static int Element_GLOW_Update(UPDATE_FUNC_ARGS);
static int Element_GLOW_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_GLOW()
{
	Identifier = "DEFAULT_PT_GLOW";
	Name = "GLOW";
	Colour = 0x445464;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;

	Advection = 0.3f;
	AirDrag = 0.02f;
	AirLoss = 0.98f;
	Loss = 0.8f;
	Gravity = 0.15f;
	Falldown = 2;
	Hardness = 2;
	Weight = 40;
	HeatConduct = 44;
	Description = "Glow, Glows under pressure.";

	Properties = TYPE_LIQUID | PROP_PHOTPASS | PROP_LIFE_DEC;

	Update = &Element_GLOW_Update;
	Graphics = &Element_GLOW_Graphics;

	DefaultProperties.temp = 315.15f;
}

// Water slowly and gel at once consume the glow; otherwise it records the local pressure
// (ctype) and motion (tmp) for its look.
static int Element_GLOW_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			int r = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !r)
			{
				continue;
			}
			// The roll is made per water neighbour, so eight of them give about 2% an update.
			if (TYP(r) == PT_WATR && sim->rng.Chance(1, 400))
			{
				sim->RemoveParticle(i);
				if (!sim->ChangeParticleType(ID(r), x + rx, y + ry, PT_DEUT))
				{
					parts[ID(r)].life = 10;
				}
				return 1;
			}
			if (TYP(r) == PT_GEL)
			{
				sim->RemoveParticle(i);
				if (!sim->ChangeParticleType(ID(r), x + rx, y + ry, PT_RSST))
				{
					// Gel keeps its water count in tmp, which must not carry over into PT_RSST.
					parts[ID(r)].tmp = 0;
				}
				return 1;
			}
		}
	}
	Particle &self = parts[i];
	// Pressure 6 is stored as 96; negative pressure counts as 0.
	self.ctype = std::max(FloatToInt(sim->pressure[y / CELL][x / CELL] * 16.0f), 0);
	int air = FloatToInt((sim->velocityX[y / CELL][x / CELL] + sim->velocityY[y / CELL][x / CELL]) * 16.0f);
	int own = FloatToInt((self.vx + self.vy) * 64.0f);
	// Components are summed before abs, so a velocity of (1, -1) counts as no motion. The
	// particle's own motion weighs four times as much as the air's.
	self.tmp = WrappingAdd(std::abs(air), std::abs(own));
	return 0;
}

// lo for a value that is not finite or below lo, hi above hi.
static float GlowClamp(float value, float lo, float hi)
{
	if (!std::isfinite(value) || value < lo)
	{
		return lo;
	}
	return value > hi ? hi : value;
}

static int Element_GLOW_Graphics(ElementGraphicsContext &gfctx, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	// Subtracting a negative half adds it: 315.15 K is 8 above the base and gives 20. Each fire
	// channel stays within 16 to 80.
	firer = 16 - int(GlowClamp(cpart->temp - 307.15f, 0.0f, 128.0f) * -0.5f);
	fireg = 16 - int(GlowClamp(float(cpart->ctype), 0.0f, 128.0f) * -0.5f);
	fireb = 16 - int(GlowClamp(float(cpart->tmp), 0.0f, 128.0f) * -0.5f);
	firea = 64;
	colr = int(GlowClamp(cpart->temp - 243.15f, 0.0f, 255.0f));
	colg = int(GlowClamp(float(cpart->ctype) + 64.0f, 0.0f, 255.0f));
	colb = int(GlowClamp(float(cpart->tmp) + 64.0f, 0.0f, 255.0f));
	// The threshold varies from 257 to 288, so sums in between flicker. At the default temperature
	// and at rest the sum is about 200 and stays dim; pressure 6 lifts it to about 296, which is
	// bright on every draw.
	if (gfctx.rng.Between(0, 31) + 257 < colr + colg + colb)
	{
		colr -= 54;
		colg -= 54;
		colb -= 54;
		pixel_mode &= ~PMODE_FLAT;
		pixel_mode |= FIRE_ADD | PMODE_ADD | PMODE_GLOW;
	}
	else
	{
		pixel_mode |= PMODE_BLUR;
	}
	return 0;
}
