// The SDL window, renderer and streaming texture that show the engine's buffer, and the
// translation of SDL events into the engine's input calls. Main thread only.
#pragma once
#include "common/ExplicitSingleton.h"
#include "common/Vec2.h"
#include "graphics/Pixel.h"
#include "platform/WindowSettings.h"
#include <cstdint>
#include <optional>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

// The usable part of the display, for the large-screen check.
struct DisplaySize
{
	int width = 1280;
	int height = 1024;
};

class SdlFrontEnd : public ExplicitSingleton<SdlFrontEnd>
{
public:
	// firstStart: no preferences file was read; the stored window position is then not
	// restored.
	explicit SdlFrontEnd(bool firstStart);
	// Destroys the SDL objects that are left.
	~SdlFrontEnd();

	// Starts SDL video and creates the window from the engine's settings. Every failure
	// prints on standard error and ends the program with status -1.
	void StartVideo();
	// Brings the SDL objects in line with the engine's window settings; only compares
	// when nothing changed, so it may run every frame.
	void ApplyWindowSettings();
	// Shows a 629 by 424 buffer.
	void PresentFrame(const Pixel *pixels);
	void HandleSdlEvent(const SDL_Event &event);
	void UpdateRefreshRate();
	// Stores the window's outer position as "WindowX" and "WindowY"; nothing without a
	// window or preferences.
	void SaveWindowPosition();
	// Destroys texture, renderer and window.
	void DestroyWindow();

	SDL_Window *SdlWindow() const
	{
		return window;
	}

	const WindowSettings &Applied() const
	{
		return applied;
	}

	DisplaySize usableDisplay;

private:
	void CreateWindow(Vec2<int> size);
	void RestoreWindowPosition();
	// After a change of scale: moves the window of that size as little as needed to keep
	// its frame inside the usable bounds of its display.
	void FitOnDisplay(Vec2<int> size);
	// Moves a window restored before it had a frame to its stored place, and fits a window
	// rescaled before it had one, once the window system reports the frame's borders; runs
	// on every window event until then.
	void SettlePendingPlace();

	bool firstStart;
	SDL_Window *window = nullptr;
	SDL_Renderer *renderer = nullptr;
	SDL_Texture *texture = nullptr;
	WindowSettings applied;
	Vec2<int> mouse{ 0, 0 };
	bool motionSeen = false;
	bool windowShownHandled = false;
	// The stored outer place of a window restored before its borders were known.
	std::optional<Vec2<int>> pendingPlace;
	// The size of a window rescaled before its borders were known.
	std::optional<Vec2<int>> pendingFit;
};

// Where the pointer lies in buffer coordinates, from its place on the desktop.
Vec2<int> BufferMousePosition(Vec2<int> global, Vec2<int> windowPosition, int scale);

// Prints the failure and ends the program with status -1 through Platform::Exit.
[[noreturn]] void VideoFailure(const char *format, const char *error);
// Lists the render drivers that exist, then ends like VideoFailure.
[[noreturn]] void RendererFailure();
