#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/Simulation.h"
#include "simulation/elements/PressureAndGravityPulls.h"
#include <array>

ELEMENT_NUMBER(BOYL, 141)

static int Element_BOYL_Update(UPDATE_FUNC_ARGS);

void Element::Element_BOYL()
{
	Identifier = "DEFAULT_PT_BOYL";
	Name = "BOYL";
	Colour = 0x0A3200;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 1.0f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Diffusion = 0.18f;
	Hardness = 1;
	Weight = 1;
	HeatConduct = 42;
	Description = "Boyle, variable pressure gas. Expands when heated.";

	Properties = TYPE_GAS;

	Update = &Element_BOYL_Update;

	DefaultProperties.temp = 297.15f;
}

// The gas pulls the air around it towards a hundredth of its temperature; it turns water
// into fog and, with oxygen, into water itself, which raises the pressure.
static int Element_BOYL_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	int cx = x / CELL;
	int cy = y / CELL;
	PullPressureToward(sim, cx, cy, parts[i].temp * 0.01f, 0.001f);
	// The gas reacts with water and oxygen only; its own cell holds neither.
	static constexpr std::array<bool, PT_NUM> reactive = [] {
		std::array<bool, PT_NUM> table{};
		table[PT_WATR] = table[PT_O2] = true;
		return table;
	}();
	bool nearby = AnyNearby(pmap, x, y, 1, reactive);
	for (int rx = -1; rx <= 1 && nearby; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			if (!rx && !ry)
			{
				continue;
			}
			int r = pmap[y + ry][x + rx];
			if (TYP(r) == PT_WATR)
			{
				if (sim->rng.Chance(1, 30))
				{
					sim->ChangeParticleType(ID(r), x + rx, y + ry, PT_FOG);
				}
			}
			else if (TYP(r) == PT_O2 && sim->rng.Chance(1, 9))
			{
				sim->RemoveParticle(ID(r));
				sim->ChangeParticleType(i, x, y, PT_WATR);
				sim->pressure[cy][cx] += 4.0f;
			}
		}
	}
	return 0;
}
