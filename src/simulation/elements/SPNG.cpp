/*
 * Simulates a solid that soaks up watery neighbours, evens out its water with other sponges and
 * gives it back as liquid or steam. An update runs in a fixed order: soak or drip, share with one
 * drier sponge, damp adjoining fire, then boil off. Each stage works on the life left by the one
 * before, and the drawing code darkens the colour by the same value.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include <algorithm>

ELEMENT_NUMBER(SPNG, 90)

static int Element_SPNG_Update(UPDATE_FUNC_ARGS);
static int Element_SPNG_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_SPNG()
{
	Identifier = "DEFAULT_PT_SPNG";
	Name = "SPNG";
	Colour = 0xFFBE30;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.0f;
	Loss = 0.0f;
	Flammable = 20;
	Weight = 100;
	HeatConduct = 251;
	Description = "Sponge, absorbs water. Is not a moving solid.";

	Properties = TYPE_SOLID;
	HighTemperature = 2730.0f;
	HighTemperatureTransition = PT_FIRE;

	Update = &Element_SPNG_Update;
	Graphics = &Element_SPNG_Graphics;
	OrderFreeGraphics = &Element_SPNG_Graphics;
}

// life is the water held, 0 to 50.
static int Element_SPNG_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	float pressure = sim->pressure[y / CELL][x / CELL];
	if (self.life < 50 && pressure >= -3.0f && pressure <= 3.0f && self.temp <= 374.0f)
	{
		// The chance to soak falls with the water held at the start of the update.
		int dryness = self.life * 200 + 500;
		// At life 0 dryness is 500 and plain water is taken for certain; at life 10 it is 2500, or
		// one chance in five.
		for (int dx = -1; dx <= 1; dx++)
		{
			for (int dy = -1; dy <= 1; dy++)
			{
				int r = pmap[y + dy][x + dx];
				// The cap is tested again for each neighbour because life grows inside this loop.
				if ((!dx && !dy) || !r || self.life >= 50)
				{
					continue;
				}
				int n = ID(r);
				switch (TYP(r))
				{
				case PT_WATR:
				case PT_DSTW:
				case PT_FRZW:
					if (sim->rng.Chance(500, dryness))
					{
						self.life++;
						sim->RemoveParticle(n);
					}
					break;
				case PT_SLTW:
					if (sim->rng.Chance(50, dryness))
					{
						self.life++;
						if (sim->rng.Chance(3, 4))
						{
							sim->RemoveParticle(n);
						}
						else
						{
							sim->ChangeParticleType(n, x + dx, y + dy, PT_SALT);
						}
					}
					break;
				case PT_CBNW:
					if (sim->rng.Chance(100, dryness))
					{
						self.life++;
						sim->ChangeParticleType(n, x + dx, y + dy, PT_CO2);
					}
					break;
				case PT_PSTE:
					if (sim->rng.Chance(20, dryness))
					{
						self.life++;
						sim->CreateParticle(n, x + dx, y + dy, PT_CLST, -1);
					}
					break;
				}
			}
		}
	}
	else
	{
		// Reached when the sponge is full, too hot or outside the pressure range; water is
		// deducted only for a drop that could be placed.
		for (int dx = -1; dx <= 1; dx++)
		{
			for (int dy = -1; dy <= 1; dy++)
			{
				if ((dx || dy) && !pmap[y + dy][x + dx] && self.life >= 1 &&
					sim->CreateParticle(-1, x + dx, y + dy, PT_WATR, -1) >= 0)
				{
					self.life--;
				}
			}
		}
	}

	// Up to nine random cells within two are tried, and the first drier sponge found ends the
	// search.
	for (int attempt = 0; attempt < 9; attempt++)
	{
		int dx = sim->rng.Between(-2, 2);
		int dy = sim->rng.Between(-2, 2);
		if (!dx && !dy)
		{
			continue;
		}
		int r = pmap[y + dy][x + dx];
		if (TYP(r) != PT_SPNG || parts[ID(r)].life >= self.life || self.life <= 0)
		{
			continue;
		}
		Particle &other = parts[ID(r)];
		int difference = self.life - other.life;
		// Half of 1 would round to 0, so a difference of 1 moves whole; 10 against 5 moves 2 and
		// leaves 8 and 7.
		int transfer = difference == 1 ? 1 : difference / 2;
		other.life += transfer;
		self.life -= transfer;
		break;
	}

	int fires = 0;
	if (self.life > 0)
	{
		for (int dx = -1; dx <= 1; dx++)
		{
			for (int dy = -1; dy <= 1; dy++)
			{
				int r = pmap[y + dy][x + dx];
				if ((!dx && !dy) || TYP(r) != PT_FIRE)
				{
					continue;
				}
				fires++;
				Particle &fire = parts[ID(r)];
				if (fire.life > 60)
				{
					fire.life -= fire.life / 60;
				}
				else if (fire.life > 2)
				{
					fire.life--;
				}
			}
		}
		// The loss is a third of the water however many fires there are: 30 falls to 20.
		if (fires && self.life > 3)
		{
			self.life -= self.life / 3;
		}
	}

	// One fire asks for 1 unit of steam, three for 1, eight for 4.
	int steam = fires <= 1 ? fires : fires / 2;
	if (!steam && self.temp < 374.0f)
	{
		return 0;
	}
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			if ((!dx && !dy) || pmap[y + dy][x + dx] || self.life < 1)
			{
				continue;
			}
			int j = sim->CreateParticle(-1, x + dx, y + dy, PT_WTRV, -1);
			if (j >= 0)
			{
				parts[j].temp = self.temp;
				steam--;
				self.life--;
				self.temp -= 20.0f;
			}
		}
	}
	// Steam that found no empty cell still costs its water, but life stops at 0.
	if (steam > 0)
	{
		self.life = std::max(self.life - steam, 0);
	}
	return 0;
}

static int Element_SPNG_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	// From 255, 190, 48 a life of 10 takes off 150 and gives 105, 50, 20, the last two held at
	// their floors.
	int wet = 15 * cpart->life;
	colr = std::max(colr - wet, 50);
	colg = std::max(colg - wet, 50);
	colb = std::max(colb - wet, 20);
	return 0;
}
