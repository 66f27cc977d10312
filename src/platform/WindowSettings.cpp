/*
 * Moves the window settings between preferences, engine and front end, and works out the smallest
 * change that brings an existing window to the wanted state. Comparisons go through Effective,
 * which levels out the settings that have no influence in the current mode.
 */
#include "platform/WindowSettings.h"
#include "interface/Engine.h"

WindowSettings WindowSettings::FromEngine(const ui::Engine &engine)
{
	WindowSettings settings;
	settings.scale = engine.scale;
	settings.resizable = engine.resizable;
	settings.fullscreen = engine.fullscreen;
	settings.altFullscreen = engine.altFullscreen;
	settings.forceIntegerScaling = engine.forceIntegerScaling;
	settings.blurryScaling = engine.blurryScaling;
	return settings;
}

void WindowSettings::ToEngine(ui::Engine &engine) const
{
	engine.scale = scale;
	engine.resizable = resizable;
	engine.fullscreen = fullscreen;
	engine.altFullscreen = altFullscreen;
	engine.forceIntegerScaling = forceIntegerScaling;
	engine.blurryScaling = blurryScaling;
}

WindowSettings WindowSettings::Effective() const
{
	auto effective = *this;
	if (fullscreen)
	{
		effective.scale = 1;
		effective.resizable = false;
	}
	else
	{
		effective.altFullscreen = false;
		effective.forceIntegerScaling = false;
	}
	return effective;
}

WindowChange PlanWindowChange(bool haveWindow, const WindowSettings &applied, const WindowSettings &wanted)
{
	// Comparing effective values avoids needless work: going from scale 2 to 3 in fullscreen gives
	// 1 on both sides, hence none.
	auto a = applied.Effective();
	auto n = wanted.Effective();
	if (!haveWindow || a.fullscreen != n.fullscreen || a.resizable != n.resizable || a.altFullscreen != n.altFullscreen || a.blurryScaling != n.blurryScaling)
	{
		return WindowChange::recreate;
	}
	if (a.scale == n.scale && a.forceIntegerScaling == n.forceIntegerScaling)
	{
		return WindowChange::none;
	}
	return WindowChange::adjust;
}

bool ShouldSetWindowSize(const WindowSettings &wanted, bool maximised)
{
	return !wanted.Effective().resizable || !maximised;
}

Vec2<int> FitFrameInside(Rect frame, Rect usable)
{
	auto fit = [](int at, int length, int start, int available) {
		// The max comes last so that the near edge wins. In an area from 0 to 1000, a frame 400
		// long at 800 moves to 600; one 1200 long gets -200 from the min and ends at 0.
		return std::max(start, std::min(at, start + available - length));
	};
	return Vec2<int>(fit(frame.x, frame.w, usable.x, usable.w), fit(frame.y, frame.h, usable.y, usable.h));
}
