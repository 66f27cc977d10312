#include "simulation/SavePreviewRenderer.h"
#include "client/save/GameSave.h"
#include "common/ZeroPagesAllocator.h"
#include "graphics/renderer/Renderer.h"
#include "graphics/VideoBuffer.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <mutex>

namespace
{
	// Passes of the particle and fire layers that warm the fire up before the picture.
	constexpr int fireWarmUpPasses = 15;
	// Every preview starts its world and its renderer from these generator states, so that
	// a save always gives the same picture, also where element looks are random.
	constexpr RNG::State previewRngState = { 0x9E3779B97F4A7C15ULL, 614 };

	// Taken before the catalog's render lock and held for the whole preview, so that Stop
	// waits for the preview in flight. It outlives every service.
	std::mutex previewMutex;
	// The service that is not stopped; under previewMutex.
	SavePreviewRenderer *runningService = nullptr;
}

// The world and the renderer are made on the first preview: start-up creates this service
// before the catalog that a world reads.
SavePreviewRenderer::SavePreviewRenderer()
{
	std::lock_guard lock(previewMutex);
	runningService = this;
}

SavePreviewRenderer::~SavePreviewRenderer()
{
	Stop();
}

void SavePreviewRenderer::Stop()
{
	std::lock_guard lock(previewMutex);
	stopped = true;
	if (runningService == this)
	{
		runningService = nullptr;
	}
}

std::unique_ptr<VideoBuffer> SavePreviewRenderer::Render(const GameSave &save, bool fire, RenderSettings settings)
{
	std::lock_guard lock(previewMutex);
	if (stopped)
	{
		return nullptr;
	}
	return RenderLocked(save, fire, settings);
}

std::unique_ptr<VideoBuffer> SavePreviewRenderer::RenderIfRunning(const GameSave &save, bool fire, RenderSettings settings)
{
	std::lock_guard lock(previewMutex);
	if (!runningService)
	{
		return nullptr;
	}
	return runningService->RenderLocked(save, fire, settings);
}

std::unique_ptr<VideoBuffer> SavePreviewRenderer::RenderLocked(const GameSave &save, bool fire, RenderSettings settings)
{
	auto renderLock = SimulationCatalog::Ref().LockRenderShared();
	if (!simulation)
	{
		simulation = std::make_unique<Simulation>();
		renderer = std::make_unique<Renderer>();
	}
	// The renderer reads the world only while it is pointed at it.
	struct StateScope
	{
		Renderer &renderer;
		~StateScope()
		{
			renderer.sim = nullptr;
		}
	} stateScope{ *renderer };

	renderer->ApplySettings(settings);
	renderer->rng.SetState(previewRngState);
	simulation->rng.SetState(previewRngState);
	simulation->ClearAll();
	simulation->PasteSave(save, true, { 0, 0 });
	renderer->sim = simulation.get();
	renderer->ClearAccumulation();
	renderer->Clear();
	if (fire)
	{
		for (int pass = 0; pass < fireWarmUpPasses; pass++)
		{
			renderer->RenderParticles();
			renderer->RenderFire();
			renderer->Clear();
		}
	}
	renderer->RenderSimulation();

	auto picture = std::make_unique<VideoBuffer>(save.blockSize * CELL);
	picture->DrawImage(renderer->frame.Data(), { 0, 0, RendererFrame::Width, RendererFrame::Height }, RendererFrame::Width);
	// Clearing wrote every map of the kept world, most of which a preview leaves zero (the
	// life neighbour counts, the portals, the photons of most saves); between previews
	// those pages go back.
	ZeroPages::GiveBackZeroPages(simulation.get(), sizeof(Simulation));
	ZeroPages::GiveBackZeroPages(renderer.get(), sizeof(Renderer));
	return picture;
}
