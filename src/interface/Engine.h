// The owner of the interface: the window buffer, the window stack of which only the top
// window (the active one) gets input, ticks and drawing, the pictures of covered windows,
// the pointer and text-input state and the display settings other parts read.
#pragma once
#include "common/ExplicitSingleton.h"
#include "common/String.h"
#include "common/Vec2.h"
#include "interface/Clipboard.h"
#include "interface/TextInputControl.h"
#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Graphics;

namespace ui
{
	class Window;

	// The cap on interface frames per second.
	struct DrawLimit
	{
		enum class Kind
		{
			displayRefreshRate,
			none,
			explicitRate,
		};
		Kind kind = Kind::displayRefreshRate;
		// Frames per second, for explicitRate.
		std::int32_t rate = 0;
	};

	// The front end feeds SDL events in through the input operations below and calls Tick
	// and Draw on each interface frame; positions are window-buffer coordinates.
	class Engine : public ExplicitSingleton<Engine>
	{
	public:
		// The system millisecond counter behind tickMs.
		using MillisecondClock = std::function<std::uint32_t()>;
		static std::uint32_t SystemMilliseconds();

		// Null seams take the SDL forms.
		explicit Engine(MillisecondClock clock = SystemMilliseconds,
		                std::unique_ptr<TextInputControl> textInputControl = nullptr,
		                std::unique_ptr<Clipboard> clipboard = nullptr);
		// Deletes the windows still on the stack, the active one first, then the
		// self-owned windows still waiting to be deleted.
		~Engine();

		// Makes window the active window; a window already on the stack is first closed
		// together with everything above it. Centres, shrinks and clamps its rectangle. The
		// covered window is already covered when it hears of it, so its blur hook may change
		// the stack.
		void ShowWindow(Window *window);
		// Closes window and every window above it; a window not on the stack is ignored.
		// window itself and the windows above it that have an owner are not deleted; a
		// self-owned window above it (selfOwned) is deleted once the outermost call into
		// the windows has returned, without hearing of it, unless it is shown again or
		// deletes itself first. A hook that closes windows while this runs is allowed:
		// closing stops once window is off the stack.
		void CloseWindow(Window *window);
		// Pops the active window; true when no covered window was left (the stack is
		// then empty). The uncovered window gets focus and a mouse move from the position
		// saved when it was covered.
		bool CloseTopWindow();
		// Draws one interface frame into graphics: the covered window's picture, darkened
		// over its first 21 frames, then the active window.
		void Draw();
		// The front end's pointer position becomes the engine's; the active window hears of
		// the move unless the stack just changed.
		void UpdateMousePosition(int x, int y);
		std::optional<std::int32_t> GetEffectiveDrawCap() const;
		// The active window's measured rate, 1 without one.
		float GetFps() const;

		// Asks the user to confirm quitting; confirming runs Exit. Nothing while the
		// question is already open.
		void ConfirmExit();
		// Runs the active window's exit operation and clears running, so that the main loop
		// ends and the program shuts down normally.
		void Exit();

		// One interface frame's tick: the active window's DoTick, then tickMs from the
		// clock; input flows again.
		void Tick();
		// One simulation tick of the active window (DoSimTick).
		void SimTick();

		// Pointer, key and text input reaches the active window only when there is one and
		// the stack has not changed since the last interface frame.
		bool InputAllowed() const;
		void MouseDown(int x, int y, unsigned button);
		void MouseUp(int x, int y, unsigned button);
		void MouseWheel(int x, int y, int d);
		void KeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
		void KeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
		// Text arrives only while text input is on.
		void TextInput(const String &text);
		// One composition chunk starting at offset start; a chunk that does not start
		// after the previous one begins a new composition.
		void TextEditing(const String &chunk, std::int32_t start);
		// File drops reach the active window even while the stack is changing.
		void FileDrop(const ByteString &path);

		// Whether a call of the engine into its windows is in progress: input, a tick, a draw
		// or a change of the stack.
		bool Dispatching() const
		{
			return dispatchDepth > 0;
		}
		// Run each time the outermost such call returns, when nothing of the toolkit is
		// dispatching any more, so that what a handler retired during the call can go.
		std::function<void()> afterDispatch;
		// A self-owned window that is being deleted no longer waits to be deleted by the
		// engine; run by the window's destructor.
		void ForgetWindow(Window *window);

		DrawLimit drawLimit;
		std::unique_ptr<Graphics> graphics;
		bool graveExitsConsole = false;
		// The quit confirmation of ConfirmExit is on screen.
		bool confirmExitOpen = false;
		// The system's text input has been started by a window's tick.
		bool textInputActive = false;
		std::int32_t lastTextEditingStart = INT_MAX;
		Window *activeWindow = nullptr;
		// The active window changed since the last interface frame: no pointer, key or
		// text input and no mouse moves until then.
		bool windowChangePending = false;
		// Frames per second; the front end keeps it from the display, 60 when unknown.
		std::int32_t displayRefreshRate = 60;
		bool running = false;
		bool fastQuit = true;
		bool globalQuit = true;
		// Milliseconds of the system counter sampled once per interface frame; the time
		// base of every toolkit animation.
		std::uint32_t tickMs;
		std::int32_t mouseX = 0;
		std::int32_t mouseY = 0;
		// The position last reported to the active window.
		std::int32_t previousMouseX = 0;
		std::int32_t previousMouseY = 0;
		// The text of the current input-method composition.
		String textEditingBuffer;
		bool momentumScroll = true;
		bool showAvatars = true;
		bool touchUI = false;
		std::int32_t scale = 1;
		bool resizable = false;
		bool fullscreen = false;
		bool altFullscreen = false;
		bool forceIntegerScaling = false;
		bool blurryScaling = false;

		MillisecondClock clock;
		std::unique_ptr<TextInputControl> textInputControl;
		std::unique_ptr<Clipboard> clipboard;

	private:
		// Counts one call into the windows for as long as it lives.
		class DispatchScope;

		// Deletes the self-owned windows that closing left behind, except spared, which
		// keeps waiting.
		void DeleteOrphanedWindows(Window *spared);

		int dispatchDepth = 0;
		// Self-owned windows that left the stack because a window below them was closed,
		// none of them on the stack; deleted when the outermost call into the windows
		// returns.
		std::vector<Window *> orphanedWindows;
		// The picture of the screen at the moment a window was covered.
		struct Backdrop
		{
			std::int32_t frameCount = 0;
			std::vector<std::uint32_t> pixels;
		};

		// One entry per covered window in each, bottom first.
		std::deque<Window *> coveredWindows;
		std::deque<Vec2<int>> savedMousePositions;
		std::deque<Backdrop> backdrops;
	};

	// Places the input method's candidate window next to the text being edited (buffer
	// coordinates), through the engine's text input seam; for text boxes and scripts.
	void SetTextInputRect(Vec2<int> position, Vec2<int> size);
}
