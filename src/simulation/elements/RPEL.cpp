#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"

ELEMENT_NUMBER(RPEL, 160)

static int Element_RPEL_Update(UPDATE_FUNC_ARGS);

void Element::Element_RPEL()
{
	Identifier = "DEFAULT_PT_RPEL";
	Name = "RPEL";
	Colour = 0x99CC00;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Repels or attracts particles based on its temperature.";

	Update = &Element_RPEL_Update;
	CtypeDraw = &Element::BasicCtypeDraw;

	DefaultProperties.temp = 293.15f;
}

namespace
{
	double Towards(int d)
	{
		return d > 0 ? 0.1 : (d < 0 ? -0.1 : 0.0);
	}
}

// Eleven random cells within ten pushes the non-solid particles there (of the ctype only,
// when set) away from the repeller above 273.15 K, towards it below. The temperature
// difference is taken in float, so that exactly 273.15 K moves nothing.
static int Element_RPEL_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	const Particle &self = parts[i];
	double strength = double(self.temp - 273.15f);
	for (int k = 0; k < 11; k++)
	{
		int rx = sim->rng.Between(-10, 10);
		int ry = sim->rng.Between(-10, 10);
		if ((!rx && !ry) || !InGrid(x + rx, y + ry))
		{
			continue;
		}
		int r = MatterOrEnergyAt(sim, x + rx, y + ry);
		if (!r || (elements[TYP(r)].Properties & TYPE_SOLID) || (self.ctype && self.ctype != TYP(r)))
		{
			continue;
		}
		Particle &other = parts[ID(r)];
		other.vx = float(other.vx + strength * Towards(rx));
		other.vy = float(other.vy + strength * Towards(ry));
	}
	return 0;
}
