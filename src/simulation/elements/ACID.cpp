/*
 * Eats neighbours within two cells, spending one point of life on each and heating up as it does.
 * The update first visits the neighbours, where some elements ignite it or turn it into another
 * element, then evens out life with acid nearby. Life above 50 is its remaining strength, which
 * the graphics callback shows as brightness.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <algorithm>

ELEMENT_NUMBER(ACID, 21)

static int Element_ACID_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES]);
static int Element_ACID_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &);

void Element::Element_ACID()
{
	Identifier = "DEFAULT_PT_ACID";
	Name = "ACID";
	Colour = 0xED55FF;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;

	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Gravity = 0.1f;
	Falldown = 2;
	Flammable = 40;
	Hardness = 0;
	PhotonReflectWavelengths = 0x1FE001FE;
	Weight = 10;
	HeatConduct = 34;
	Description = "Dissolves almost everything.";

	Properties = TYPE_LIQUID | PROP_DEADLY;

	Update = &Element_ACID_Update;
	Graphics = &Element_ACID_Graphics;
	OrderFreeGraphics = &Element_ACID_Graphics;

	// Dissolving needs more than 50, so a fresh particle can dissolve 25 neighbours unless it
	// trades life with other acid.
	DefaultProperties.life = 75;
}

static bool AcidIgnites(int t)
{
	return t == PT_GUNP || t == PT_NITR || t == PT_PLEX || t == PT_RBDM || t == PT_LRBD;
}

static int Element_ACID_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	// Returning true ends the visit and makes the update return 1, so it is used where particle i
	// no longer exists.
	auto visit = [&](int dx, int dy, int r) {
		int rt = TYP(r);
		if (rt == PT_ACID || rt == PT_CAUS)
		{
			return false;
		}
		Particle &n = parts[ID(r)];
		if (AcidIgnites(rt))
		{
			if (!RetypeKeeps(sim, i, x, y, PT_FIRE))
			{
				return true;
			}
			parts[i].life = 4;
			if (RetypeKeeps(sim, ID(r), x + dx, y + dy, PT_FIRE))
			{
				n.life = 4;
			}
			return false;
		}
		if (rt == PT_WTRV)
		{
			if (sim->rng.Chance(1, 250))
			{
				if (!RetypeKeeps(sim, i, x, y, PT_CAUS))
				{
					return true;
				}
				parts[i].life = sim->rng.Between(25, 74);
				sim->RemoveParticle(ID(r));
			}
			return false;
		}
		bool untouched = rt == PT_CLNE || rt == PT_PCLN || ((rt == PT_RIME || rt == PT_FOG) && n.tmp > 5);
		if (!untouched && parts[i].life > 50)
		{
			int h = elements[rt].Hardness;
			if (h >= 0 && sim->rng.Chance(h, 1000))
			{
				// A pane exactly between the acid and its target shields the target.
				if (sim->MidpointType(i, ID(r), PT_GLAS) != PT_GLAS)
				{
					// The softer the target, the more heat: hardness 20 is dissolved with a chance
					// of 20 in 1000 and adds 280 degrees, while 60 and above add none.
					parts[i].temp = ClampTemperature(parts[i].temp + float(std::max((60 - h) * 7, 0)));
					parts[i].life--;
					if (rt == PT_LITH)
					{
						sim->ChangeParticleType(ID(r), x + dx, y + dy, PT_H2);
					}
					else
					{
						sim->RemoveParticle(ID(r));
					}
				}
				return false;
			}
		}
		// Spent acid disappears on contact with a neighbour that reaches this point, even one that
		// it could not have dissolved.
		if (parts[i].life <= 50)
		{
			sim->RemoveParticle(i);
			return true;
		}
		return false;
	};
	if (VisitNeighbours(pmap, x, y, 2, visit))
	{
		return 1;
	}
	for (int k = 0; k < 2; k++)
	{
		int ox = sim->rng.Between(-2, 2);
		int oy = sim->rng.Between(-2, 2);
		if (!ox && !oy)
		{
			continue;
		}
		int r = pmap[y + oy][x + ox];
		if (TYP(r) != PT_ACID)
		{
			continue;
		}
		Particle &other = parts[ID(r)];
		if (other.life < parts[i].life && parts[i].life > 0)
		{
			int d = parts[i].life - other.life;
			// Half the difference moves, so 75 and 70 become 73 and 72. A difference of 1 would
			// halve to 0, so the whole point moves and the two values swap. The sum stays the
			// same.
			int moved = d == 1 ? 1 : d / 2;
			parts[i].life -= moved;
			other.life += moved;
		}
	}
	return 0;
}

static int Element_ACID_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	// Runs from 0 at life 49 or less to 78 at 75 or more, which adds 312 to red, 78 to green and
	// 156 to blue.
	int s = (std::clamp(cpart->life, 49, 75) - 49) * 3;
	if (!s)
	{
		s = 1;
	}
	colr += 4 * s;
	colg += s;
	colb += 2 * s;
	pixel_mode |= PMODE_BLUR;
	return 0;
}
