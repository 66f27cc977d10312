// The per-frame exchange with the Newtonian gravity solver.
#include "simulation/GravitySolver.h"
#include "simulation/Simulation.h"

void Simulation::ExchangeGravity()
{
	if (gravitySolver)
	{
		gravitySolver->Exchange(gravityOutput, gravityInput, gravityInputDirty);
		gravityInputDirty = false;
	}
}
