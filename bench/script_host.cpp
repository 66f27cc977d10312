// The script host's costs: a dispatch with no handlers (counter allocs: global allocations
// per dispatch), a call from C into a script function, and script loops with the compiler
// off (as the host runs them, so that the time-out hook can stop them) and on: a number
// loop and a loop that calls a C binding, per script iteration.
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
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <new>

namespace
{
	std::atomic<long> allocations{ 0 };
}

// Every unaligned form is replaced, so that no allocation pairs this malloc with another
// allocator's release (sanitizer builds bring their own).
namespace
{
	[[gnu::noinline]] void *CountedAllocation(std::size_t size) noexcept
	{
		allocations++;
		return std::malloc(size ? size : 1);
	}
}

void *operator new(std::size_t size)
{
	if (void *memory = CountedAllocation(size))
	{
		return memory;
	}
	throw std::bad_alloc();
}

void *operator new[](std::size_t size)
{
	return operator new(size);
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
	return CountedAllocation(size);
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
	return CountedAllocation(size);
}

[[gnu::noinline]] void operator delete(void *memory) noexcept
{
	std::free(memory);
}

[[gnu::noinline]] void operator delete[](void *memory) noexcept
{
	std::free(memory);
}

[[gnu::noinline]] void operator delete(void *memory, std::size_t) noexcept
{
	std::free(memory);
}

[[gnu::noinline]] void operator delete[](void *memory, std::size_t) noexcept
{
	std::free(memory);
}

[[gnu::noinline]] void operator delete(void *memory, const std::nothrow_t &) noexcept
{
	std::free(memory);
}

[[gnu::noinline]] void operator delete[](void *memory, const std::nothrow_t &) noexcept
{
	std::free(memory);
}

namespace
{
	// The game screen with its script host, in a fresh folder of its own.
	struct Screen
	{
		Screen()
		{
			setenv("SDL_VIDEODRIVER", "dummy", 1);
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

	lua_State *State()
	{
		TheScreen();
		return LuaScriptInterface::Ref().luaState;
	}

	// A binding of the usual shape: a checked integer in, a number out.
	int Twice(lua_State *L)
	{
		lua_pushinteger(L, CheckInt(L, 1) * 2);
		return 1;
	}

	void HandleEventWithoutHandlers(benchmark::State &state)
	{
		TheScreen();
		auto &host = LuaScriptInterface::Ref();
		long before = allocations;
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(host.HandleEvent(TickEvent{}));
		}
		state.counters["allocs"] = benchmark::Counter(double(allocations - before), benchmark::Counter::kAvgIterations);
	}
	BENCHMARK(HandleEventWithoutHandlers);

	void CallFromCIntoScript(benchmark::State &state)
	{
		lua_State *L = State();
		auto &host = LuaScriptInterface::Ref();
		luaL_dostring(L, "function benchEmpty(x) return x end");
		for (auto _ : state)
		{
			lua_getglobal(L, "benchEmpty");
			lua_pushinteger(L, 1);
			host.CallProtected(1, 1, ScriptContext::interfaceEvent);
			lua_pop(L, 1);
		}
	}
	BENCHMARK(CallFromCIntoScript);

	// range(0): 0 the compiler off, 1 on. Times one script iteration.
	void RunLoop(benchmark::State &state, const char *loop, int iterations)
	{
		lua_State *L = State();
		auto &host = LuaScriptInterface::Ref();
		lua_register(L, "benchTwice", Twice);
		bool compiler = state.range(0);
		luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | (compiler ? LUAJIT_MODE_ON : LUAJIT_MODE_OFF));
		luaL_loadstring(L, loop);
		int function = lua_gettop(L);
		for (auto _ : state)
		{
			lua_pushvalue(L, function);
			lua_pushinteger(L, iterations);
			host.CallProtected(1, 0, ScriptContext::interfaceEvent);
		}
		lua_pop(L, 1);
		luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
		state.SetItemsProcessed(state.iterations() * iterations);
		state.SetLabel(compiler ? "compiler on" : "compiler off");
	}

	void NumberLoop(benchmark::State &state)
	{
		RunLoop(state, "local n = ... local s = 0 for i = 1, n do s = s + i * 0.5 end", 100000);
	}
	BENCHMARK(NumberLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

	void BindingCallLoop(benchmark::State &state)
	{
		RunLoop(state, "local n = ... local f = benchTwice local s = 0 for i = 1, n do s = s + f(i) end", 100000);
	}
	BENCHMARK(BindingCallLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}
