// The render options' controller: owns the window and the model, loads presets and ends
// the screen.
#pragma once
#include "screens/game/Screens.h"
#include "screens/render/RenderView.h"
#include <functional>
#include <memory>

class RenderModel;

class RenderController : public ScreenController
{
public:
	RenderController(Simulation *simulation, Renderer *renderer, RenderSettings *settings, std::function<void()> onDone, RenderView::WorldDrawer drawWorld = nullptr);
	~RenderController() override;

	void SetRenderMode(std::uint32_t mode);
	void SetDisplayMode(std::uint32_t mode);
	void SetColourMode(std::uint32_t mode);
	// Loads row index of the render preset table: the three modes and the heat limits.
	void LoadRenderPreset(int index);
	void Exit();

	ui::Window *GetView() override;
	bool HasExited() const override
	{
		return hasExited;
	}
	RenderModel &GetModel() const
	{
		return *model;
	}

private:
	std::unique_ptr<RenderView> view;
	std::unique_ptr<RenderModel> model;
	std::function<void()> onDone;
	bool hasExited = false;
};
