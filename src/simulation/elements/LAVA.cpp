/*
 * Sets up a hot, heavy liquid that keeps in ctype the element it solidifies into. It runs the same
 * update as fire. Creation gives it a random life, PROP_LIFE_DEC counts that down, and the
 * graphics function turns what is left into the colour, so lava darkens as it ages.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/Combustion.h"
#include <algorithm>

ELEMENT_NUMBER(LAVA, 6)

static int Element_LAVA_Graphics(GRAPHICS_FUNC_ARGS);
static void Element_LAVA_Create(Simulation *sim, int i, int x, int y, int t, int v);

void Element::Element_LAVA()
{
	Identifier = "DEFAULT_PT_LAVA";
	Name = "LAVA";
	Colour = 0xE05010;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;

	Advection = 0.3f;
	AirDrag = 0.02f;
	AirLoss = 0.95f;
	Loss = 0.8f;
	Gravity = 0.15f;
	HotAir = 0.0003f;
	Falldown = 2;
	Hardness = 2;
	PhotonReflectWavelengths = 0x3FF00000;
	Weight = 45;
	HeatConduct = 60;
	Description = "Molten lava. Ignites flammable materials. Generated when metals and other materials melt, solidifies when cold.";

	Properties = TYPE_LIQUID | PROP_LIFE_DEC;
	CarriesTypeIn = 0x4; // ctype: the element the lava solidifies into
	// The update loop solidifies lava by its ctype below the melting point of that type.
	LowTemperature = 9999.0f;
	LowTemperatureTransition = ST;

	Update = &Element_FIRE_Update;
	Graphics = &Element_LAVA_Graphics;
	OrderFreeGraphics = &Element_LAVA_Graphics;
	Create = &Element_LAVA_Create;

	DefaultProperties.temp = 1795.15f;
}

static int Element_LAVA_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	// The wider type keeps 2 * life from overflowing for a very large life.
	long long life = cpart->life;
	// The caps are reached at life 16 for red, 112 for green and 224 for blue. Ageing lava
	// therefore loses blue first, then green, then red, ending at 224, 80, 16.
	colr = int(std::min(2 * life + 224, 255LL));
	colg = int(std::min(life + 80, 192LL));
	colb = int(std::min(life / 2 + 16, 128LL));
	firea = 40;
	firer = colr;
	fireg = colg;
	fireb = colb;
	pixel_mode |= FIRE_ADD | PMODE_BLUR;
	return 0;
}

static void Element_LAVA_Create(Simulation *sim, int i, int, int, int, int)
{
	// Even the lowest start, 240, lies above 224, so new lava begins at full brightness in all
	// three channels.
	sim->parts[i].life = sim->rng.Between(240, 359);
}
