// The script host on a game screen with helpers for the sim table: values of expressions,
// errors of statements, and contexts restricted to one particle.
#pragma once
#include "ScriptHostTestSupport.h"
#include "lua/console/ScopeGuard.h"
#include "simulation/Simulation.h"
#include <gmock/gmock.h>

namespace script_test
{
	class SimulationTableTest : public ScriptHostTest
	{
	protected:
		void SetUp() override
		{
			ScriptHostTest::SetUp();
			sim = &Model().GetSimulation();
		}

		// The expression's value as tostring gives it (several values joined by ","), or
		// "error: " and the error text.
		std::string Eval(const std::string &expression, int flags = ScriptContext::interfaceEvent)
		{
			std::string error = Run("result = table.concat((function(...) local t = {} for i = 1, select('#', ...) do "
			                        "t[i] = tostring((select(i, ...))) end return t end)(" +
			                            expression + "), ',')",
			    flags);
			if (!error.empty())
			{
				return "error: " + error;
			}
			return Global("result");
		}

		// Runs the statement with particle management restricted to the particle, as an
		// element's Create callback does.
		std::string RunRestricted(const std::string &code, int particle)
		{
			RestoreOnExit restriction(host->currentParticle, particle);
			return Run(code, ScriptContext::simulationEvent | ScriptContext::particleRestricted);
		}

		// A particle of the type at the cell, made the engine's way.
		int Make(int type, int x, int y)
		{
			int i = sim->CreateParticle(-1, x, y, type, -1);
			EXPECT_GE(i, 0);
			return i;
		}

		Simulation *sim = nullptr;
	};
}
