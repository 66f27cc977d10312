// The three standard functions the host replaces: os.exit ends the program through its
// exit callbacks, math.random and math.randomseed use the program's generators.
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include "common/RNG.h"
#include "platform/system/Platform.h"
#include "simulation/Simulation.h"

namespace
{
	// exit([code])
	int Exit(lua_State *L)
	{
		Platform::Exit(OptInt(L, 1, 0));
	}

	// random() -> [0, 1]; random(m) -> 1..m; random(m, n) -> m..n. Inside simulation
	// events from the world's generator, so that a script's draws are part of the frame.
	int Random(lua_State *L)
	{
		auto &host = LuaScriptInterface::Ref();
		bool simulation = host.contextFlags & ScriptContext::simulationEvent;
		int arguments = lua_gettop(L);
		if (arguments == 0)
		{
			lua_pushnumber(L, simulation ? host.modelSimulation->rng.Uniform01() : GlobalRNG.Uniform01());
			return 1;
		}
		int lower = 1;
		int upper;
		if (arguments == 1)
		{
			upper = CheckInt(L, 1);
		}
		else
		{
			lower = CheckInt(L, 1);
			upper = CheckInt(L, 2);
		}
		if (upper < lower)
		{
			return luaL_error(L, "interval is empty");
		}
		std::uint32_t draw = simulation ? host.modelSimulation->rng() : GlobalRNG();
		std::uint32_t width = std::uint32_t(upper) - std::uint32_t(lower) + 1U;
		// A width of 0 is the whole range of 2^32 values: the draw itself is the result.
		std::uint32_t result = width ? std::uint32_t(lower) + draw % width : draw;
		lua_pushinteger(L, std::int32_t(result));
		return 1;
	}

	// randomseed(x): both words of the program's generator take x, zero-extended.
	int RandomSeed(lua_State *L)
	{
		GlobalRNG.Seed(std::uint32_t(CheckInt(L, 1)));
		return 0;
	}

	void Replace(lua_State *L, const char *table, const char *name, lua_CFunction function)
	{
		lua_getglobal(L, table);
		lua_pushcfunction(L, function);
		lua_setfield(L, -2, name);
		lua_pop(L, 1);
	}
}

void LuaScriptInterface::ReplaceStandardFunctions()
{
	Replace(luaState, "os", "exit", Exit);
	Replace(luaState, "math", "random", Random);
	Replace(luaState, "math", "randomseed", RandomSeed);
}
