#include "interface/Engine.h"
#include "graphics/Graphics.h"
#include "interface/ConfirmPrompt.h"
#include "interface/SdlSystem.h"
#include "interface/Window.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace ui
{
	// The darkening of a covered window's picture reaches its full strength after this
	// many frames.
	constexpr std::int32_t backdropFadeFrames = 20;

	class Engine::DispatchScope
	{
	public:
		// spared: a window whose own code may still run after this call returns (the
		// constructor of a window that shows itself), so it is not deleted here.
		explicit DispatchScope(Engine &engine, Window *spared = nullptr) : engine(engine), spared(spared)
		{
			engine.dispatchDepth++;
		}

		~DispatchScope()
		{
			// Still counted while afterDispatch and the deletions run: what they set off is
			// itself a call into the windows and must not run them again.
			if (engine.dispatchDepth == 1)
			{
				if (engine.afterDispatch)
				{
					engine.afterDispatch();
				}
				engine.DeleteOrphanedWindows(spared);
			}
			engine.dispatchDepth--;
		}

		DispatchScope(const DispatchScope &) = delete;
		DispatchScope &operator=(const DispatchScope &) = delete;

	private:
		Engine &engine;
		Window *spared;
	};

	std::uint32_t Engine::SystemMilliseconds()
	{
		auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
		// Wraps like the system counter it stands for.
		return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
	}

	Engine::Engine(MillisecondClock clock, std::unique_ptr<TextInputControl> textInputControl, std::unique_ptr<Clipboard> clipboard) :
		tickMs(clock()),
		clock(std::move(clock)),
		textInputControl(textInputControl ? std::move(textInputControl) : std::make_unique<SdlTextInputControl>()),
		clipboard(clipboard ? std::move(clipboard) : std::make_unique<SdlClipboard>())
	{
	}

	Engine::~Engine()
	{
		auto *window = activeWindow;
		activeWindow = nullptr;
		delete window;
		while (!coveredWindows.empty())
		{
			window = coveredWindows.back();
			coveredWindows.pop_back();
			delete window;
		}
		DeleteOrphanedWindows(nullptr);
	}

	void Engine::ForgetWindow(Window *window)
	{
		std::erase(orphanedWindows, window);
	}

	void Engine::DeleteOrphanedWindows(Window *spared)
	{
		bool keepSpared = false;
		while (!orphanedWindows.empty())
		{
			auto *window = orphanedWindows.back();
			orphanedWindows.pop_back();
			if (window == spared)
			{
				keepSpared = true;
				continue;
			}
			// Its destructor may close or orphan windows in turn; those join the list.
			delete window;
		}
		if (keepSpared)
		{
			orphanedWindows.push_back(spared);
		}
	}

	void Engine::ShowWindow(Window *window)
	{
		// Windows show themselves from their constructors: one that a hook below orphans
		// during this call is deleted by a later call, once its constructor is done.
		DispatchScope scope(*this, window);
		ForgetWindow(window);
		CloseWindow(window);
		if (activeWindow)
		{
			windowChangePending = true;
		}
		if (window->position.x == -1)
		{
			window->position.x = (Graphics::Width - window->size.x) / 2;
		}
		if (window->position.y == -1)
		{
			window->position.y = (Graphics::Height - window->size.y) / 2;
		}
		window->size.x = std::min(window->size.x, Graphics::Width);
		window->size.y = std::min(window->size.y, Graphics::Height);
		window->position.x = std::clamp(window->position.x, 0, Graphics::Width);
		window->position.y = std::clamp(window->position.y, 0, Graphics::Height);
		if (activeWindow)
		{
			Backdrop backdrop;
			backdrop.pixels.assign(graphics->Data(), graphics->Data() + Graphics::Width * Graphics::Height);
			backdrops.push_back(std::move(backdrop));
			auto *covered = activeWindow;
			coveredWindows.push_back(covered);
			savedMousePositions.push_back(Vec2<int>(mouseX, mouseY));
			activeWindow = window;
			covered->DoBlur();
			return;
		}
		activeWindow = window;
	}

	void Engine::CloseWindow(Window *window)
	{
		DispatchScope scope(*this);
		auto onStack = [this, window] {
			return window == activeWindow || std::find(coveredWindows.begin(), coveredWindows.end(), window) != coveredWindows.end();
		};
		// One window at a time from the top, so that a focus hook of an uncovered window
		// that closes windows itself cannot make this close too many.
		while (onStack())
		{
			auto *top = activeWindow;
			if (top != window && top->selfOwned)
			{
				// Nobody else will delete it, and it may be running the handler that
				// closes window: deleted once the outermost call has returned.
				orphanedWindows.push_back(top);
			}
			if (CloseTopWindow())
			{
				break;
			}
		}
	}

	bool Engine::CloseTopWindow()
	{
		DispatchScope scope(*this);
		if (coveredWindows.empty())
		{
			activeWindow = nullptr;
			return true;
		}
		backdrops.pop_back();
		auto *uncovered = coveredWindows.back();
		activeWindow = uncovered;
		coveredWindows.pop_back();
		auto saved = savedMousePositions.back();
		savedMousePositions.pop_back();
		uncovered->DoFocus();
		if (activeWindow != uncovered)
		{
			// The focus hook changed the stack; the window now on top has been told.
			return activeWindow == nullptr;
		}
		previousMouseX = saved.x;
		previousMouseY = saved.y;
		uncovered->DoMouseMove(mouseX, mouseY, mouseX - saved.x, mouseY - saved.y);
		previousMouseX = mouseX;
		previousMouseY = mouseY;
		windowChangePending = true;
		return false;
	}

	void Engine::Draw()
	{
		DispatchScope scope(*this);
		bool coversBuffer = activeWindow && activeWindow->position == Vec2<int>(0, 0) && activeWindow->size == Vec2<int>(Graphics::Width, Graphics::Height);
		if (backdrops.empty() || coversBuffer)
		{
			graphics->Clear();
		}
		else
		{
			auto &backdrop = backdrops.back();
			std::copy(backdrop.pixels.begin(), backdrop.pixels.end(), graphics->Data());
			auto n = backdrop.frameCount;
			if (n <= backdropFadeFrames)
			{
				auto alpha = std::uint32_t((1 - std::pow(0.98, n)) * 255);
				graphics->BlendFilledRect(Rect{ 0, 0, Graphics::Width, Graphics::Height }, alpha << 24);
				if (n == backdropFadeFrames)
				{
					std::copy(graphics->Data(), graphics->Data() + Graphics::Width * Graphics::Height, backdrop.pixels.begin());
				}
				backdrop.frameCount++;
			}
		}
		if (activeWindow)
		{
			activeWindow->DoDraw();
		}
	}

	void Engine::UpdateMousePosition(int x, int y)
	{
		DispatchScope scope(*this);
		mouseX = x;
		mouseY = y;
		if (activeWindow && !windowChangePending)
		{
			activeWindow->DoMouseMove(mouseX, mouseY, mouseX - previousMouseX, mouseY - previousMouseY);
		}
		previousMouseX = mouseX;
		previousMouseY = mouseY;
	}

	std::optional<std::int32_t> Engine::GetEffectiveDrawCap() const
	{
		switch (drawLimit.kind)
		{
		case DrawLimit::Kind::explicitRate:
			return drawLimit.rate;
		case DrawLimit::Kind::none:
			return std::nullopt;
		case DrawLimit::Kind::displayRefreshRate:
			break;
		}
		return displayRefreshRate;
	}

	float Engine::GetFps() const
	{
		return activeWindow ? activeWindow->fps : 1.0f;
	}

	void Engine::ConfirmExit()
	{
		if (confirmExitOpen)
		{
			return;
		}
		confirmExitOpen = true;
		new ConfirmPrompt("You are about to quit", "Are you sure you want to exit the game?", {
			[this] {
				Exit();
			},
			[this] {
				confirmExitOpen = false;
			},
		}, "Confirm");
	}

	void Engine::Exit()
	{
		DispatchScope scope(*this);
		if (activeWindow)
		{
			activeWindow->DoExit();
		}
		running = false;
	}

	void Engine::Tick()
	{
		DispatchScope scope(*this);
		if (activeWindow)
		{
			activeWindow->DoTick();
		}
		tickMs = clock();
		windowChangePending = false;
	}

	void Engine::SimTick()
	{
		DispatchScope scope(*this);
		if (activeWindow)
		{
			activeWindow->DoSimTick();
		}
	}

	bool Engine::InputAllowed() const
	{
		return activeWindow && !windowChangePending;
	}

	void Engine::MouseDown(int x, int y, unsigned button)
	{
		DispatchScope scope(*this);
		if (InputAllowed())
		{
			activeWindow->DoMouseDown(x, y, button);
		}
	}

	void Engine::MouseUp(int x, int y, unsigned button)
	{
		DispatchScope scope(*this);
		if (InputAllowed())
		{
			activeWindow->DoMouseUp(x, y, button);
		}
	}

	void Engine::MouseWheel(int x, int y, int d)
	{
		DispatchScope scope(*this);
		if (InputAllowed())
		{
			activeWindow->DoMouseWheel(x, y, d);
		}
	}

	void Engine::KeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
	{
		DispatchScope scope(*this);
		if (InputAllowed())
		{
			activeWindow->DoKeyPress(key, scan, repeat, shift, ctrl, alt);
		}
	}

	void Engine::KeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
	{
		DispatchScope scope(*this);
		if (InputAllowed())
		{
			activeWindow->DoKeyRelease(key, scan, repeat, shift, ctrl, alt);
		}
	}

	void Engine::TextInput(const String &text)
	{
		DispatchScope scope(*this);
		if (textInputActive && InputAllowed())
		{
			activeWindow->DoTextInput(text);
		}
	}

	void Engine::TextEditing(const String &chunk, std::int32_t start)
	{
		DispatchScope scope(*this);
		if (!textInputActive)
		{
			return;
		}
		if (start <= lastTextEditingStart)
		{
			textEditingBuffer.clear();
		}
		lastTextEditingStart = start;
		textEditingBuffer += chunk;
		if (InputAllowed())
		{
			activeWindow->DoTextEditing(textEditingBuffer);
		}
	}

	void Engine::FileDrop(const ByteString &path)
	{
		DispatchScope scope(*this);
		if (activeWindow)
		{
			activeWindow->DoFileDrop(path);
		}
	}

	void SetTextInputRect(Vec2<int> position, Vec2<int> size)
	{
		Engine::Ref().textInputControl->SetRect(position, size);
	}
}
