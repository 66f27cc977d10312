/*
 * Keeps a switch's whole state in life. Each update moves life one step towards rest, then lets
 * neighbours within two cells spread their state or pass on a spark, and last looks for crossing
 * beams. While sparked, the particle is a SPRK with PT_SWCH in ctype. InsulatedBetween can block
 * neighbours, but not beams.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/Electricity.h"

ELEMENT_NUMBER(SWCH, 56)

static int Element_SWCH_Update(UPDATE_FUNC_ARGS);
static int Element_SWCH_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_SWCH()
{
	Identifier = "DEFAULT_PT_SWCH";
	Name = "SWCH";
	Colour = 0x103B11;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Switch. Only conducts when switched on. (PSCN switches on, NSCN switches off)";

	Properties = TYPE_SOLID;

	Update = &Element_SWCH_Update;
	Graphics = &Element_SWCH_Graphics;
	OrderFreeGraphics = &Element_SWCH_Graphics;
}

// life 10 on, 0 off, 11 to 14 turning on, 1 to 9 turning off.
static int Element_SWCH_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	// Properties lacks PROP_LIFE_DEC, so the countdown is done here, where it can stop at 10: 14
	// reaches on in four updates, 9 reaches off in nine.
	if (self.life > 0 && self.life != 10)
	{
		self.life--;
	}
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			int r = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !r || InsulatedBetween(sim, i, ID(r)))
			{
				continue;
			}
			const Particle &other = parts[ID(r)];
			switch (TYP(r))
			{
			case PT_SWCH:
				// Off wins over on: even a switch still at 11 to 14 drops to 9 beside one turning
				// off.
				if (self.life >= 10 && other.life > 0 && other.life < 10)
				{
					self.life = 9;
				}
				else if (self.life == 0 && other.life >= 10)
				{
					self.life = other.life;
				}
				break;
			case PT_SPRK:
				if (self.life == 10 && other.life > 0 && other.ctype != PT_PSCN && other.ctype != PT_NSCN)
				{
					if (sim->ChangeParticleType(i, x, y, PT_SPRK))
					{
						return 1;
					}
					self.ctype = PT_SWCH;
					self.life = 4;
				}
				break;
			}
		}
	}
	// A pair of crossing BRAY beams (one from above or below, one from the side) toggles it.
	auto isBeam = [&](int cx, int cy) {
		int r = pmap[cy][cx];
		return TYP(r) == PT_BRAY && parts[ID(r)].tmp == 2;
	};
	// Lives 6 to 9 and 11 to 14 ignore the beams, so a steady pair does not flip it every frame:
	// 10 becomes 9, counts down to 5, then jumps to 14.
	if (!pmap[y - 1][x - 1] && !pmap[y - 1][x + 1] && (isBeam(x, y - 1) || isBeam(x, y + 1)) &&
		(isBeam(x + 1, y) || isBeam(x - 1, y)))
	{
		if (self.life == 10)
		{
			self.life = 9;
		}
		else if (self.life <= 5)
		{
			self.life = 14;
		}
	}
	return 0;
}

static int Element_SWCH_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	if (cpart->life > 9)
	{
		colr = 17;
		colg = 217;
		colb = 24;
		pixel_mode |= PMODE_GLOW;
	}
	return 0;
}

bool InsulatedBetween(Simulation *sim, int i, int j)
{
	int midpoint = sim->MidpointType(i, j, PT_INSL);
	return midpoint == PT_INSL || midpoint == PT_RSSS;
}
