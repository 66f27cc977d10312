// AMBM and AMBP: the temperature of the air.
#include "simulation/Simulation.h"
#include "simulation/tools/BuiltinTools.h"

namespace
{
	int AddAmbientHeat(Simulation *sim, int x, int y, float amount)
	{
		if (!sim->aheat_enable)
		{
			return 0;
		}
		// All cells of a block share this value, so a brush covering a whole 4 by 4 block at
		// strength 1 changes it by 16 · 2 = 32.
		float &heat = sim->ambientHeat[y / CELL][x / CELL];
		float result = heat + amount;
		if (result > MAX_TEMP)
		{
			result = MAX_TEMP;
		}
		else if (!(result >= MIN_TEMP))
		{
			// The negated test also catches a result that is not a number.
			result = MIN_TEMP;
		}
		heat = result;
		return 1;
	}
}

int Tool_AMBM_Perform(SimulationTool *, Simulation *sim, Particle *, int x, int y, int, int, float strength)
{
	return AddAmbientHeat(sim, x, y, -2.0f * strength);
}

int Tool_AMBP_Perform(SimulationTool *, Simulation *sim, Particle *, int x, int y, int, int, float strength)
{
	return AddAmbientHeat(sim, x, y, 2.0f * strength);
}
