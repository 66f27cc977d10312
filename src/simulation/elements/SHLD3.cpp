#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/SecondHalfCallbacks.h"
#include "simulation/elements/SharedCallbacks.h"

ELEMENT_NUMBER(SHLD3, 121)

static int Element_SHLD3_Update(UPDATE_FUNC_ARGS);

void Element::Element_SHLD3()
{
	Identifier = "DEFAULT_PT_SHLD3";
	Name = "SHD3";
	Colour = 0x444444;
	MenuVisible = 0;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Shield lvl 3.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC;

	HighPressure = 25.0f;
	HighPressureTransition = 0;

	Update = &Element_SHLD3_Update;
	QuietAmongOwnKind = &Element_SHLD3_Update;
}

// Seeds shield into empty cells now and then, falling back to the second level when it
// does; raises first-level neighbours while its own life is high; a spark beside it at
// rest grows shield around the spark and may raise it to the fourth level.
static int Element_SHLD3_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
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
				if (sim->rng.Chance(1, 2500))
				{
					int j = sim->CreateParticle(-1, x + rx, y + ry, PT_SHLD1, -1);
					if (j >= 0)
					{
						parts[j].life = 7;
						RetypeKeeps(sim, i, x, y, PT_SHLD2);
					}
				}
			}
			else if (TYP(r) == PT_SHLD1 && parts[i].life > 3)
			{
				if (RetypeKeeps(sim, ID(r), x + rx, y + ry, PT_SHLD2))
				{
					parts[ID(r)].life = 7;
				}
			}
			else if (TYP(r) == PT_SPRK && parts[i].life == 0)
			{
				if (sim->rng.Chance(3, 500) && RetypeKeeps(sim, i, x, y, PT_SHLD4))
				{
					parts[i].life = 7;
				}
				Element_SHLD1_GrowAroundSpark(sim, x + rx, y + ry, 7);
			}
		}
	}
	return 0;
}
