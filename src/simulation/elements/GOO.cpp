/*
 * Defines a solid that stays put until pressure above 1 starts a countdown in life, after which
 * the air drags it along until it vanishes. Low or negative pressure does not start it.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(GOO, 12)

static int Element_GOO_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES]);

void Element::Element_GOO()
{
	Identifier = "DEFAULT_PT_GOO";
	Name = "GOO";
	Colour = 0x804000;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.97f;
	Loss = 0.5f;
	Hardness = 12;
	PhotonReflectWavelengths = 0x3FFAAA00;
	Weight = 100;
	HeatConduct = 75;
	Description = "Deforms and disappears under pressure.";

	Properties = TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;

	Update = &Element_GOO_Update;
}

static int Element_GOO_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	int bx = x / CELL;
	int by = y / CELL;
	if (!parts[i].life)
	{
		// Intact goo holds against the air; pressure starts its fuse.
		if (sim->pressure[by][bx] <= 1.0f)
		{
			return 0;
		}
		// Once life is set the pressure is no longer tested, so the goo is lost after 300 to 379
		// frames even if calm returns.
		parts[i].life = sim->rng.Between(300, 379);
	}
	parts[i].vx += 0.1f * sim->velocityX[by][bx];
	parts[i].vy += 0.1f * sim->velocityY[by][bx];
	return 0;
}
