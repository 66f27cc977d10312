/*
 * Registers the powered cloner and holds the steps it shares with other powered devices. Each
 * update settles the power first, then learns a type from the neighbours if ctype has no enabled
 * one, and clones only at full power. Life is the power state: 10 is on, 0 is off, and 1 to 9
 * count down to off. The type learnt is kept in ctype, with the kind of life or the molten
 * material in tmp, where the cloning step reads it.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/PoweredDevices.h"
#include <algorithm>

ELEMENT_NUMBER(PCLN, 74)

static int Element_PCLN_Update(UPDATE_FUNC_ARGS);
static int Element_PCLN_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_PCLN()
{
	Identifier = "DEFAULT_PT_PCLN";
	Name = "PCLN";
	Colour = 0x3B3B0A;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Powered clone. When activated, duplicates any particles it touches.";

	Properties = TYPE_SOLID | PROP_PHOTPASS | PROP_NOCTYPEDRAW;
	CarriesTypeIn = 0x4; // ctype: the cloned type

	Update = &Element_PCLN_Update;
	Graphics = &Element_PCLN_Graphics;
	OrderFreeGraphics = &Element_PCLN_Graphics;
	CtypeDraw = &Element_PCLN_CtypeDraw;
}

// Works out the power from sparks and from neighbours of the given type within two cells. Life
// changes during the scan, so later cells are judged against the new state.
void Element_PCLN_PoweredActivation(Simulation *sim, int i, int x, int y, int type)
{
	Particle *parts = sim->parts;
	Particle &self = parts[i];
	if (self.life > 0 && self.life != 10)
	{
		self.life--;
	}
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			int r = sim->pmap[y + ry][x + rx];
			if ((!rx && !ry) || !r)
			{
				continue;
			}
			const Particle &other = parts[ID(r)];
			if (TYP(r) == PT_SPRK && other.life > 0 && other.life < 4)
			{
				if (other.ctype == PT_PSCN)
				{
					self.life = 10;
				}
				else if (other.ctype == PT_NSCN)
				{
					self.life = 9;
				}
			}
			else if (TYP(r) == type)
			{
				// Switching off spreads from a neighbour that is counting down. Switching on
				// spreads only to one that is fully off, so a device still counting down is not
				// turned on again by its neighbours.
				if (self.life == 10 && other.life > 0 && other.life < 10)
				{
					self.life = 9;
				}
				else if (self.life == 0 && other.life == 10)
				{
					self.life = 10;
				}
			}
		}
	}
}

static bool IsEnabledType(int t)
{
	return t > 0 && t < PT_NUM && SimulationCatalog::Ref().elements[t].Enabled;
}

// Does not stop at the first match, so the last suitable cell in the scan decides the type.
void Element_PCLN_Learn(Simulation *sim, int i, int x, int y, bool photonsFirst)
{
	Particle &self = sim->parts[i];
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			int matter = sim->pmap[y + ry][x + rx];
			int energy = sim->photons[y + ry][x + rx];
			// One candidate is taken per cell; if its type is refused below, the other is not
			// tried.
			int r = photonsFirst ? (energy ? energy : matter) : (matter ? matter : energy);
			switch (TYP(r))
			{
			case 0:
			case PT_CLNE:
			case PT_SPRK:
			case PT_PSCN:
			case PT_NSCN:
			case PT_STKM:
			case PT_PCLN:
			case PT_BCLN:
			case PT_STKM2:
			case PT_PBCN:
				break;
			default:
				self.ctype = TYP(r);
				if (TYP(r) == PT_LIFE || TYP(r) == PT_LAVA)
				{
					self.tmp = sim->parts[ID(r)].ctype;
				}
			}
		}
	}
}

void Element_PCLN_Clone(Simulation *sim, int i, int x, int y)
{
	Particle *parts = sim->parts;
	const Particle &self = parts[i];
	if (self.ctype == PT_PHOT)
	{
		for (int rx = -1; rx <= 1; rx++)
		{
			for (int ry = -1; ry <= 1; ry++)
			{
				if (!rx && !ry)
				{
					continue;
				}
				int j = sim->CreateParticle(-1, x + rx, y + ry, PT_PHOT, -1);
				if (j >= 0)
				{
					// The velocity points away from the cloner, at 3 along an axis and about 4.24
					// on a diagonal.
					parts[j].vx = float(3 * rx);
					parts[j].vy = float(3 * ry);
					// A photon in a later slot would otherwise move in this same frame.
					if (j > i)
					{
						parts[j].flags |= FLAG_SKIPMOVE;
					}
				}
			}
		}
	}
	else if (self.ctype == PT_LIFE)
	{
		for (int rx = -1; rx <= 1; rx++)
		{
			for (int ry = -1; ry <= 1; ry++)
			{
				// The kind of life, held in tmp, is passed as the last argument.
				sim->CreateParticle(-1, x + rx, y + ry, PT_LIFE, self.tmp);
			}
		}
	}
	else if (self.ctype != PT_LIGH || sim->rng.Chance(1, 30))
	{
		int a = sim->rng.Between(-1, 1);
		int b = sim->rng.Between(-1, 1);
		int j = sim->CreateParticle(-1, x + b, y + a, self.ctype, -1);
		// The molten type is set only if that element really melts into lava, as PT_METL does.
		if (j >= 0 && self.ctype == PT_LAVA && self.tmp > 0 && self.tmp < PT_NUM &&
			SimulationCatalog::Ref().elements[self.tmp].HighTemperatureTransition == PT_LAVA)
		{
			parts[j].ctype = self.tmp;
		}
	}
}

static int Element_PCLN_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	Element_PCLN_PoweredActivation(sim, i, x, y, PT_PCLN);
	Particle &self = parts[i];
	// A valid type is never learnt over, so later contacts leave it alone. Learning needs no
	// power.
	if (!IsEnabledType(self.ctype))
	{
		Element_PCLN_Learn(sim, i, x, y, true);
	}
	if (!IsEnabledType(self.ctype) || self.life != 10)
	{
		return 0;
	}
	Element_PCLN_Clone(sim, i, x, y);
	return 0;
}

static int Element_PCLN_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &, int &, int &colr, int &colg, int &, int &, int &, int &, int &)
{
	// Adds 100 to red and green when on, and 10 less for each step of the countdown.
	int glow = 10 * std::min(cpart->life, 10);
	colr += glow;
	colg += glow;
	return 0;
}

bool Element_PCLN_CtypeDraw(Simulation *sim, int i, int t, int v)
{
	// These three are also among the types that learning refuses.
	if (t == PT_PSCN || t == PT_NSCN || t == PT_SPRK)
	{
		return false;
	}
	return Element::CtypeDrawVInTmp(sim, i, t, v);
}
