/*
 * Shows the running world above a bar of mode checkboxes and preset buttons. A click goes to the
 * controller, which changes the model, and the model's notifications then set the ticks again, so
 * the boxes always follow the settings and a preset updates them too. The three groups combine
 * differently: render modes add up, air displays exclude one another, and only one colour mode is
 * on at a time. The pointers to the renderer, settings and simulation come from the model's
 * notifications and must have arrived before a display box is used.
 */
#include "screens/render/RenderView.h"
#include "graphics/Graphics.h"
#include "graphics/renderer/Renderer.h"
#include "graphics/renderer/RendererFrame.h"
#include "graphics/renderer/RenderSettings.h"
#include "interface/Button.h"
#include "interface/Engine.h"
#include "interface/Keys.h"
#include "screens/render/RenderController.h"
#include "screens/render/RenderModel.h"
#include "simulation/Simulation.h"
#include <algorithm>
#include <cstring>

namespace
{
	struct ModeRow
	{
		std::uint32_t mode;
		Icon icon;
		Vec2<int> position;
		const char *toolTip;
	};

	// Each row ties a mode to a box, and the mode may be several bits at once, as the last row
	// shows. The bits of different rows may therefore overlap.
	const ModeRow renderRows[] = {
		{ RENDER_EFFE, Icon(23), { 1, 388 }, "Adds Special flare effects to some elements" },
		{ RENDER_FIRE, Icon(24), { 1, 406 }, "Fire effect for gasses" },
		{ RENDER_GLOW, Icon(25), { 33, 388 }, "Glow effect on some elements" },
		{ RENDER_BLUR, Icon(26), { 33, 406 }, "Blur effect for liquids" },
		{ RENDER_BLOB, Icon(27), { 65, 388 }, "Makes everything be drawn like a blob" },
		{ RENDER_BASC, Icon(28), { 65, 406 }, "Basic rendering, without this, most things will be invisible" },
		// Added, blended and stick-figure pixels, the options and the spark fire.
		{ 0x0004F380, Icon(23), { 97, 388 }, "Glow effect on sparks" },
	};

	const ModeRow displayRows[] = {
		{ DISPLAY_AIRC, Icon(29), { 135, 388 }, "Displays pressure as red and blue, and velocity as white" },
		{ DISPLAY_AIRP, Icon(30), { 135, 406 }, "Displays pressure, red is positive and blue is negative" },
		{ DISPLAY_AIRV, Icon(31), { 167, 388 }, "Displays velocity and positive pressure: up/down adds blue, right/left adds red, still pressure adds green" },
		{ DISPLAY_AIRH, Icon(34), { 167, 406 }, "Displays the temperature of the air like heat display does" },
		{ DISPLAY_WARP, Icon(32), { 205, 406 }, "Gravity lensing, Newtonian Gravity bends light with this on" },
		{ DISPLAY_EFFE, Icon(23), { 205, 388 }, "Enables moving solids, stickmen guns, and premium(tm) graphics" },
		{ DISPLAY_PERS, Icon(33), { 237, 388 }, "Element paths persist on the screen for a while" },
	};

	const ModeRow colourRows[] = {
		{ COLOUR_HEAT, Icon(34), { 275, 388 }, "Displays temperatures of the elements, dark blue is coldest, pink is hottest" },
		{ COLOUR_LIFE, Icon(35), { 275, 406 }, "Displays the life value of elements in greyscale gradients" },
		{ COLOUR_GRAD, Icon(36), { 307, 406 }, "Changes colors of elements slightly to show heat diffusing through them" },
		{ COLOUR_BASC, Icon(28), { 307, 388 }, "No special effects at all for anything, overrides all other options and deco" },
	};

	// The first number is the index given to LoadRenderPreset, not the row's place in this table.
	// It agrees with the number keys handled in OnKeyPress.
	struct PresetRow
	{
		int preset;
		Icon icon;
		Vec2<int> position;
		const char *toolTip;
	};

	const PresetRow presetRows[] = {
		{ 1, Icon(31), { 575, 390 }, "Velocity display mode preset" },
		{ 2, Icon(30), { 575, 408 }, "Pressure display mode preset" },
		{ 3, Icon(33), { 536, 390 }, "Persistent display mode preset" },
		{ 4, Icon(24), { 536, 408 }, "Fire display mode preset" },
		{ 5, Icon(27), { 497, 390 }, "Blob display mode preset" },
		{ 6, Icon(34), { 497, 408 }, "Heat display mode preset" },
		{ 7, Icon(26), { 458, 390 }, "Fancy display mode preset" },
		{ 8, Icon(28), { 458, 408 }, "Nothing display mode preset" },
		{ 9, Icon(36), { 419, 390 }, "Heat gradient display mode preset" },
		{ 0, Icon(29), { 419, 408 }, "Alternative Velocity display mode preset" },
		{ 10, Icon(35), { 380, 390 }, "Life display mode preset" },
	};

	// The world drawer used when the constructor is given none.
	void DrawWithoutEvents(Simulation &simulation, Renderer &renderer, const RenderSettings &settings)
	{
		DrawSimulationFrame(renderer, settings, simulation);
	}
}

// Ticking an air display first clears the whole air group, and other bits stay. If DISPLAY_AIR
// were 0x0F, ticking 0x04 in mode 0x12 would give 0x14, and unticking it would give 0x10. A mode
// outside the group is simply added or removed.
std::uint32_t ToggledDisplayMode(std::uint32_t displayMode, std::uint32_t v, bool ticked)
{
	std::uint32_t base = (v & DISPLAY_AIR) ? (displayMode & ~DISPLAY_AIR) : displayMode;
	return ticked ? (base | v) : (base & ~v);
}

RenderView::RenderView(WorldDrawer newDrawWorld) :
	ui::Window({ 0, 0 }, { XRES, Graphics::Height }),
	drawWorld(newDrawWorld ? std::move(newDrawWorld) : WorldDrawer(DrawWithoutEvents))
{
	auto addBox = [this](const ModeRow &row, std::vector<ModeCheckbox *> &list) {
		auto *box = new ModeCheckbox(row.position, { 30, 16 }, String(), StringFromUtf8(row.toolTip), row.mode);
		box->style.icon = row.icon;
		list.push_back(box);
		AddComponent(box);
		return box;
	};
	for (auto &row : renderRows)
	{
		auto *box = addBox(row, renderModes);
		box->actionCallback = [this] {
			// Built anew from all ticked boxes rather than by switching one mode's bits. Where two
			// modes share a bit, clearing one must not take the bit from the other. Bits that
			// belong to no ticked box are dropped.
			std::uint32_t mode = 0;
			for (auto *other : renderModes)
			{
				if (other->isChecked)
				{
					mode |= other->mode;
				}
			}
			c->SetRenderMode(mode);
		};
	}
	for (auto &row : displayRows)
	{
		auto *box = addBox(row, displayModes);
		// Starts from the current settings instead of the boxes, so display bits without a
		// checkbox survive.
		box->actionCallback = [this, box] { c->SetDisplayMode(ToggledDisplayMode(settings->displayMode, box->mode, box->isChecked)); };
	}
	for (auto &row : colourRows)
	{
		auto *box = addBox(row, colourModes);
		// A ticked colour mode replaces the one before it, and unticking leaves none. The
		// notification that follows unticks the other boxes.
		box->actionCallback = [this, box] { c->SetColourMode(box->isChecked ? box->mode : 0); };
	}
	for (auto &row : presetRows)
	{
		auto *button = new ui::Button(row.position, { 30, 13 }, String(), StringFromUtf8(row.toolTip));
		button->SetIcon(row.icon);
		int preset = row.preset;
		button->SetActionCallback({ [this, preset] { c->LoadRenderPreset(preset); } });
		AddComponent(button);
	}
}

void RenderView::NotifyRendererChanged(RenderModel *sender)
{
	renderer = &sender->GetRenderer();
	settings = &sender->GetSettings();
}

void RenderView::NotifySimulationChanged(RenderModel *sender)
{
	simulation = sender->GetSimulation();
}

void RenderView::NotifyRenderChanged(RenderModel *sender)
{
	for (auto *box : renderModes)
	{
		// All bits of the mode must be set: a box for 0x3 stays unticked while only 0x1 is on.
		box->isChecked = (sender->GetRenderMode() & box->mode) == box->mode;
	}
}

void RenderView::NotifyDisplayChanged(RenderModel *sender)
{
	for (auto *box : displayModes)
	{
		box->isChecked = (sender->GetDisplayMode() & box->mode) == box->mode;
	}
}

void RenderView::NotifyColourChanged(RenderModel *sender)
{
	for (auto *box : colourModes)
	{
		// An exact comparison, unlike the other two groups: a value combining several colour modes
		// ticks no box.
		box->isChecked = sender->GetColourMode() == box->mode;
	}
}

// The position is ignored, as tips are drawn at one fixed place above the bar.
void RenderView::ToolTip(Vec2<int>, const String &text)
{
	toolTip.Report(text);
}

void RenderView::OnTick()
{
	toolTip.Tick();
}

void RenderView::OnDraw()
{
	auto &g = *ui::Engine::Ref().graphics;
	g.Clear();
	// Until the model has supplied all three, the world area stays cleared and only the bar is
	// drawn.
	if (renderer && settings && simulation)
	{
		drawWorld(*simulation, *renderer, *settings);
		// Copied as a single block, which relies on both buffers having rows of the same length.
		// The lines and the tip come afterwards, or the copy could cover them.
		std::memcpy(g.Data(), renderer->frame.Data(), sizeof(Pixel) * RendererFrame::Width * RendererFrame::Height);
	}
	g.DrawLine({ 0, YRES }, { XRES - 1, YRES }, 0xFFC8C8C8);
	for (int x : { line1, line2, line3, line4 })
	{
		g.DrawLine({ x, YRES }, { x, Graphics::Height }, 0xFFC8C8C8);
	}
	g.DrawLine({ XRES, 0 }, { XRES, Graphics::Height }, 0xFFFFFFFF);
	toolTip.Draw({ 6, size.y - 52 });
}

void RenderView::OnMouseDown(int x, int y, unsigned)
{
	// A click on the world, or to the right of it, ends the screen. Clicks on the bar, from YRES
	// down, leave it open for the boxes and buttons.
	if (x > XRES || y < YRES)
	{
		c->Exit();
	}
}

void RenderView::OnKeyPress(int key, int, bool repeat, bool shift, bool, bool)
{
	if (repeat)
	{
		return;
	}
	// Tested before the plain digits, which would otherwise take the key as preset 1. Preset 10
	// has no digit of its own; the rest map directly, so '7' loads 7 and '0' loads 0.
	if (shift && key == '1')
	{
		c->LoadRenderPreset(10);
	}
	else if (key >= '0' && key <= '9')
	{
		c->LoadRenderPreset(key - '0');
	}
}

void RenderView::OnTryExit(ui::TryExitReason)
{
	c->Exit();
}
