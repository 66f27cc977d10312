// Script element callbacks over a full world (every cell holds the element): one particle
// pass with a script Update that returns false, against the same world of the same element
// without one. The difference divided by the particle count is the cost of one trampoline
// call. Also the largest ellipses and lines of the graphics table against buffer-sized ones.
#include "BenchScreen.h"
#include "BenchWorld.h"
#include "graphics/Graphics.h"
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include "screens/game/GameModel.h"
#include <benchmark/benchmark.h>
#include <string>

namespace
{
	// The screen with its script host and a world full of one custom element.
	BenchScreen &TheScreen()
	{
		static BenchScreen *screen = [] {
			static BenchScreen made(MakeLuaScriptHost);
			auto &host = LuaScriptInterface::Ref();
			lua_State *L = host.luaState;
			luaL_loadstring(L, "benchElement = elements.allocate('bench', 'still')");
			host.CallProtected(0, 0, ScriptContext::interfaceEvent);
			lua_getglobal(L, "benchElement");
			int type = int(lua_tointeger(L, -1));
			lua_pop(L, 1);
			auto &sim = made.controller->GetModel().GetSimulation();
			sim.ClearAll();
			FillArea(sim, type, 0, 0, XRES - 1, YRES - 1);
			return &made;
		}();
		return *screen;
	}

	void SetUpdate(const char *code)
	{
		auto &host = LuaScriptInterface::Ref();
		luaL_loadstring(host.luaState, code);
		host.CallProtected(0, 0, ScriptContext::interfaceEvent);
	}

	void RunPasses(benchmark::State &state)
	{
		auto &sim = TheScreen().controller->GetModel().GetSimulation();
		for (auto _ : state)
		{
			sim.UpdateUpTo(MAX_PARTS);
		}
		state.counters["particles"] = sim.partCount;
		state.counters["per_particle"] = benchmark::Counter(double(state.iterations()) * sim.partCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	}

	void PassWithoutScript(benchmark::State &state)
	{
		TheScreen();
		SetUpdate("elements.property(benchElement, 'Update', false)");
		RunPasses(state);
	}

	void PassWithScriptUpdate(benchmark::State &state)
	{
		TheScreen();
		SetUpdate("elements.property(benchElement, 'Update', function() return false end)");
		RunPasses(state);
		SetUpdate("elements.property(benchElement, 'Update', false)");
	}

	void DrawShape(benchmark::State &state, void (*draw)(Graphics &))
	{
		static Graphics graphics;
		for (auto _ : state)
		{
			draw(graphics);
			benchmark::ClobberMemory();
		}
	}

	void FillCircleBufferSized(benchmark::State &state)
	{
		DrawShape(state, [](Graphics &g) { g.BlendFilledEllipse({ 314, 212 }, { 400, 300 }, 0x80FFFFFF); });
	}

	void FillCircleLargest(benchmark::State &state)
	{
		DrawShape(state, [](Graphics &g) { g.BlendFilledEllipse({ 0, 0 }, { 2147483647, 2147483647 }, 0x80FFFFFF); });
	}

	void LineBufferSized(benchmark::State &state)
	{
		DrawShape(state, [](Graphics &g) { g.BlendLine({ 0, 0 }, { 628, 423 }, 0x80FFFFFF); });
	}

	void LineFromTheIntRangeEnds(benchmark::State &state)
	{
		DrawShape(state, [](Graphics &g) { g.BlendLine({ -2147483647 - 1, -2147483647 - 1 }, { 2147483647, 2147483647 }, 0x80FFFFFF); });
	}
}

BENCHMARK(PassWithoutScript)->Unit(benchmark::kMillisecond);
BENCHMARK(PassWithScriptUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(FillCircleBufferSized)->Unit(benchmark::kMicrosecond);
BENCHMARK(FillCircleLargest)->Unit(benchmark::kMicrosecond);
BENCHMARK(LineBufferSized)->Unit(benchmark::kMicrosecond);
BENCHMARK(LineFromTheIntRangeEnds)->Unit(benchmark::kMicrosecond);
