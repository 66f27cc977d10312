// AIR, VAC and CYCL: the pressure and the velocity of the air.
#include "simulation/Simulation.h"
#include "simulation/tools/BuiltinTools.h"
#include <cmath>

namespace
{
	// Air values stay within ±256; a result that is not a number becomes the lower end.
	float ClampAir(float value)
	{
		if (value > 256.0f)
		{
			return 256.0f;
		}
		if (!(value >= -256.0f))
		{
			return -256.0f;
		}
		return value;
	}

	int AddPressure(Simulation *sim, int x, int y, float amount)
	{
		float &pressure = sim->pressure[y / CELL][x / CELL];
		pressure = ClampAir(pressure + amount);
		return 1;
	}
}

int Tool_AIR_Perform(SimulationTool *, Simulation *sim, Particle *, int x, int y, int, int, float strength)
{
	return AddPressure(sim, x, y, 0.05f * strength);
}

int Tool_VAC_Perform(SimulationTool *, Simulation *sim, Particle *, int x, int y, int, int, float strength)
{
	return AddPressure(sim, x, y, -0.05f * strength);
}

int Tool_CYCL_Perform(SimulationTool *, Simulation *sim, Particle *, int x, int y, int toolX, int toolY, float strength)
{
	// One cell per block acts, and the centre has no direction.
	if (x % CELL || y % CELL || (x == toolX && y == toolY))
	{
		return 1;
	}
	float dx = float(toolX - x);
	float dy = float(toolY - y);
	float length = std::sqrt(dx * dx + dy * dy);
	float &velocityX = sim->velocityX[y / CELL][x / CELL];
	float &velocityY = sim->velocityY[y / CELL][x / CELL];
	velocityX = ClampAir(velocityX + dy / length * strength * 0.0625f);
	velocityY = ClampAir(velocityY - dx / length * strength * 0.0625f);
	return 1;
}
