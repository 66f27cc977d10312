// A thumbnail of a full world, as a save button asks for it: the whole task from start to
// the finished picture, without and with the fire warm-up.
#include "client/save/GameSave.h"
#include "client/ThumbnailTask.h"
#include "graphics/VideoBuffer.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SavePreviewRenderer.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/SimulationConfig.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <thread>

namespace
{
	// Powders, liquids and fire across the world.
	std::unique_ptr<GameSave> FullWorld()
	{
		auto save = std::make_unique<GameSave>(Vec2<int>(XCELLS, YCELLS));
		const int types[] = { PT_DUST, PT_WATR, PT_SAND, PT_OIL, PT_FIRE, PT_PLSM };
		for (int y = 0; y < YRES; y++)
		{
			for (int x = 0; x < XRES; x++)
			{
				auto &part = save->particles[size_t(save->particleCount++)];
				part = Particle{};
				part.type = types[(x / 16 + y / 16) % 6];
				part.x = float(x);
				part.y = float(y);
				part.temp = 300.0f;
				part.life = 50;
			}
		}
		return save;
	}

	void FullWorldThumbnail(benchmark::State &state, bool fire)
	{
		auto previews = std::make_unique<SavePreviewRenderer>();
		auto catalog = std::make_unique<SimulationCatalog>();
		auto world = FullWorld();
		for (auto _ : state)
		{
			auto task = new ThumbnailTask(*world, { 153, 96 }, 1, fire);
			task->Start();
			do
			{
				std::this_thread::sleep_for(std::chrono::microseconds(100));
				task->Poll();
			} while (!task->GetDone());
			auto thumbnail = task->Finish();
			benchmark::DoNotOptimize(thumbnail.get());
		}
		previews->Stop();
	}
}

BENCHMARK_CAPTURE(FullWorldThumbnail, Plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullWorldThumbnail, FireWarmUp, true)->Unit(benchmark::kMillisecond);
