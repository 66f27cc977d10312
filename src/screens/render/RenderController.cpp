/*
 * Passes what the user picks in the render options window on to the model, which stores it in the
 * settings and tells the window to refresh. The constructor links the two, and Exit closes the
 * window, runs the callback and marks the controller as finished, while the objects live until the
 * controller is destroyed.
 */
#include "screens/render/RenderController.h"
#include "graphics/renderer/RenderPresets.h"
#include "graphics/renderer/RenderSettings.h"
#include "interface/Engine.h"
#include "screens/render/RenderModel.h"

RenderController::RenderController(Simulation *simulation, Renderer *renderer, RenderSettings *settings, std::function<void()> newOnDone, RenderView::WorldDrawer drawWorld)
{
	view = std::make_unique<RenderView>(std::move(drawWorld));
	model = std::make_unique<RenderModel>(*renderer, *settings);
	view->c = this;
	model->AddObserver(view.get());
	model->SetSimulation(simulation);
	onDone = std::move(newOnDone);
}

RenderController::~RenderController()
{
	model.reset();
	// The engine may already be gone at shutdown. While it exists, it must let go of the window
	// before the view is freed.
	if (ui::Engine::Exists())
	{
		ui::Engine::Ref().CloseWindow(view.get());
	}
}

void RenderController::SetRenderMode(std::uint32_t mode)
{
	model->SetRenderMode(mode);
}

void RenderController::SetDisplayMode(std::uint32_t mode)
{
	model->SetDisplayMode(mode);
}

void RenderController::SetColourMode(std::uint32_t mode)
{
	model->SetColourMode(mode);
}

void RenderController::LoadRenderPreset(int index)
{
	auto &presets = RenderPresets();
	if (index < 0 || index >= int(presets.size()))
	{
		return;
	}
	auto &preset = presets[index];
	model->SetRenderMode(preset.renderMode);
	model->SetDisplayMode(preset.displayMode);
	model->SetColourMode(preset.colourMode);
	// Written straight into the settings, so no view is notified of the limits.
	model->GetSettings().heatDisplayLimits = preset.heatDisplayLimits;
}

void RenderController::Exit()
{
	ui::Engine::Ref().CloseWindow(view.get());
	if (onDone)
	{
		onDone();
	}
	hasExited = true;
}

ui::Window *RenderController::GetView()
{
	return view.get();
}
