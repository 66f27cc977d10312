// One game-screen frame on one core with the real controller and view (SDL's dummy video
// driver): per frame one GameController::Tick (counter tick_us, which holds the simulation
// step), the world's render (render_us) and the rest of ui::Engine::Draw: the copy of the
// frame, the cursor previews, the status lines and the components (draw_us). The window's
// PresentFrame is timed beside it (present_us). The worlds are those of the simulation
// benchmark.
#include "BenchScreen.h"
#include "graphics/Renderer.h"
#include "platform/MainLoop.h"
#include "screens/game/GameModel.h"
#include <benchmark/benchmark.h>
#include <chrono>

namespace
{
	BenchScreen &TheScreen()
	{
		static BenchScreen screen;
		return screen;
	}

	void RunFrame(benchmark::State &state, void (*build)(Simulation &))
	{
		FlushDenormals();
		auto &screen = TheScreen();
		auto &model = screen.controller->GetModel();
		auto *view = screen.controller->GetView();
		auto &sim = model.GetSimulation();
		model.SetPaused(false);
		sim.ClearAll();
		sim.rng.SetState({ 0x5EED, 614 });
		sim.ApplyEdgeMode(EDGE_SOLID);
		build(sim);
		for (int k = 0; k < 10; k++)
		{
			screen.controller->Tick();
		}
		using Clock = std::chrono::steady_clock;
		auto micros = [](Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double, std::micro>(to - from).count(); };
		double tick = 0, render = 0, draw = 0, present = 0;
		for (auto _ : state)
		{
			auto start = Clock::now();
			screen.controller->Tick();
			auto ticked = Clock::now();
			DrawSimulationFrame(model.GetRenderer(), model.GetRenderSettings(), sim);
			auto rendered = Clock::now();
			// The frame is rendered: the view copies it and draws over it.
			view->simTicked = false;
			screen.engine.Tick();
			screen.engine.Draw();
			auto drawn = Clock::now();
			screen.frontEnd->PresentFrame(screen.engine.graphics->Data());
			auto presented = Clock::now();
			tick += micros(start, ticked);
			render += micros(ticked, rendered);
			draw += micros(rendered, drawn);
			present += micros(drawn, presented);
		}
		state.counters["tick_us"] = benchmark::Counter(tick, benchmark::Counter::kAvgIterations);
		state.counters["render_us"] = benchmark::Counter(render, benchmark::Counter::kAvgIterations);
		state.counters["draw_us"] = benchmark::Counter(draw, benchmark::Counter::kAvgIterations);
		state.counters["present_us"] = benchmark::Counter(present, benchmark::Counter::kAvgIterations);
		state.counters["particles"] = double(sim.partCount);
	}
}

BENCHMARK_CAPTURE(RunFrame, Empty, &EmptyWorld)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFrame, FullDust, &FullDust)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFrame, FullWater, &WaterWorld)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFrame, MixedWithAmbientHeat, &MixedWorld)->Unit(benchmark::kMillisecond);
