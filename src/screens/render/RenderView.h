// The render options window: icon check boxes for the render, display and colour modes and
// preset buttons in the tool bar strip, over the live world drawn with the settings being
// edited.
#pragma once
#include "interface/Checkbox.h"
#include "interface/FadingToolTip.h"
#include "interface/Window.h"
#include <cstdint>
#include <functional>
#include <vector>

class RenderController;
class RenderModel;
class Renderer;
class Simulation;
struct RenderSettings;

class ModeCheckbox : public ui::Checkbox
{
public:
	ModeCheckbox(Vec2<int> position, Vec2<int> size, const String &text, const String &toolTip, std::uint32_t mode) :
		ui::Checkbox(position, size, text, toolTip), mode(mode)
	{
	}

	std::uint32_t mode;
};

class RenderView : public ui::Window
{
public:
	// Draws the world into the renderer's frame with the settings: the game screen's way,
	// which first waits for its render thread and raises the script draw events.
	using WorldDrawer = std::function<void(Simulation &simulation, Renderer &renderer, const RenderSettings &settings)>;

	explicit RenderView(WorldDrawer drawWorld);

	void NotifyRendererChanged(RenderModel *sender);
	void NotifySimulationChanged(RenderModel *sender);
	void NotifyRenderChanged(RenderModel *sender);
	void NotifyDisplayChanged(RenderModel *sender);
	void NotifyColourChanged(RenderModel *sender);

	void ToolTip(Vec2<int> origin, const String &text) override;
	void OnTick() override;
	void OnDraw() override;
	void OnMouseDown(int x, int y, unsigned button) override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnTryExit(ui::TryExitReason reason) override;

	RenderController *c = nullptr;
	Renderer *renderer = nullptr;
	RenderSettings *settings = nullptr;
	Simulation *simulation = nullptr;
	std::vector<ModeCheckbox *> renderModes;
	std::vector<ModeCheckbox *> displayModes;
	std::vector<ModeCheckbox *> colourModes;
	// Rises at 120 a second, falls at 60.
	FadingToolTip toolTip{ 120, 60 };
	int line1 = 130;
	int line2 = 200;
	int line3 = 270;
	int line4 = 340;

private:
	WorldDrawer drawWorld;
};

// The display mode after the box of value v is ticked or unticked: an air display
// replaces any other air display.
std::uint32_t ToggledDisplayMode(std::uint32_t displayMode, std::uint32_t v, bool ticked);
