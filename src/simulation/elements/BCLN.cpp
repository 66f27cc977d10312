/*
 * Registers a fixed solid that copies a learned element and, once pressure breaks it loose, drifts
 * with the air until its life runs out. Each update handles breaking and drifting first. Then it
 * either tries to create one copy of ctype in the surrounding 3x3 cells or, while ctype names no
 * enabled element, looks there for one to learn. Learning only writes ctype and tmp, so copies
 * start with the next update.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"

ELEMENT_NUMBER(BCLN, 93)

static int Element_BCLN_Update(UPDATE_FUNC_ARGS);

void Element::Element_BCLN()
{
	Identifier = "DEFAULT_PT_BCLN";
	Name = "BCLN";
	Colour = 0xFFD040;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.97f;
	Loss = 0.5f;
	Hardness = 12;
	Weight = 100;
	HeatConduct = 251;
	Description = "Breakable Clone.";

	Properties = TYPE_SOLID | PROP_PHOTPASS | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC | PROP_NOCTYPEDRAW;
	CarriesTypeIn = 0x4; // ctype: the cloned type

	Update = &Element_BCLN_Update;
	CtypeDraw = &Element::CtypeDrawVInTmp;
}

// ctype is the cloned element; life is 0 while fixed, then the frames left after the
// clone broke loose.
static int Element_BCLN_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	Particle &self = parts[i];
	int bx = x / CELL;
	int by = y / CELL;
	// Testing life first makes the countdown start once; otherwise lasting pressure would keep
	// resetting it.
	if (!self.life && sim->pressure[by][bx] > 4.0f)
	{
		self.life = sim->rng.Between(80, 119);
	}
	if (self.life)
	{
		self.vx += 0.1f * sim->velocityX[by][bx];
		self.vy += 0.1f * sim->velocityY[by][bx];
	}
	int c = self.ctype;
	if (c > 0 && c < PT_NUM && elements[c].Enabled)
	{
		if (c == PT_LIFE)
		{
			int dy = sim->rng.Between(-1, 1);
			int dx = sim->rng.Between(-1, 1);
			sim->CreateParticle(-1, x + dx, y + dy, PT_LIFE, self.tmp);
			return 0;
		}
		if (c == PT_LIGH && !sim->rng.Chance(1, 30))
		{
			return 0;
		}
		int dy = sim->rng.Between(-1, 1);
		int dx = sim->rng.Between(-1, 1);
		int j = sim->CreateParticle(-1, x + dx, y + dy, c, -1);
		int molten = self.tmp;
		// tmp is used only if it names an element that melts to lava, so a stray value leaves the
		// new lava as it was created.
		if (j >= 0 && c == PT_LAVA && molten > 0 && molten < PT_NUM && elements[molten].HighTemperatureTransition == PT_LAVA)
		{
			parts[j].ctype = molten;
		}
		return 0;
	}
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			int r = sim->photons[y + dy][x + dx];
			if (!r)
			{
				r = pmap[y + dy][x + dx];
			}
			int t = TYP(r);
			if (!r || t == PT_CLNE || t == PT_BCLN || t == PT_PCLN || t == PT_PBCN || t == PT_STKM || t == PT_STKM2)
			{
				continue;
			}
			// The scan goes on after a match, so among several candidates the last one visited
			// wins: the right column beats the left.
			self.ctype = t;
			if (t == PT_LIFE || t == PT_LAVA)
			{
				self.tmp = parts[ID(r)].ctype;
			}
		}
	}
	return 0;
}
