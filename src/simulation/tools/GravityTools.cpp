// PGRV and NGRV: short-lived gravity wells in the Newtonian gravity input.
#include "simulation/Simulation.h"
#include "simulation/tools/BuiltinTools.h"

int Tool_PGRV_Perform(SimulationTool *, Simulation *sim, Particle *, int x, int y, int, int, float strength)
{
	sim->gravityInput.mass[y / CELL][x / CELL] = 5.0f * strength;
	return 1;
}

int Tool_NGRV_Perform(SimulationTool *, Simulation *sim, Particle *, int x, int y, int, int, float strength)
{
	sim->gravityInput.mass[y / CELL][x / CELL] = -5.0f * strength;
	return 1;
}
