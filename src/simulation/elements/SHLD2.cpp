#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/SecondHalfCallbacks.h"
#include "simulation/elements/SharedCallbacks.h"

ELEMENT_NUMBER(SHLD2, 120)

static int Element_SHLD2_Update(UPDATE_FUNC_ARGS);

void Element::Element_SHLD2()
{
	Identifier = "DEFAULT_PT_SHLD2";
	Name = "SHD2";
	Colour = 0x777777;
	MenuVisible = 0;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Shield lvl 2.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC;

	HighPressure = 15.0f;
	HighPressureTransition = 0;

	Update = &Element_SHLD2_Update;
	QuietAmongOwnKind = &Element_SHLD2_Update;
}

// While its life lasts the shield fills the empty cells around it; a spark beside it at
// rest grows shield around the spark and may raise it to the third level, as a fourth
// level beside it may.
static int Element_SHLD2_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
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
			if (!r)
			{
				if (parts[i].life > 0)
				{
					sim->CreateParticle(-1, x + rx, y + ry, PT_SHLD1, -1);
				}
			}
			else if (TYP(r) == PT_SPRK && parts[i].life == 0)
			{
				if (sim->rng.Chance(1, 8) && RetypeKeeps(sim, i, x, y, PT_SHLD3))
				{
					parts[i].life = 7;
				}
				Element_SHLD1_GrowAroundSpark(sim, x + rx, y + ry, 7);
			}
			else if (TYP(r) == PT_SHLD4 && sim->rng.Chance(2, 5) && RetypeKeeps(sim, i, x, y, PT_SHLD3))
			{
				parts[i].life = 7;
			}
		}
	}
	return 0;
}
