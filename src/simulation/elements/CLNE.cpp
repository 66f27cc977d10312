/*
 * Copies one kind of particle without end. While ctype names no enabled type, the update scans the
 * nine cells around and including its own and stores what it finds; after that, updates try to
 * create the stored type in a random one of those cells. ctype holds the type and tmp its detail
 * for LIFE and LAVA, so the two have to be set together.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"

ELEMENT_NUMBER(CLNE, 9)

static int Element_CLNE_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES]);

void Element::Element_CLNE()
{
	Identifier = "DEFAULT_PT_CLNE";
	Name = "CLNE";
	Colour = 0xFFD010;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Clone. Duplicates any particles it touches.";

	Properties = TYPE_SOLID | PROP_PHOTPASS | PROP_NOCTYPEDRAW;
	CarriesTypeIn = 0x4; // ctype: the cloned type
	Update = &Element_CLNE_Update;
	CtypeDraw = &Element::CtypeDrawVInTmp;
}

static bool IsValidType(int type)
{
	return type > 0 && type < PT_NUM;
}

static int Element_CLNE_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	int c = parts[i].ctype;
	if (IsValidType(c) && elements[c].Enabled)
	{
		if (c == PT_LIFE)
		{
			int oy = sim->rng.Between(-1, 1);
			int ox = sim->rng.Between(-1, 1);
			sim->CreateParticle(-1, x + ox, y + oy, PT_LIFE, parts[i].tmp);
			return 0;
		}
		// LIGH gets past this test in about one update out of 30.
		if (c == PT_LIGH && !sim->rng.Chance(1, 30))
		{
			return 0;
		}
		int oy = sim->rng.Between(-1, 1);
		int ox = sim->rng.Between(-1, 1);
		int np = sim->CreateParticle(-1, x + ox, y + oy, c, -1);
		int molten = parts[i].tmp;
		// New lava takes over the stored material only if that type itself melts into lava;
		// otherwise it stays as created.
		if (np >= 0 && c == PT_LAVA && IsValidType(molten) && elements[molten].HighTemperatureTransition == PT_LAVA)
		{
			parts[np].ctype = molten;
		}
		return 0;
	}
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			int r = sim->photons[y + ry][x + rx];
			if (!r)
			{
				r = pmap[y + ry][x + rx];
			}
			int rt = TYP(r);
			if (!r || rt == PT_CLNE || rt == PT_BCLN || rt == PT_PCLN || rt == PT_PBCN || rt == PT_STKM || rt == PT_STKM2)
			{
				continue;
			}
			// The scan does not stop at a find, so the last suitable cell wins, with the bottom
			// right one visited last.
			parts[i].ctype = rt;
			if (rt == PT_LIFE || rt == PT_LAVA)
			{
				parts[i].tmp = parts[ID(r)].ctype;
			}
		}
	}
	return 0;
}
