#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/Electricity.h"
#include "simulation/elements/PoweredDevices.h"
#include <cmath>

ELEMENT_NUMBER(DLAY, 79)

static int Element_DLAY_Update(UPDATE_FUNC_ARGS);
static int Element_DLAY_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_DLAY()
{
	Identifier = "DEFAULT_PT_DLAY";
	Name = "DLAY";
	Colour = 0x753590;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Conducts with temperature-dependent delay. (use HEAT/COOL).";

	Properties = TYPE_SOLID;

	Update = &Element_DLAY_Update;
	Graphics = &Element_DLAY_Graphics;
	OrderFreeGraphics = &Element_DLAY_Graphics;

	DefaultProperties.temp = 277.15f;
}

void SpreadDelay(Simulation *sim, int i, int j, int Particle::*field)
{
	int &own = sim->parts[i].*field;
	int &other = sim->parts[j].*field;
	// A neighbour in a later slot has not been updated yet this frame.
	int later = j > i ? 1 : 0;
	if (own == 0 && other != 0)
	{
		own = other - later;
	}
	else if (own != 0 && other == 0)
	{
		other = own + later;
	}
}

// life: frames until the delayed spark; a PSCN spark sets it from the temperature (one
// frame per kelvin above 272.65 K), and its last frame sparks adjacent NSCN.
static int Element_DLAY_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	int oldLife = self.life;
	if (self.life > 0)
	{
		self.life--;
	}
	if (self.temp <= 274.15f)
	{
		self.temp = 274.15f;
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
			case PT_SPRK:
				if (self.life == 0 && other.life > 0 && other.life < 4 && other.ctype == PT_PSCN)
				{
					self.life = int(self.temp - 272.65f);
				}
				break;
			case PT_DLAY:
				SpreadDelay(sim, i, ID(r), &Particle::life);
				break;
			case PT_NSCN:
				if (oldLife == 1)
				{
					sim->CreateParticle(-1, x + rx, y + ry, PT_SPRK, -1);
				}
				break;
			}
		}
	}
	return 0;
}

static int Element_DLAY_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	// At 273.15 K or a huge delay the quotient has no int value: no brightening then.
	double shade = double(cpart->life) / (double(cpart->temp) - 273.15) * 100.0;
	int v = std::isfinite(shade) && std::fabs(shade) < 2e9 ? int(shade) : 0;
	colr += v;
	colg += v;
	colb += v;
	return 0;
}
