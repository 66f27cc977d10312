// The sim table from scripts over a full world (every cell holds a particle): walking all
// particles with sim.parts() and reading a property of each, by field number and by name,
// under the interpreter the script host runs (its compiler off).
#include "BenchWorld.h"
#include "client/Client.h"
#include "graphics/Graphics.h"
#include "interface/Engine.h"
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include "platform/Platform.h"
#include "preferences/PreferencesStore.h"
#include "screens/game/Favorites.h"
#include "screens/game/GameController.h"
#include "screens/game/GameModel.h"
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
	// The game screen with its script host, in a fresh folder of its own.
	struct Screen
	{
		Screen()
		{
			char folder[] = "/tmp/vorlix-bench-XXXXXX";
			if (mkdtemp(folder))
			{
				Platform::ChangeDir(folder);
			}
			Catalog();
			engine.graphics = std::make_unique<Graphics>();
			prefs = std::make_unique<GlobalPrefs>();
			client = std::make_unique<Client>();
			favorites = std::make_unique<Favorites>(*prefs);
			controller = std::make_unique<GameController>(*prefs, *favorites, *client, MakeLuaScriptHost);
			auto &sim = controller->GetModel().GetSimulation();
			sim.ClearAll();
			FillArea(sim, PT_DUST, 0, 0, XRES - 1, YRES - 1);
		}

		ui::Engine engine;
		std::unique_ptr<GlobalPrefs> prefs;
		std::unique_ptr<Client> client;
		std::unique_ptr<Favorites> favorites;
		std::unique_ptr<GameController> controller;
	};

	Screen &TheScreen()
	{
		static Screen screen;
		return screen;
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
