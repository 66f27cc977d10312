/*
 * A bolt that strikes what lies within two cells and then vanishes. One visitor sparks resting
 * conductors, ignores a few types and raises the air pressure for the rest. Removal waits in spent
 * until the visit is over, so one bolt can strike several neighbours, and a bolt that met nothing
 * to strike stays.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"

ELEMENT_NUMBER(THDR, 48)

static int Element_THDR_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES]);
static int Element_THDR_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &, int &, int &, int &, int &firea, int &firer, int &fireg, int &fireb);

void Element::Element_THDR()
{
	Identifier = "DEFAULT_PT_THDR";
	Name = "THDR";
	Colour = 0xFFFFA0;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	AirDrag = 0.0f;
	Loss = 0.3f;
	Collision = -0.99f;
	Gravity = 0.6f;
	Diffusion = 0.62f;
	Hardness = 0;
	Weight = 1;
	HeatConduct = 1;
	Description = "Lightning! Very hot, inflicts damage upon most materials, and transfers current to metals.";

	Properties = TYPE_PART;

	Update = &Element_THDR_Update;
	Graphics = &Element_THDR_Graphics;
	OrderFreeGraphics = &Element_THDR_Graphics;

	DefaultProperties.temp = 9273.15f;
}

static int Element_THDR_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	bool spent = false;
	auto visit = [&](int dx, int dy, int r) {
		int rt = TYP(r);
		Particle &neighbour = parts[ID(r)];
		if ((elements[rt].Properties & PROP_CONDUCTS) && !neighbour.life && rt != PT_WATR && rt != PT_SLTW &&
			neighbour.ctype != PT_SPRK)
		{
			// ctype takes the old type for the spark to carry; life is written only if the change
			// kept the particle, since a removed one leaves a freed slot.
			neighbour.ctype = rt;
			if (RetypeKeeps(sim, ID(r), x + dx, y + dy, PT_SPRK))
			{
				neighbour.life = 4;
			}
			spent = true;
		}
		else if (rt == PT_CLNE || rt == PT_SPRK || rt == PT_THDR || rt == PT_DMND || rt == PT_FIRE)
		{
			return false;
		}
		else
		{
			// Each such neighbour adds its own 100 to the bolt's air cell, so three of them add
			// 300. WATR and SLTW land here too, although they may conduct.
			sim->pressure[y / CELL][x / CELL] += 100.0f;
			if (sim->legacyEnable && sim->rng.Chance(1, 200))
			{
				parts[i].life = sim->rng.Between(120, 169);
				if (!RetypeKeeps(sim, i, x, y, PT_FIRE))
				{
					// The bolt itself is gone, so the visit ends here and the update returns
					// before it could remove i again.
					return true;
				}
			}
			else
			{
				spent = true;
			}
		}
		return false;
	};
	if (VisitNeighbours(pmap, x, y, 2, visit))
	{
		return 1;
	}
	if (spent)
	{
		sim->RemoveParticle(i);
		return 1;
	}
	return 0;
}

static int Element_THDR_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &, int &, int &, int &, int &firea, int &firer, int &fireg, int &fireb)
{
	firea = 160;
	firer = 144;
	fireg = 192;
	fireb = 255;
	pixel_mode |= FIRE_ADD;
	return 1;
}
