// MIX: trades particles with random neighbours of the same state.
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/tools/BuiltinTools.h"
#include <algorithm>
#include <cmath>

namespace
{
	constexpr std::uint32_t movingStates = TYPE_PART | TYPE_LIQUID | TYPE_GAS;
	constexpr std::uint32_t allStates = TYPE_PART | TYPE_LIQUID | TYPE_SOLID | TYPE_GAS | TYPE_ENERGY;

	// The width of the square of offsets, trunc(√s · 10). Strengths whose square is
	// narrower than one cell (below 0.01, negative or not a number) get a width of 1, and
	// the width stays far inside the int range for any strength.
	int MixWidth(float strength)
	{
		float width = std::sqrt(strength) * 10.0f;
		if (!(width >= 1.0f))
		{
			return 1;
		}
		return int(std::min(width, 1073741824.0f));
	}
}

int Tool_MIX_Perform(SimulationTool *, Simulation *sim, Particle *, int x, int y, int, int, float strength)
{
	int entry = sim->pmap[y][x];
	if (!entry)
	{
		return 0;
	}
	if (sim->rng.Between(0, 99))
	{
		return 0;
	}
	auto &elements = SimulationCatalog::Ref().elements;
	std::uint32_t properties = elements[TYP(entry)].Properties;
	if (!(properties & movingStates))
	{
		return 0;
	}
	int width = MixWidth(strength);
	int nx = x + sim->rng.Between(0, width - 1) - width / 2;
	int ny = y + sim->rng.Between(0, width - 1) - width / 2;
	if (nx < 0 || ny < 0 || nx >= XRES || ny >= YRES)
	{
		return 0;
	}
	int other = sim->pmap[ny][nx];
	if (!other || (elements[TYP(other)].Properties & allStates) != (properties & allStates))
	{
		return 0;
	}
	sim->pmap[y][x] = other;
	sim->pmap[ny][nx] = entry;
	sim->parts[ID(entry)].x = float(nx);
	sim->parts[ID(entry)].y = float(ny);
	sim->parts[ID(other)].x = float(x);
	sim->parts[ID(other)].y = float(y);
	return 1;
}
