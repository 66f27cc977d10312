/*
 * Registers a liquid whose states run backwards, to gas below 100 K and to solid above 400 K, and
 * defines the update and graphics callbacks that the gas and solid forms reuse. The two work
 * independently: painting reads dcolour, while drawing reads ctype and the velocity. A change to
 * either callback reaches all three forms.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/elements/BIZR.h"
#include <bit>
#include <cmath>
#include <cstdint>

ELEMENT_NUMBER(BIZR, 103)

void Element::Element_BIZR()
{
	Identifier = "DEFAULT_PT_BIZR";
	Name = "BIZR";
	Colour = 0x00FF77;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;

	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Gravity = 0.1f;
	Falldown = 2;
	Hardness = 20;
	Weight = 30;
	HeatConduct = 29;
	Description = "Bizarre... contradicts the normal state changes. Paints other elements with its deco color.";

	Properties = TYPE_LIQUID;
	LowTemperature = 100.0f;
	LowTemperatureTransition = PT_BIZRG;
	HighTemperature = 400.0f;
	HighTemperatureTransition = PT_BIZRS;

	Update = &Element_BIZR_Update;
	Graphics = &Element_BIZR_Graphics;
	OrderFreeGraphics = &Element_BIZR_Graphics;

	DefaultProperties.ctype = 0x47FFFF; // wavelength mask of its colour
}

// Paints the decoration colour onto everything around but the bizarre family itself.
int Element_BIZR_Update(Simulation *, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const Particle &self = parts[i];
	// Without this test an undecorated particle would fade its neighbours' colours towards zero.
	if (!self.dcolour)
	{
		return 0;
	}
	for (int dx = -2; dx <= 2; dx++)
	{
		for (int dy = -2; dy <= 2; dy++)
		{
			int r = pmap[y + dy][x + dx];
			int rt = TYP(r);
			if ((!dx && !dy) || !r || rt == PT_BIZR || rt == PT_BIZRG || rt == PT_BIZRS)
			{
				continue;
			}
			std::uint32_t &colour = parts[ID(r)].dcolour;
			std::uint32_t mixed = 0;
			for (int shift = 0; shift < 32; shift += 8)
			{
				float own = float((self.dcolour >> shift) & 0xFF);
				float theirs = float((colour >> shift) & 0xFF);
				// The weights add up to 1, so each of the four bytes stays within 0 to 255. The
				// cast drops the fraction: an own byte of 200 painted over 0 gives 10, then 19.
				mixed |= (std::uint32_t(own * 0.050000012f + theirs * 0.95f) & 0xFF) << shift;
			}
			colour = mixed;
		}
	}
	return 0;
}

// The colour of the 30-bit wavelength mask in ctype, like that of photons.
int Element_BIZR_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	std::uint32_t mask = std::uint32_t(cpart->ctype);
	if (mask & 0x3FFFFFFFU)
	{
		// The three 12-bit windows overlap by three bits. The default 0x47FFFF has 2, 10 and 12
		// bits set in them, so the scale is 624 / 25 = 24 and the colour comes to 48, 240, 288.
		colr = std::popcount((mask >> 18) & 0xFFFU);
		colg = std::popcount((mask >> 9) & 0xFFFU);
		colb = std::popcount(mask & 0xFFFU);
		int scale = 624 / (colr + colg + colb + 1);
		colr *= scale;
		colg *= scale;
		colb *= scale;
	}
	float speed = std::fabs(cpart->vx) + std::fabs(cpart->vy);
	if (speed > 0.0f)
	{
		// At a speed of 5 the glow equals the colour itself.
		float glow = 0.2f * speed;
		firea = 255;
		firer = FloatToInt(float(colr) * glow);
		fireg = FloatToInt(float(colg) * glow);
		fireb = FloatToInt(float(colb) * glow);
		pixel_mode |= PMODE_BLUR | FIRE_ADD;
	}
	else
	{
		pixel_mode |= PMODE_BLUR;
	}
	return 0;
}
