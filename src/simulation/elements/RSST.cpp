/*
 * Defines liquid resist and the cloner lookup it shares with RSSS. An update first scans the
 * neighbours for GUNP or BCOL, and the first one found transforms the resist and ends the update.
 * Only without such a reaction does the resist copy what nearby cloners hold.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/MaterialFamilyCallbacks.h"

ELEMENT_NUMBER(RSST, 192)

static int Element_RSST_Update(UPDATE_FUNC_ARGS);

void Element::Element_RSST()
{
	Identifier = "DEFAULT_PT_RSST";
	Name = "RSST";
	Colour = 0xF95B49;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;

	Advection = 0.3f;
	AirDrag = 0.02f;
	AirLoss = 0.98f;
	Loss = 0.8f;
	Gravity = 0.15f;
	Falldown = 2;
	Hardness = 50;
	Weight = 33;
	HeatConduct = 55;
	Description = "Resist. Solidifies on contact with photons, is destroyed by electrons and spark.";

	Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_PHOTPASS | PROP_NEUTPASS | PROP_LIFE_DEC;
	CarriesTypeIn = 0x204;

	Update = &Element_RSST_Update;
	QuietAmongOwnKind = &Element_RSST_Update;

	DefaultProperties.temp = 315.15f;
}

// Liquid resist lights with gunpowder into fireworks, turns into fuse with broken coal and
// learns what the cloners around it clone.
static int Element_RSST_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			int r = pmap[y + ry][x + rx];
			switch (TYP(r))
			{
			case PT_GUNP:
				// Passing i instead of -1 remakes this particle in place; returning at once keeps
				// one update from using up a second neighbour.
				sim->CreateParticle(i, x, y, PT_FIRW, -1);
				sim->RemoveParticle(ID(r));
				return 1;
			case PT_BCOL:
				if (sim->CreateParticle(i, x, y, PT_FSEP, -1) >= 0)
				{
					// FSEP burns once life is below 40, so 50 leaves it unlit.
					parts[i].life = 50;
				}
				sim->RemoveParticle(ID(r));
				return 1;
			}
		}
	}
	Element_RSST_CopyCloners(sim, i, x, y, PT_RSST);
	return 0;
}

// Cloners set to own are skipped. Where several neighbours write the same field, the last one
// scanned wins.
void Element_RSST_CopyCloners(Simulation *sim, int i, int x, int y, int own)
{
	Particle *parts = sim->parts;
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			int r = sim->pmap[y + ry][x + rx];
			int type = TYP(r);
			int cloned = parts[ID(r)].ctype;
			if (!r || cloned == own)
			{
				continue;
			}
			if (type == PT_CLNE || type == PT_PCLN)
			{
				parts[i].ctype = cloned;
			}
			else if (type == PT_BCLN || type == PT_PBCN)
			{
				// These two cloner types fill tmp instead of ctype, so one particle can hold a
				// setting from each group.
				parts[i].tmp = cloned;
			}
		}
	}
}
