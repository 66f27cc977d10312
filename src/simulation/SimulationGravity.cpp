// Switching Newtonian gravity on and off and the per-frame exchange with the solver.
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

void Simulation::EnableNewtonianGravity(bool enable)
{
	if (!enable && gravitySolver)
	{
		gravitySolver.reset();
		gravityOutput.forceX.Fill(0.0f);
		gravityOutput.forceY.Fill(0.0f);
		gravityInputDirty = true;
	}
	else if (enable && !gravitySolver)
	{
		// The first exchange takes the world's mass grid; the world keeps its own copy. A
		// solver that cannot start leaves gravity off and the world as it was.
		GravityInput kept = gravityInput;
		auto solver = std::make_unique<GravitySolver>();
		solver->Exchange(gravityOutput, gravityInput, gravityInputDirty);
		gravitySolver = std::move(solver);
		gravityInputDirty = false;
		gravityInput = kept;
	}
}
