#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/Simulation.h"
#include "simulation/elements/Shields.h"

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

namespace
{
	// Every empty cell of the 3x3 block around the spark at (sparkX, sparkY) receives
	// SHLD1 with the given life.
	void GrowAroundSpark(Simulation *sim, int sparkX, int sparkY, int life)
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
}

int Element_SHLD1_Step(Simulation *sim, int i, int x, int y, const ShieldRules &rules)
{
	Particle *parts = sim->parts;
	// Each new level starts a short rest.
	auto raise = [&](int j, int jx, int jy, int level) {
		if (RetypeKeeps(sim, j, jx, jy, level))
		{
			parts[j].life = 7;
		}
	};
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			if (!rx && !ry)
			{
				continue;
			}
			int r = sim->pmap[y + ry][x + rx];
			int type = TYP(r);
			if (!r)
			{
				if (rules.seedOdds == 1)
				{
					if (parts[i].life > 0)
					{
						sim->CreateParticle(-1, x + rx, y + ry, PT_SHLD1, -1);
					}
				}
				else if (rules.seedOdds > 1 && sim->rng.Chance(1, rules.seedOdds))
				{
					int j = sim->CreateParticle(-1, x + rx, y + ry, PT_SHLD1, -1);
					if (j >= 0)
					{
						parts[j].life = 7;
						RetypeKeeps(sim, i, x, y, PT_SHLD2);
					}
				}
			}
			else if (type == PT_SPRK)
			{
				if (parts[i].life != 0)
				{
					continue;
				}
				if (rules.sparkRaise && sim->rng.Chance(rules.sparkNumerator, rules.sparkDenominator))
				{
					raise(i, x, y, rules.sparkRaise);
				}
				GrowAroundSpark(sim, x + rx, y + ry, rules.grownLife);
			}
			else if (type == rules.raisedBy)
			{
				if (sim->rng.Chance(2, 5))
				{
					raise(i, x, y, rules.raisedTo);
				}
			}
			else if (type == rules.lifts && parts[i].life > 3)
			{
				raise(ID(r), x + rx, y + ry, rules.liftedTo);
			}
		}
	}
	return 0;
}

// A spark beside a rested shield grows new shield around the spark and may raise this one
// to the second level; a third-level shield beside it may do the same. Among shield only
// it does nothing.
static int Element_SHLD1_Update(Simulation *sim, int i, int x, int y, int, int, Particle *, int (*)[XRES])
{
	static constexpr ShieldRules rules{ 0, 11, 40, PT_SHLD2, 0, PT_SHLD3, PT_SHLD2, 0, 0 };
	return Element_SHLD1_Step(sim, i, x, y, rules);
}
