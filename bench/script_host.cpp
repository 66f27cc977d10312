// The script host's costs: a dispatch with no handlers (counter allocs: global allocations
// per dispatch), a call from C into a script function, and script loops with the compiler
// off (as the host runs them, so that the time-out hook can stop them) and on: a number
// loop and a loop that calls a C binding, per script iteration.
#include "BenchScreen.h"
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include "support/AllocationCounter.h"
#include <benchmark/benchmark.h>

namespace
{
	BenchScreen &TheScreen()
	{
		static BenchScreen screen(MakeLuaScriptHost);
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
		allocations = 0;
		countingAllocations = true;
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(host.HandleEvent(TickEvent{}));
		}
		countingAllocations = false;
		state.counters["allocs"] = benchmark::Counter(double(allocations.load()), benchmark::Counter::kAvgIterations);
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
