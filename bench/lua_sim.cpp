// The sim table from scripts over a full world (every cell holds a particle): walking all
// particles with sim.parts() and reading a property of each, by field number and by name,
// under the interpreter the script host runs (its compiler off).
#include "BenchScreen.h"
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include "screens/game/GameModel.h"
#include <benchmark/benchmark.h>
#include <string>

namespace
{
	// The screen with its script host and a world with a particle in every cell.
	BenchScreen &TheScreen()
	{
		static BenchScreen *screen = [] {
			static BenchScreen made(MakeLuaScriptHost);
			auto &sim = made.controller->GetModel().GetSimulation();
			sim.ClearAll();
			FillArea(sim, PT_DUST, 0, 0, XRES - 1, YRES - 1);
			return &made;
		}();
		return *screen;
	}

	void RunScript(benchmark::State &state, const std::string &code)
	{
		auto &screen = TheScreen();
		auto &host = LuaScriptInterface::Ref();
		lua_State *L = host.luaState;
		if (luaL_loadbuffer(L, code.data(), code.size(), "=bench"))
		{
			state.SkipWithError(lua_tostring(L, -1));
			return;
		}
		int chunk = luaL_ref(L, LUA_REGISTRYINDEX);
		for (auto _ : state)
		{
			lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
			if (host.CallProtected(0, 0, ScriptContext::interfaceEvent))
			{
				state.SkipWithError(lua_tostring(L, -1));
				lua_pop(L, 1);
				break;
			}
		}
		luaL_unref(L, LUA_REGISTRYINDEX, chunk);
		state.counters["particles"] = screen.controller->GetModel().GetSimulation().partCount;
	}

	void PartsReadTempByNumber(benchmark::State &state)
	{
		RunScript(state, "local field = sim.FIELD_TEMP local partProperty = sim.partProperty local sum = 0 "
		                 "for i in sim.parts() do sum = sum + partProperty(i, field) end");
	}

	void PartsReadTempByName(benchmark::State &state)
	{
		RunScript(state, "local partProperty = sim.partProperty local sum = 0 "
		                 "for i in sim.parts() do sum = sum + partProperty(i, 'temp') end");
	}

	void PartsOnly(benchmark::State &state)
	{
		RunScript(state, "local n = 0 for i in sim.parts() do n = n + 1 end");
	}
}

BENCHMARK(PartsReadTempByNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(PartsReadTempByName)->Unit(benchmark::kMillisecond);
BENCHMARK(PartsOnly)->Unit(benchmark::kMillisecond);
