/*
 * Writes mode changes straight into the shared render settings and then tells each registered
 * view, so the game and the checkboxes follow the same values. The views pull: a notification
 * carries only the model, and they read the new mode through its getters. That is why each setter
 * stores before it notifies.
 */
#include "screens/render/RenderModel.h"
#include "graphics/renderer/RenderSettings.h"
#include "screens/render/RenderView.h"

RenderModel::RenderModel(Renderer &renderer, RenderSettings &settings) : renderer(renderer), settings(settings)
{
}

void RenderModel::AddObserver(RenderView *view)
{
	// The view is brought up to date at once, and gets the renderer and settings first because its
	// own callbacks work through those pointers. The model does not own it.
	observers.push_back(view);
	view->NotifyRendererChanged(this);
	view->NotifyRenderChanged(this);
	view->NotifyDisplayChanged(this);
	view->NotifyColourChanged(this);
}

void RenderModel::NotifyModes()
{
	for (auto *view : observers)
	{
		view->NotifyRenderChanged(this);
		view->NotifyDisplayChanged(this);
		view->NotifyColourChanged(this);
	}
}

void RenderModel::SetSimulation(Simulation *newSimulation)
{
	simulation = newSimulation;
	for (auto *view : observers)
	{
		view->NotifySimulationChanged(this);
	}
	NotifyModes();
}

void RenderModel::SetRenderMode(std::uint32_t mode)
{
	settings.renderMode = mode;
	for (auto *view : observers)
	{
		view->NotifyRenderChanged(this);
	}
}

void RenderModel::SetDisplayMode(std::uint32_t mode)
{
	settings.displayMode = mode;
	for (auto *view : observers)
	{
		view->NotifyDisplayChanged(this);
	}
}

void RenderModel::SetColourMode(std::uint32_t mode)
{
	settings.colourMode = mode;
	for (auto *view : observers)
	{
		view->NotifyColourChanged(this);
	}
}

std::uint32_t RenderModel::GetRenderMode() const
{
	return settings.renderMode;
}

std::uint32_t RenderModel::GetDisplayMode() const
{
	return settings.displayMode;
}

std::uint32_t RenderModel::GetColourMode() const
{
	return settings.colourMode;
}
