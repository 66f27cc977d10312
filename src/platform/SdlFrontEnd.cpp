#include "platform/SdlFrontEnd.h"
#include "graphics/Graphics.h"
#include "interface/Engine.h"
#include "interface/Window.h"
#include "platform/system/Platform.h"
#include "platform/SaveClipboard.h"
#include "platform/X11DisplayLoss.h"
#include "preferences/PreferencesStore.h"
#include <SDL.h>
#include <cstdio>
#include <string_view>
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#include <string>
#endif

namespace
{
	constexpr int keyQ = 113;

	// The left and top border as the window system reports them now: both 0 where there
	// is no frame, and also while a window manager has not framed a new window yet.
	Vec2<int> ReportedBorders(SDL_Window *window)
	{
		int top = 0, left = 0;
		SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr);
		return Vec2<int>(left, top);
	}

	// The borders by which the stored place and the window's place differ; a top border of
	// 0 counts as 5. Storing and restoring a frameless window use the same numbers, so it
	// does not creep down by 5 pixels on every start.
	Vec2<int> WindowBorders(SDL_Window *window)
	{
		auto borders = ReportedBorders(window);
		return Vec2<int>(borders.x, borders.y == 0 ? 5 : borders.y);
	}

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
	// ThreadSanitizer builds overlook the calls Mesa's software renderer makes, and
	// AddressSanitizer builds the leaks it leaves (the lists are in WorkerPool.cpp). The
	// first sanitizer ends the process as soon as a library it overlooks is unloaded, and
	// the second can no longer name the library of a leak once it is gone; SDL's closing of
	// its display at quit unloads the renderer: once a renderer has loaded it, it stays.
	void KeepSoftwareRendererLoaded()
	{
		std::string path;
		dl_iterate_phdr([](dl_phdr_info *info, size_t, void *found) {
			if (std::string_view(info->dlpi_name).ends_with("/swrast_dri.so"))
			{
				*static_cast<std::string *>(found) = info->dlpi_name;
			}
			return 0;
		}, &path);
		if (!path.empty())
		{
			dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
		}
	}
#endif
}

SdlFrontEnd::SdlFrontEnd(bool firstStart) : firstStart(firstStart)
{
}

SdlFrontEnd::~SdlFrontEnd()
{
	DestroyWindow();
}

[[noreturn]] void VideoFailure(const char *format, const char *error)
{
	std::fprintf(stderr, format, error);
	Platform::Exit(-1);
}

[[noreturn]] void RendererFailure()
{
	std::fprintf(stderr, "SDL_CreateRenderer failed; available renderers:\n");
	int count = SDL_GetNumRenderDrivers();
	for (int i = 0; i < count; i++)
	{
		SDL_RendererInfo info;
		if (SDL_GetRenderDriverInfo(i, &info) == 0)
		{
			std::fprintf(stderr, " - %s\n", info.name);
		}
	}
	Platform::Exit(-1);
}

Vec2<int> BufferMousePosition(Vec2<int> global, Vec2<int> windowPosition, int scale)
{
	if (scale < 1)
	{
		scale = 1;
	}
	return Vec2<int>((global.x - windowPosition.x) / scale, (global.y - windowPosition.y) / scale);
}

void SdlFrontEnd::StartVideo()
{
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
	{
		VideoFailure("Initializing SDL (video subsystem): %s\n", SDL_GetError());
	}
	// Without a display SDL falls back to its offscreen driver, whose window nobody can see or
	// close: unless the caller asked for a driver, that counts as a video system that cannot
	// start.
	const char *driver = SDL_GetCurrentVideoDriver();
	if (driver && std::string_view(driver) == "offscreen" && !SDL_getenv("SDL_VIDEODRIVER"))
	{
		bool named = SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
		VideoFailure("Initializing SDL (video subsystem): %s\n", named ?
			"no display: the display that DISPLAY or WAYLAND_DISPLAY names cannot be opened" :
			"no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
	}
	if (driver && std::string_view(driver) == "x11")
	{
		EndOnLostX11Display();
	}
	if (GlobalPrefs::Exists())
	{
		nativeClipboardEnabled = GlobalPrefs::Ref().GetBool("NativeClipboard.Enabled", false);
	}
	ApplyWindowSettings();
	int display = SDL_GetWindowDisplayIndex(window);
	SDL_Rect bounds;
	if (display >= 0 && SDL_GetDisplayUsableBounds(display, &bounds) == 0)
	{
		usableDisplay.width = bounds.w;
		usableDisplay.height = bounds.h;
	}
	UpdateRefreshRate();
	SDL_StopTextInput();
}

void SdlFrontEnd::UpdateRefreshRate()
{
	auto &engine = ui::Engine::Ref();
	int display = window ? SDL_GetWindowDisplayIndex(window) : -1;
	SDL_DisplayMode mode;
	if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate != 0)
	{
		engine.displayRefreshRate = mode.refresh_rate;
	}
	else
	{
		engine.displayRefreshRate = 60;
	}
}

void SdlFrontEnd::DestroyWindow()
{
	if (texture)
	{
		SDL_DestroyTexture(texture);
		texture = nullptr;
	}
	if (renderer)
	{
		SDL_DestroyRenderer(renderer);
		renderer = nullptr;
	}
	if (window)
	{
		SaveWindowPosition();
		SDL_DestroyWindow(window);
		window = nullptr;
		pendingPlace.reset();
		pendingFit.reset();
	}
}

void SdlFrontEnd::CreateWindow(Vec2<int> size)
{
	auto wanted = WindowSettings::FromEngine(ui::Engine::Ref());
	auto effective = wanted.Effective();
	DestroyWindow();
	std::uint32_t flags = 0;
	if (effective.fullscreen)
	{
		flags |= effective.altFullscreen ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
	}
	if (effective.resizable)
	{
		flags |= SDL_WINDOW_RESIZABLE;
	}
	window = SDL_CreateWindow("Orvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
	if (!window)
	{
		VideoFailure("SDL_CreateWindow failed: %s\n", SDL_GetError());
	}
	SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
	SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, effective.blurryScaling ? "linear" : "nearest");
	// No flags: no vsync, the main loop paces the frames itself.
	renderer = SDL_CreateRenderer(window, -1, 0);
	if (!renderer)
	{
		RendererFailure();
	}
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
	KeepSoftwareRendererLoaded();
#endif
	SDL_RenderSetLogicalSize(renderer, Graphics::Width, Graphics::Height);
	texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, Graphics::Width, Graphics::Height);
	if (!texture)
	{
		VideoFailure("SDL_CreateTexture failed: %s\n", SDL_GetError());
	}
	// The buffer's top byte is not a coverage value: the picture is copied as it is.
	SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
	SDL_RaiseWindow(window);
	ClipboardInit();
}

void SdlFrontEnd::ApplyWindowSettings()
{
	auto wanted = WindowSettings::FromEngine(ui::Engine::Ref());
	auto change = PlanWindowChange(window != nullptr, applied, wanted);
	if (change == WindowChange::none)
	{
		return;
	}
	auto effective = wanted.Effective();
	Vec2<int> size(effective.scale * Graphics::Width, effective.scale * Graphics::Height);
	if (window && effective.resizable)
	{
		SDL_GetWindowSize(window, &size.x, &size.y);
	}
	if (change == WindowChange::recreate)
	{
		CreateWindow(size);
	}
	SDL_RenderSetIntegerScale(renderer, effective.forceIntegerScaling ? SDL_TRUE : SDL_FALSE);
	bool maximised = SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED;
	if (ShouldSetWindowSize(wanted, maximised))
	{
		SDL_SetWindowSize(window, size.x, size.y);
		// A window manager frames a shown window in its own time and tells SDL the borders
		// through the events. Reading the events that have come lets the place below use the
		// real borders once it has framed the window (as it has by now when the renderer was
		// slow to start), so the window goes straight to its place instead of standing 5
		// pixels beside it until the main loop reads them. The events stay queued for the
		// main loop.
		SDL_PumpEvents();
		if (!firstStart)
		{
			RestoreWindowPosition();
		}
		// Only a window the program grew or shrank itself: one the user sized keeps its
		// size, and a new window stands where it was placed.
		if (change == WindowChange::adjust && !effective.fullscreen && !effective.resizable && applied.Effective().scale != effective.scale)
		{
			FitOnDisplay(size);
		}
	}
	if (effective.fullscreen)
	{
		SDL_RaiseWindow(window);
	}
	applied = wanted;
}

void SdlFrontEnd::RestoreWindowPosition()
{
	if (!GlobalPrefs::Exists())
	{
		return;
	}
	auto &prefs = GlobalPrefs::Ref();
	auto x = prefs.GetValue("WindowX");
	auto y = prefs.GetValue("WindowY");
	if (!x.isInt() || !y.isInt())
	{
		return;
	}
	auto borders = WindowBorders(window);
	Vec2<int> point(x.asInt() + borders.x, y.asInt() + borders.y);
	int displays = SDL_GetNumVideoDisplays();
	for (int i = 0; i < displays; i++)
	{
		SDL_Rect bounds;
		if (SDL_GetDisplayBounds(i, &bounds) != 0)
		{
			continue;
		}
		if (point.x > bounds.x && point.y > bounds.y && point.x < bounds.x + bounds.w && point.y < bounds.y + bounds.h)
		{
			SDL_SetWindowPosition(window, point.x, point.y);
			// Without a frame yet the window manager places the frame, not the window, at
			// the point: the place is put right once the real borders are known.
			if (ReportedBorders(window) == Vec2<int>(0, 0))
			{
				pendingPlace = Vec2<int>(x.asInt(), y.asInt());
			}
			return;
		}
	}
}

void SdlFrontEnd::FitOnDisplay(Vec2<int> size)
{
	int display = SDL_GetWindowDisplayIndex(window);
	SDL_Rect usable;
	if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0)
	{
		return;
	}
	int top = 0, left = 0, bottom = 0, right = 0;
	SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
	// Until a window manager has framed the window the frame is not known: the fit is
	// done again once it is.
	pendingFit = top == 0 && left == 0 && bottom == 0 && right == 0 ? std::optional<Vec2<int>>(size) : std::nullopt;
	Vec2<int> position(0, 0);
	SDL_GetWindowPosition(window, &position.x, &position.y);
	Rect frame(position.x - left, position.y - top, size.x + left + right, size.y + top + bottom);
	auto corner = FitFrameInside(frame, Rect(usable.x, usable.y, usable.w, usable.h));
	if (corner != frame.Position())
	{
		SDL_SetWindowPosition(window, corner.x + left, corner.y + top);
	}
}

void SdlFrontEnd::SettlePendingPlace()
{
	if ((!pendingPlace && !pendingFit) || !window)
	{
		return;
	}
	auto borders = ReportedBorders(window);
	if (borders == Vec2<int>(0, 0))
	{
		return;
	}
	if (pendingPlace)
	{
		Vec2<int> place = *pendingPlace;
		pendingPlace.reset();
		Vec2<int> position(0, 0);
		SDL_GetWindowPosition(window, &position.x, &position.y);
		if (position - borders != place)
		{
			SDL_SetWindowPosition(window, place.x + borders.x, place.y + borders.y);
		}
	}
	if (pendingFit)
	{
		FitOnDisplay(*pendingFit);
	}
}

void SdlFrontEnd::SaveWindowPosition()
{
	if (!window || !GlobalPrefs::Exists())
	{
		return;
	}
	int x, y;
	SDL_GetWindowPosition(window, &x, &y);
	auto borders = WindowBorders(window);
	auto &prefs = GlobalPrefs::Ref();
	prefs.SetInt("WindowX", x - borders.x);
	prefs.SetInt("WindowY", y - borders.y);
}

void SdlFrontEnd::PresentFrame(const Pixel *pixels)
{
	SDL_UpdateTexture(texture, nullptr, pixels, Graphics::Width * sizeof(Pixel));
	if (applied.fullscreen || applied.resizable)
	{
		SDL_RenderClear(renderer);
	}
	SDL_RenderCopy(renderer, texture, nullptr, nullptr);
	SDL_RenderPresent(renderer);
}

void SdlFrontEnd::HandleSdlEvent(const SDL_Event &event)
{
	auto &engine = ui::Engine::Ref();
	// A key event carries the modifiers held when it happened; the state now is the one
	// after the whole queue was pumped, which for a chord that came within one frame is
	// the state after its last release. Other events carry none.
	bool keyEvent = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
	auto modifiers = keyEvent ? SDL_Keymod(event.key.keysym.mod) : SDL_GetModState();
	bool guiHeld = modifiers & KMOD_GUI;
	bool shift = modifiers & KMOD_SHIFT;
	bool ctrl = modifiers & KMOD_CTRL;
	bool alt = modifiers & KMOD_ALT;
	switch (event.type)
	{
	case SDL_QUIT:
		if (engine.fastQuit || engine.CloseTopWindow())
		{
			engine.Exit();
		}
		break;

	case SDL_WINDOWEVENT:
		SettlePendingPlace();
		if (event.window.event == SDL_WINDOWEVENT_SHOWN && !windowShownHandled)
		{
			windowShownHandled = true;
			Vec2<int> global(0, 0), position(0, 0);
			SDL_GetGlobalMouseState(&global.x, &global.y);
			if (window)
			{
				SDL_GetWindowPosition(window, &position.x, &position.y);
			}
			mouse = BufferMousePosition(global, position, applied.scale);
			engine.mouseX = engine.previousMouseX = mouse.x;
			engine.mouseY = engine.previousMouseY = mouse.y;
			engine.UpdateMousePosition(mouse.x, mouse.y);
		}
		else if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
		{
			UpdateRefreshRate();
		}
		break;

	case SDL_KEYDOWN:
		if (guiHeld)
		{
			break;
		}
		if (engine.globalQuit && !event.key.repeat && event.key.keysym.sym == keyQ && ctrl && !alt)
		{
			engine.ConfirmExit();
			break;
		}
		engine.KeyPress(event.key.keysym.sym, event.key.keysym.scancode, event.key.repeat, shift, ctrl, alt);
		break;

	case SDL_KEYUP:
		if (!guiHeld)
		{
			engine.KeyRelease(event.key.keysym.sym, event.key.keysym.scancode, event.key.repeat, shift, ctrl, alt);
		}
		break;

	case SDL_TEXTINPUT:
		if (!guiHeld)
		{
			engine.TextInput(StringFromUtf8(event.text.text));
		}
		break;

	case SDL_TEXTEDITING:
		if (!guiHeld)
		{
			engine.TextEditing(StringFromUtf8(event.edit.text), event.edit.start);
		}
		break;

	case SDL_MOUSEMOTION:
		mouse = Vec2<int>(event.motion.x, event.motion.y);
		engine.UpdateMousePosition(mouse.x, mouse.y);
		motionSeen = true;
		break;

	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP:
	{
		// Before the first motion event the last known position stands.
		if (motionSeen)
		{
			mouse = Vec2<int>(event.button.x, event.button.y);
		}
		bool down = event.type == SDL_MOUSEBUTTONDOWN;
		if (down)
		{
			engine.MouseDown(mouse.x, mouse.y, event.button.button);
		}
		else
		{
			engine.MouseUp(mouse.x, mouse.y, event.button.button);
		}
		// Drags that leave the window still end here.
		SDL_CaptureMouse(down ? SDL_TRUE : SDL_FALSE);
		break;
	}

	case SDL_MOUSEWHEEL:
		engine.MouseWheel(engine.mouseX, engine.mouseY, event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
		break;

	case SDL_DROPFILE:
		engine.FileDrop(ByteString(event.drop.file));
		SDL_free(event.drop.file);
		break;

	default:
		break;
	}
}
