/*
 * Speeds up moving particles in the four cells directly beside it by multiplying their velocity on
 * each update. The update turns life into a factor and hands it to the scaling function, which
 * leaves a flag in tmp; the graphics callback reads that flag to decide on the glow.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/ACEL.h"
#include <algorithm>

ELEMENT_NUMBER(ACEL, 137)

static int Element_ACEL_Update(UPDATE_FUNC_ARGS);

void Element::Element_ACEL()
{
	Identifier = "DEFAULT_PT_ACEL";
	Name = "ACEL";
	Colour = 0x0099CC;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Accelerator, speeds up nearby elements.";

	Update = &Element_ACEL_Update;
	Graphics = &Element_ACEL_Graphics;
	OrderFreeGraphics = &Element_ACEL_Graphics;
}

void Element_ACEL_ScaleNeighbours(Simulation *sim, int i, int x, int y, float factor)
{
	const auto &elements = SimulationCatalog::Ref().elements;
	Particle *parts = sim->parts;
	// Cleared before the scan so that the flag describes this step alone and the glow ends once
	// the neighbours are gone.
	parts[i].tmp = 0;
	const int offsets[4][2] = { { -1, 0 }, { 0, -1 }, { 0, 1 }, { 1, 0 } };
	for (const auto &offset : offsets)
	{
		int r = MatterOrEnergyAt(sim, x + offset[0], y + offset[1]);
		if (!r || !(elements[TYP(r)].Properties & (TYPE_PART | TYPE_LIQUID | TYPE_GAS | TYPE_ENERGY)))
		{
			continue;
		}
		parts[ID(r)].vx *= factor;
		parts[ID(r)].vy *= factor;
		parts[i].tmp = 1;
	}
}

// life is the strength in percent added to the speed, at most 1000; 0 adds 10 percent.
static int Element_ACEL_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	int life = parts[i].life;
	// A life of 50 gives 1.5, and 5000 is held at 1000 and gives 11. Only exactly 0 selects 1.1; a
	// negative life is clamped to 0 and gives 1, which changes no speed.
	float factor = life ? float(std::clamp(life, 0, 1000)) * 0.01f + 1.0f : 1.1f;
	Element_ACEL_ScaleNeighbours(sim, i, x, y, factor);
	return 0;
}

int Element_ACEL_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &, int &, int &, int &, int &, int &, int &)
{
	if (cpart->tmp)
	{
		pixel_mode |= PMODE_GLOW;
	}
	return 0;
}
