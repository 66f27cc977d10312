/*
 * Runs a solid that holds until the pressure of its block falls below -30, then turns into CLST in
 * the same slot. Each particle draws a random tmp2 at creation, and the graphics function turns it
 * into a fixed difference in brightness.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/LookColours.h"

ELEMENT_NUMBER(CRMC, 179)

static int Element_CRMC_Update(UPDATE_FUNC_ARGS);
static int Element_CRMC_Graphics(GRAPHICS_FUNC_ARGS);
static void Element_CRMC_Create(Simulation *sim, int i, int x, int y, int t, int v);

void Element::Element_CRMC()
{
	Identifier = "DEFAULT_PT_CRMC";
	Name = "CRMC";
	Colour = 0xD6D1D4;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirLoss = 0.0f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 35;
	Description = "Ceramic. Gets stronger under pressure.";

	Properties = TYPE_SOLID | PROP_NEUTPASS;

	HighTemperature = 2887.15f;
	HighTemperatureTransition = ST;

	Update = &Element_CRMC_Update;
	Graphics = &Element_CRMC_Graphics;
	OrderFreeGraphics = &Element_CRMC_Graphics;
	Create = &Element_CRMC_Create;
}

// Ceramic crumbles into clay dust under strong suction.
static int Element_CRMC_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	if (sim->pressure[y / CELL][x / CELL] < -30.0f)
	{
		// Read before the creation reuses slot i, so that the dust can keep the heat of the
		// ceramic; it is written back only if the creation succeeded.
		float temp = parts[i].temp;
		if (sim->CreateParticle(i, x, y, PT_CLST, -1) >= 0)
		{
			parts[i].temp = temp;
		}
	}
	return 0;
}

// tmp2, 0 to 4, shades each tile.
static int Element_CRMC_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	// The values 0 to 4 give -16, -8, 0, 8 and 16, so 2 shows the plain colour. The product is
	// 64-bit so that a huge tmp2 cannot overflow it.
	int shade = ColourTerm(std::int64_t(cpart->tmp2) * 8 - 16);
	colr += shade;
	colg += shade;
	colb += shade;
	return 0;
}

static void Element_CRMC_Create(Simulation *sim, int i, int, int, int, int)
{
	sim->parts[i].tmp2 = sim->rng.Between(0, 4);
}
