/*
 * Sets up a light powder that is tinted by its own motion. The update gives a fast grain a life of
 * 48 now and then, PROP_LIFE_DEC runs that down, and the graphics function reads it as a glow. The
 * colour itself is worked out afresh from velocity and the simulation's frame count, so a grain at
 * rest stays dark grey.
 */
#include "simulation/ElementCommon.h"
#include "graphics/renderer/ElementGraphicsContext.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include <algorithm>
#include <cstdlib>

ELEMENT_NUMBER(GRAV, 102)

static int Element_GRAV_Update(UPDATE_FUNC_ARGS);
static int Element_GRAV_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_GRAV()
{
	Identifier = "DEFAULT_PT_GRAV";
	Name = "GRAV";
	Colour = 0x202020;
	MenuVisible = 1;
	MenuSection = SC_POWDERS;
	Enabled = 1;

	Advection = 0.7f;
	AirDrag = 0.0f;
	Falldown = 1;
	Flammable = 10;
	Weight = 85;
	HeatConduct = 70;
	Description = "Very light dust. Changes colour based on velocity.";

	Properties = TYPE_PART | PROP_LIFE_DEC;

	Update = &Element_GRAV_Update;
	Graphics = &Element_GRAV_Graphics;
	OrderFreeGraphics = &Element_GRAV_Graphics;
}

// life is a fading glow, set now and then while the dust moves fast.
static int Element_GRAV_Update(Simulation *sim, int i, int, int, int, int, Particle *parts, int (*)[XRES])
{
	Particle &self = parts[i];
	// The speed test is on the square, so 0.1 means a speed of about 0.32. The mask leaves zero
	// for one draw in 512, and because the speed comes first, slow grains use up no random
	// numbers.
	if (self.vx * self.vx + self.vy * self.vy >= 0.1f && !(sim->rng() & 0x1FF) && !self.life)
	{
		self.life = 48;
	}
	return 0;
}

// The colour follows the velocity, weighted by triangle waves of the frame count.
static int Element_GRAV_Graphics(ElementGraphicsContext &gfctx, const Particle *cpart, int, int, int &pixel_mode, int &cola, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	int c = gfctx.sim->activeFrameCount;
	// A triangle wave from period / 2 down to 0 and back: with period 120, phase 0 gives 60, phase
	// 60 gives 0 and phase 90 gives 30.
	auto wave = [](int phase, int period) {
		return std::abs(phase % period - period / 2);
	};
	int red = wave(c, 120);
	int green = wave(c + 60, 120);
	int blue = wave(c + 120, 120);
	int red2 = wave(c, 60);
	int green2 = wave(c + 30, 60);
	int blue2 = wave(c + 60, 60);
	auto term = [](int weight, float velocity) {
		return FloatToInt(float(weight) * velocity);
	};
	colr = 20;
	colg = 20;
	colb = 20;
	float vx = cpart->vx;
	float vy = cpart->vy;
	if (vx > 0.0f)
	{
		colr += term(red, vx);
		colg += term(green, vx);
		colb += term(blue, vx);
	}
	if (vy > 0.0f)
	{
		colr += term(green, vy);
		colg += term(blue, vy);
		colb += term(red, vy);
	}
	if (vx < 0.0f)
	{
		// The velocity is negative here, so subtracting the term brightens: weight 60 at vx -2
		// gives -120, which adds 120 to the red.
		colr -= term(blue, vx);
		colg -= term(red, vx);
		colb -= term(green, vx);
	}
	if (vy < 0.0f)
	{
		colr -= term(red2, vy);
		colg -= term(green2, vy);
		colb -= term(blue2, vy);
	}
	if (cpart->life)
	{
		pixel_mode = PMODE_GLOW | PMODE_FLARE | PMODE_ADD | FIRE_ADD;
		firer = std::min(colr * 3, 255);
		fireg = std::min(colg * 3, 255);
		fireb = std::min(colb * 3, 255);
		// Life 48 gives 252 and life 1 gives 64, so the alpha stays below 255 while the glow
		// fades.
		firea = cola = 4 * cpart->life + 60;
	}
	else
	{
		pixel_mode = PMODE_ADD;
	}
	return 0;
}
