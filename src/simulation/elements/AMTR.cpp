/*
 * Destroys what it touches in the eight surrounding cells and is used up by doing so. The update
 * keeps its contact count in life, which carries over from one step to the next, and each
 * annihilation lowers the local air pressure.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(AMTR, 72)

static int Element_AMTR_Update(UPDATE_FUNC_ARGS);
static int Element_AMTR_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_AMTR()
{
	Identifier = "DEFAULT_PT_AMTR";
	Name = "AMTR";
	Colour = 0x808080;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.96f;
	Loss = 0.8f;
	Gravity = 0.1f;
	Diffusion = 1.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 70;
	Description = "Anti-Matter, destroys a majority of particles.";

	Properties = TYPE_GAS;

	Update = &Element_AMTR_Update;
	Graphics = &Element_AMTR_Graphics;
	OrderFreeGraphics = &Element_AMTR_Graphics;
}

// Annihilates ordinary neighbours (a tenth of them become photons); life counts them and the
// fourth contact consumes the antimatter instead.
static int Element_AMTR_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			int r = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !r)
			{
				continue;
			}
			// The continue belongs to the inner loop, so these elements are passed over before the
			// count goes up and cost the antimatter nothing.
			switch (TYP(r))
			{
			case PT_CLNE:
			case PT_VOID:
			case PT_DMND:
			case PT_BHOL:
			case PT_AMTR:
			case PT_PCLN:
			case PT_PRTI:
			case PT_PRTO:
			case PT_NBHL:
				continue;
			}
			parts[i].life++;
			// Starting from life 0, three neighbours are destroyed and the fourth survives. The
			// return must follow at once because particle i is gone.
			if (parts[i].life == 4)
			{
				sim->RemoveParticle(i);
				return 1;
			}
			if (sim->rng.Chance(1, 10))
			{
				sim->CreateParticle(ID(r), x + rx, y + ry, PT_PHOT, -1);
			}
			else
			{
				sim->RemoveParticle(ID(r));
			}
			sim->pressure[y / CELL][x / CELL] -= 2.0f;
		}
	}
	return 0;
}

static int Element_AMTR_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &, int &, int &, int &, int &, int &, int &, int &, int &)
{
	return 1;
}
