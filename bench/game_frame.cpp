// One game-screen frame on one core with the real controller and view (SDL's dummy video
// driver): per frame one GameController::Tick (counter tick_us, which holds the simulation
// step), the world's render (render_us) and the rest of ui::Engine::Draw: the copy of the
// frame, the cursor previews, the status lines and the components (draw_us). The window's
// PresentFrame is timed beside it (present_us). The worlds are those of the simulation
// benchmark.
//
// The threaded cases put the render on the view's render thread: per frame the tick, then
// the main thread's share of the render (main_render_us: waiting for the thread, the frame
// copy and the hand-over with its copy of the world), then the rest of the frame (draw_us:
// the view's draw, the components and the present), against the same frame rendered on
// the main thread (the OneCore cases). wall_us is the whole frame on the main thread; the
// thread's render overlaps the rest of the frame and the next tick on a second core. The
// worlds are those of the renderer benchmark on the live area: cached dust, a lit fire
// layer without particles, and dust in the heat display over warm air.
#include "BenchScreen.h"
#include "MemoryFloor.h"
#include "graphics/renderer/RenderPresets.h"
#include "graphics/renderer/Renderer.h"
#include "platform/MainLoop.h"
#include "screens/game/GameModel.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>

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

namespace
{
	enum class RenderWorld
	{
		CachedFull,
		FireLit,
		HeatFull,
	};

	void FillLiveArea(Simulation &sim)
	{
		FullDust(sim);
		for (int i = 0; i <= sim.lastActiveIndex; i++)
		{
			sim.parts[i].temp = sim.parts[i].x + sim.parts[i].y;
		}
	}

	// The fire layer is the renderer's: it is lit only while the render thread is idle.
	void LightFire(Renderer &renderer)
	{
		std::memset(renderer.fireR, 255, sizeof(renderer.fireR));
		std::memset(renderer.fireG, 128, sizeof(renderer.fireG));
		std::memset(renderer.fireB, 32, sizeof(renderer.fireB));
	}

	void RunRender(benchmark::State &state, RenderWorld world, bool threaded)
	{
		FlushDenormals();
		auto &screen = TheScreen();
		auto &model = screen.controller->GetModel();
		auto *view = screen.controller->GetView();
		auto &sim = model.GetSimulation();
		auto &renderer = model.GetRenderer();
		auto &settings = model.GetRenderSettings();
		RenderSettings kept = settings;
		model.SetPaused(false);
		sim.ClearAll();
		sim.rng.SetState({ 0x5EED, 614 });
		sim.ApplyEdgeMode(EDGE_SOLID);
		renderer.ClearAccumulation();
		if (world != RenderWorld::FireLit)
		{
			FillLiveArea(sim);
		}
		if (world == RenderWorld::HeatFull)
		{
			ApplyRenderPreset(RenderPresets()[6], settings);
			sim.aheat_enable = 1;
			for (auto &row : sim.ambientHeat)
			{
				for (float &cell : row)
				{
					cell = 400.0f;
				}
			}
		}
		for (int k = 0; k < 10; k++)
		{
			screen.controller->Tick();
		}
		if (threaded)
		{
			view->StartRenderThread();
			view->WaitForRenderThread();
		}
		using Clock = std::chrono::steady_clock;
		auto micros = [](Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double, std::micro>(to - from).count(); };
		double tick = 0, mainRender = 0, draw = 0;
		for (auto _ : state)
		{
			auto start = Clock::now();
			screen.controller->Tick();
			auto ticked = Clock::now();
			if (threaded)
			{
				// The view's threaded frame: wait for the job handed over last frame, keep
				// its picture, hand over this state.
				view->WaitForRenderThread();
				if (world == RenderWorld::FireLit)
				{
					LightFire(renderer);
				}
				view->renderFrameCopy->CopyFrom(renderer.frame);
				view->StartRenderThread();
			}
			else
			{
				if (world == RenderWorld::FireLit)
				{
					LightFire(renderer);
				}
				DrawSimulationFrame(renderer, settings, sim);
			}
			auto rendered = Clock::now();
			// The rest of the frame, which the thread's render overlaps.
			view->simTicked = false;
			screen.engine.Tick();
			screen.engine.Draw();
			screen.frontEnd->PresentFrame(screen.engine.graphics->Data());
			auto drawn = Clock::now();
			tick += micros(start, ticked);
			mainRender += micros(ticked, rendered);
			draw += micros(rendered, drawn);
		}
		view->WaitForRenderThread();
		settings = kept;
		sim.aheat_enable = 0;
		state.counters["tick_us"] = benchmark::Counter(tick, benchmark::Counter::kAvgIterations);
		state.counters["main_render_us"] = benchmark::Counter(mainRender, benchmark::Counter::kAvgIterations);
		state.counters["draw_us"] = benchmark::Counter(draw, benchmark::Counter::kAvgIterations);
		state.counters["wall_us"] = benchmark::Counter(tick + mainRender + draw, benchmark::Counter::kAvgIterations);
	}
}

BENCHMARK_CAPTURE(RunRender, OneCoreCachedFull, RenderWorld::CachedFull, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunRender, ThreadedCachedFull, RenderWorld::CachedFull, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RunRender, OneCoreFireLit, RenderWorld::FireLit, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunRender, ThreadedFireLit, RenderWorld::FireLit, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RunRender, OneCoreHeatFull, RenderWorld::HeatFull, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunRender, ThreadedHeatFull, RenderWorld::HeatFull, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RunFrame, Empty, &EmptyWorld)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFrame, FullDust, &FullDust)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFrame, FullWater, &WaterWorld)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFrame, MixedWithAmbientHeat, &MixedWorld)->Unit(benchmark::kMillisecond);
