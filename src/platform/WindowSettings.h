// The window settings of the engine as the front end applies them to the SDL window.
#pragma once
#include "common/Rect.h"

namespace ui
{
	class Engine;
}

struct WindowSettings
{
	int scale = 1;
	bool resizable = false;
	bool fullscreen = false;
	bool altFullscreen = false;
	bool forceIntegerScaling = false;
	bool blurryScaling = false;

	bool operator==(const WindowSettings &) const = default;

	static WindowSettings FromEngine(const ui::Engine &engine);
	void ToEngine(ui::Engine &engine) const;
	// What the settings amount to: fullscreen ignores scale and resizing, a window ignores
	// the fullscreen kind and integer scaling.
	WindowSettings Effective() const;
};

// How ApplyWindowSettings must change the SDL objects to go from applied to wanted.
enum class WindowChange
{
	none,
	// Same window, renderer and texture; scale or integer scaling changed.
	adjust,
	// Window, renderer and texture made anew.
	recreate,
};

WindowChange PlanWindowChange(bool haveWindow, const WindowSettings &applied, const WindowSettings &wanted);
// A resizable window that the user maximised keeps its size.
bool ShouldSetWindowSize(const WindowSettings &wanted, bool maximised);
// Where the frame goes when a scale change grew the window: moved as little as needed to
// lie inside the usable area; a frame larger than the area keeps its top and left edges
// inside, so that its title and the interface's left and top stay reachable.
Vec2<int> FitFrameInside(Rect frame, Rect usable);
