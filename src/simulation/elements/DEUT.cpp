/*
 * Runs a liquid that packs many particles into one when cold and releases them when warm. Each
 * update works out a limit for life, then either absorbs neighbours or buds off new particles, and
 * last shares its amount with others nearby. A particle counts as its life plus one, and
 * absorbing, budding and sharing all keep that total. The graphics function brightens with life.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include <algorithm>
#include <cmath>

ELEMENT_NUMBER(DEUT, 95)

static int Element_DEUT_Update(UPDATE_FUNC_ARGS);
static int Element_DEUT_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_DEUT()
{
	Identifier = "DEFAULT_PT_DEUT";
	Name = "DEUT";
	Colour = 0x00153F;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Gravity = 0.1f;
	Falldown = 2;
	Hardness = 20;
	Weight = 31;
	HeatConduct = 251;
	Description = "Deuterium oxide. Gets more concentrated when cold, explodes with neutrons or protons.";

	Properties = TYPE_LIQUID | PROP_NEUTPASS;

	Update = &Element_DEUT_Update;
	Graphics = &Element_DEUT_Graphics;
	OrderFreeGraphics = &Element_DEUT_Graphics;

	DefaultProperties.life = 10;
	DefaultProperties.temp = 293.15f;
}

namespace
{
	// Gives other half the difference of amounts (1 when it is 1) when it holds less.
	void EvenOut(Particle &self, Particle &other)
	{
		if (other.life >= self.life || self.life <= 0)
		{
			return;
		}
		int difference = self.life - other.life;
		// Half of 1 would round to 0 and the odd unit would never move; this way 5 and 4 become 4
		// and 5, while 10 and 3 become 7 and 6.
		int transfer = difference == 1 ? 1 : difference / 2;
		other.life += transfer;
		self.life -= transfer;
	}
}

// life is the amount of deuterium; the particle gathers up to a limit that falls with
// temperature and rises with the Newtonian field, and buds off above it.
static int Element_DEUT_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	// The result is at least 2, which keeps the division and the remainder below valid at any low
	// temperature.
	float t = std::max(self.temp + 1.0f, 1.0f) + 1.0f;
	int wholeT = FloatToInt(t, 1);
	int base = FloatToInt(10000.0f / t - 1.0f);
	// Makes up on average for the fraction lost in base: at 293.15 K, base is 32 and the chance is
	// 265 in 295, for a mean near 32.9.
	int bonus = sim->rng.Chance(10000 % wholeT, wholeT) ? 1 : 0;
	int bx = x / CELL;
	int by = y / CELL;
	float g = std::fabs(sim->gravityOutput.forceY[by][bx]) + std::fabs(sim->gravityOutput.forceX[by][bx]);
	// Without gravity the factor is 1; a field sum of 2 gives 3, and stronger fields bring it
	// towards 5.
	int factor = FloatToInt(5.0f - 8.0f / (g + 2.0f), 1);
	int limit = (base + bonus) * factor;

	if (self.life < limit)
	{
		for (int dx = -1; dx <= 1; dx++)
		{
			for (int dy = -1; dy <= 1; dy++)
			{
				int r = pmap[y + dy][x + dx];
				if ((!dx && !dy) || TYP(r) != PT_DEUT || self.life >= limit)
				{
					continue;
				}
				if (sim->rng.Chance(1, 3))
				{
					int other = parts[ID(r)].life;
					// Leaves room for the extra unit that stands for the absorbed particle: with a
					// limit of 32 and a life of 10, a neighbour holding 21 fits and one holding 22
					// does not.
					if (other <= limit - self.life - 1)
					{
						self.life = WrappingAdd(WrappingAdd(self.life, other), 1);
						sim->RemoveParticle(ID(r));
					}
				}
			}
		}
	}
	else
	{
		bool done = false;
		for (int dx = -1; dx <= 1 && !done; dx++)
		{
			for (int dy = -1; dy <= 1; dy++)
			{
				if (self.life <= limit)
				{
					// The break leaves only the inner loop; the flag ends the outer one.
					done = true;
					break;
				}
				if ((!dx && !dy) || pmap[y + dy][x + dx] || self.life < 1)
				{
					continue;
				}
				int j = sim->CreateParticle(-1, x + dx, y + dy, PT_DEUT, -1);
				if (j >= 0)
				{
					self.life--;
					parts[j].temp = self.temp;
					// The new particle itself is the unit taken from life, so it starts with
					// nothing stored.
					parts[j].life = 0;
				}
			}
		}
	}

	// Sharing ignores the limit; a neighbour filled beyond its own buds off the surplus in a later
	// update.
	for (int attempt = 0; attempt < 4; attempt++)
	{
		int dx = sim->rng.Between(-2, 2);
		int dy = sim->rng.Between(-2, 2);
		if (!dx && !dy)
		{
			continue;
		}
		int r = pmap[y + dy][x + dx];
		if (TYP(r) == PT_DEUT)
		{
			EvenOut(self, parts[ID(r)]);
		}
	}
	return 0;
}

static int Element_DEUT_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	int life = cpart->life;
	if (life < 240)
	{
		if (life > 0)
		{
			// Blue grows fastest: a life of 50 adds 50, 100 and 150.
			colr += life;
			colg += 2 * life;
			colb += 3 * life;
		}
		pixel_mode |= PMODE_BLUR;
	}
	else
	{
		firea = 60;
		firer = colr += 255;
		fireg = colg += 255;
		fireb = colb += 255;
		pixel_mode |= PMODE_GLOW | FIRE_ADD;
	}
	return 0;
}
