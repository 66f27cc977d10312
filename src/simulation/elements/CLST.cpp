#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/LookColours.h"
#include <cstdint>

ELEMENT_NUMBER(CLST, 155)

static int Element_CLST_Update(UPDATE_FUNC_ARGS);
static int Element_CLST_Graphics(GRAPHICS_FUNC_ARGS);
static void Element_CLST_Create(Simulation *sim, int i, int x, int y, int t, int v);

void Element::Element_CLST()
{
	Identifier = "DEFAULT_PT_CLST";
	Name = "CLST";
	Colour = 0xE4A4A4;
	MenuVisible = 1;
	MenuSection = SC_POWDERS;
	Enabled = 1;

	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.94f;
	Loss = 0.95f;
	Gravity = 0.2f;
	Falldown = 1;
	Meltable = 2;
	Hardness = 2;
	Weight = 55;
	HeatConduct = 70;
	Description = "Clay dust. Produces paste when mixed with water.";

	Properties = TYPE_PART;

	HighTemperature = 1256.0f;
	HighTemperatureTransition = PT_LAVA;

	Update = &Element_CLST_Update;
	Graphics = &Element_CLST_Graphics;
	OrderFreeGraphics = &Element_CLST_Graphics;
	Create = &Element_CLST_Create;
}

static void Element_CLST_Create(Simulation *sim, int i, int, int, int, int)
{
	sim->parts[i].tmp = sim->rng.Between(0, 6);
}

// The pull of clay towards clay: strongest when cold.
static float ClumpingFactor(float temp)
{
	if (temp < 195.0f)
	{
		return 0.05f;
	}
	if (temp < 295.0f)
	{
		return 0.015f;
	}
	if (temp < 350.0f)
	{
		return 0.01f;
	}
	return 0.005f;
}

// Clay turns into paste with water now and then, and with nitroglycerin both become TNT;
// it drifts towards other clay within two cells. The scan goes on after a change.
static int Element_CLST_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			int r = pmap[y + ry][x + rx];
			if (!r || (!rx && !ry))
			{
				continue;
			}
			switch (TYP(r))
			{
			case PT_WATR:
				if (sim->rng.Chance(1, 1500))
				{
					sim->CreateParticle(i, x, y, PT_PSTE, -1);
					sim->RemoveParticle(ID(r));
				}
				break;
			case PT_NITR:
				sim->CreateParticle(i, x, y, PT_BANG, -1);
				sim->CreateParticle(ID(r), x + rx, y + ry, PT_BANG, -1);
				break;
			case PT_CLST:
			{
				float f = ClumpingFactor(parts[i].temp);
				parts[i].vx += float(rx) * f;
				parts[i].vy += float(ry) * f;
				break;
			}
			}
		}
	}
	return 0;
}

// Grains of clay differ a little in shade, by tmp.
static int Element_CLST_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	ShadeByVariation(cpart->tmp, colr, colg, colb);
	return 0;
}
