#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <cstdint>

ELEMENT_NUMBER(FRAY, 159)

static int Element_FRAY_Update(UPDATE_FUNC_ARGS);

void Element::Element_FRAY()
{
	Identifier = "DEFAULT_PT_FRAY";
	Name = "FRAY";
	Colour = 0x00BBFF;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Force Emitter. Pushes or pulls objects based on its temperature. Use like ARAY.";

	Update = &Element_FRAY_Update;
	QuietAmongOwnKind = &Element_FRAY_Update;

	DefaultProperties.temp = 293.15f;
}

// A spark beside the emitter pushes (above 273.15 K) or pulls (below) every non-solid
// particle on the line away from the spark, up to tmp + 1 cells (11 without tmp); solids
// on the line neither feel it nor stop it.
static int Element_FRAY_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	// The reach comes from tmp, which a script may set to INT_MAX.
	std::int64_t reach = std::int64_t(parts[i].tmp > 0 ? parts[i].tmp : 10) + 1;
	float strength = (parts[i].temp - 273.15f) * 0.1f;
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			if ((!rx && !ry) || TYP(pmap[y + ry][x + rx]) != PT_SPRK)
			{
				continue;
			}
			for (int n = 1; n <= reach; n++)
			{
				int nx = x - rx * n;
				int ny = y - ry * n;
				if (!InGrid(nx, ny))
				{
					break;
				}
				int r = MatterOrEnergyAt(sim, nx, ny);
				if (!r || (elements[TYP(r)].Properties & TYPE_SOLID))
				{
					continue;
				}
				parts[ID(r)].vx += float(-rx) * strength;
				parts[ID(r)].vy += float(-ry) * strength;
			}
		}
	}
	return 0;
}
