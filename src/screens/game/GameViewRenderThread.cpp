// The game view's render thread: it draws a private copy of the world while the main
// thread goes on, so the picture on screen lags the world by one drawn frame.
#include "screens/game/GameView.h"
#include "graphics/renderer/Renderer.h"
#include "lua/events/ScriptEvents.h"
#include "screens/game/GameModel.h"
#include "simulation/Simulation.h"
#include <exception>

void GameView::RenderSimulation(const SimulationState &state, bool raiseBefore)
{
	auto &renderer = model->GetRenderer();
	if (raiseBefore)
	{
		DrawSimulationFrame(renderer, model->GetRenderSettings(), state, [this] {
			RaiseScriptEvent(BeforeSimDrawEvent{});
		});
	}
	else
	{
		DrawSimulationFrame(renderer, model->GetRenderSettings(), state);
	}
}

void GameView::FinishSimulationRender(const SimulationState &state)
{
	auto &renderer = model->GetRenderer();
	renderer.sim = &state;
	RaiseScriptEvent(AfterSimDrawEvent{});
	renderer.sim = nullptr;
}

void GameView::StartRenderThread()
{
	bool startThread = false;
	bool resume = false;
	{
		std::lock_guard lock(renderMutex);
		switch (renderThreadState)
		{
		case RenderThreadState::notStarted:
			renderState = std::make_unique<SimulationState>();
			renderFrameCopy = std::make_unique<RendererFrame>();
			renderThreadState = RenderThreadState::running;
			startThread = true;
			break;
		case RenderThreadState::parked:
			renderThreadState = RenderThreadState::running;
			resume = true;
			break;
		case RenderThreadState::running:
		case RenderThreadState::stopping:
			break;
		}
	}
	if (startThread)
	{
		try
		{
			renderThread = std::thread(&GameView::RenderThreadLoop, this);
		}
		catch (...)
		{
			std::lock_guard lock(renderMutex);
			renderThreadState = RenderThreadState::notStarted;
			throw;
		}
	}
	if (startThread || resume)
	{
		HandOverRenderJob();
	}
}

void GameView::HandOverRenderJob()
{
	renderJobSettings = model->GetRenderSettings();
	*renderState = model->GetSimulation();
	// Only the live world stores element looks in the shared cache; the copy reads it.
	renderState->useScriptCallbacks = false;
	{
		std::lock_guard lock(renderMutex);
		renderBusy = true;
	}
	renderCondition.notify_all();
}

void GameView::RenderThreadLoop()
{
	auto &renderer = model->GetRenderer();
	std::unique_lock lock(renderMutex);
	while (true)
	{
		// A job handed over before the thread first got here is still waiting in renderBusy,
		// so the flag is cleared only once a job is done.
		renderCondition.wait(lock, [this] {
			return renderThreadState == RenderThreadState::stopping || renderBusy;
		});
		if (!renderBusy)
		{
			return;
		}
		lock.unlock();
		std::string error;
		try
		{
			DrawSimulationFrame(renderer, renderJobSettings, *renderState);
		}
		catch (const std::exception &exception)
		{
			error = exception.what();
		}
		catch (...)
		{
			error = "unknown failure";
		}
		lock.lock();
		if (!error.empty())
		{
			renderError = std::move(error);
		}
		renderBusy = false;
		renderCondition.notify_all();
	}
}

void GameView::WaitForRenderJob(std::unique_lock<std::mutex> &lock)
{
	renderCondition.wait(lock, [this] {
		return !renderBusy;
	});
	if (renderError.empty())
	{
		return;
	}
	String message = StringFromUtf8("Render thread: " + renderError);
	renderError.clear();
	lock.unlock();
	model->Log(message, true);
	lock.lock();
}

void GameView::WaitForRenderThread()
{
	std::unique_lock lock(renderMutex);
	if (renderThreadState == RenderThreadState::running)
	{
		renderThreadState = RenderThreadState::parked;
		renderCondition.notify_all();
		WaitForRenderJob(lock);
	}
}

void GameView::StopRenderThread()
{
	bool join = false;
	{
		std::lock_guard lock(renderMutex);
		if (renderThreadState != RenderThreadState::notStarted)
		{
			renderThreadState = RenderThreadState::stopping;
			join = true;
		}
	}
	if (join)
	{
		renderCondition.notify_all();
		renderThread.join();
	}
}
