#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/SecondHalfCallbacks.h"
#include "simulation/elements/SharedCallbacks.h"

ELEMENT_NUMBER(SHLD1, 119)

static int Element_SHLD1_Update(UPDATE_FUNC_ARGS);

void Element::Element_SHLD1()
{
	Identifier = "DEFAULT_PT_SHLD1";
	Name = "SHLD";
	Colour = 0xAAAAAA;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Shield. Grows around spark, broken by pressure.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC;

	HighPressure = 7.0f;
	HighPressureTransition = 0;

	Update = &Element_SHLD1_Update;
	QuietAmongOwnKind = &Element_SHLD1_Update;
}

void Element_SHLD1_GrowAroundSpark(Simulation *sim, int sparkX, int sparkY, int life)
{
	for (int nx = sparkX - 1; nx <= sparkX + 1; nx++)
	{
		for (int ny = sparkY - 1; ny <= sparkY + 1; ny++)
		{
			if (sim->pmap[ny][nx])
			{
				continue;
			}
			int j = sim->CreateParticle(-1, nx, ny, PT_SHLD1, -1);
			if (j >= 0)
			{
				sim->parts[j].life = life;
			}
		}
	}
}

// A spark beside a rested shield grows new shield around the spark and may raise this one
// to the second level; a third-level shield beside it may do the same. Among shield only
// it does nothing.
static int Element_SHLD1_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			if (!rx && !ry)
			{
				continue;
			}
			int r = pmap[y + ry][x + rx];
			if (TYP(r) == PT_SPRK && parts[i].life == 0)
			{
				if (sim->rng.Chance(11, 40) && RetypeKeeps(sim, i, x, y, PT_SHLD2))
				{
					parts[i].life = 7;
				}
				Element_SHLD1_GrowAroundSpark(sim, x + rx, y + ry, 0);
			}
			else if (TYP(r) == PT_SHLD3 && sim->rng.Chance(2, 5) && RetypeKeeps(sim, i, x, y, PT_SHLD2))
			{
				parts[i].life = 7;
			}
		}
	}
	return 0;
}
