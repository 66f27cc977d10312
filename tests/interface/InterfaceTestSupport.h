// Shared fixture of the interface tests: an engine with a hand-driven clock, watched
// text input and clipboard seams, and windows and components that record what reaches them.
#pragma once
#include "graphics/Graphics.h"
#include "interface/Component.h"
#include "interface/Engine.h"
#include "interface/Keys.h"
#include "interface/Window.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace interface_test
{
	// Kept apart from the fake because the engine takes ownership of the fake through a
	// unique_ptr; the counts stay readable in the fixture.
	struct TextInputLog
	{
		int starts = 0;
		int stops = 0;
		std::vector<Rect> rects;
	};

	// Holds only a reference to its log, so the log has to outlive the engine that owns this
	// object.
	class FakeTextInput : public ui::TextInputControl
	{
	public:
		explicit FakeTextInput(TextInputLog &log) : log(log)
		{
		}

		void Start() override
		{
			log.starts++;
		}

		void Stop() override
		{
			log.stops++;
		}

		void SetRect(Vec2<int> position, Vec2<int> size) override
		{
			// Calls are appended rather than overwritten, so a test can see repeated placements
			// and their order.
			log.rects.push_back(Rect(position, size));
		}

	private:
		TextInputLog &log;
	};

	// A clipboard in memory that starts empty. Tests read the public text field by casting
	// engine.clipboard back to this type.
	class FakeClipboard : public ui::Clipboard
	{
	public:
		void SetText(const ByteString &newText) override
		{
			text = newText;
		}

		ByteString GetText() override
		{
			return text;
		}

		ByteString text;
	};

	// Every window and component of a test writes into one log, so that order across
	// them shows.
	using EventLog = std::vector<std::string>;

	// Records what reaches a window as "name.Event details". Apart from OnTryExit and OnTryOkay,
	// the overrides do not call the ui::Window versions, so the default reaction to those events
	// does not run.
	class ProbeWindow : public ui::Window
	{
	public:
		ProbeWindow(std::string name, EventLog &log, Vec2<int> position = { 0, 0 }, Vec2<int> size = { 100, 100 }) :
			ui::Window(position, size), name(std::move(name)), log(log)
		{
		}

		~ProbeWindow() override
		{
			// Makes the moment of destruction visible in the log, which must therefore still exist
			// when the window dies.
			Note("Deleted");
		}

		void Note(const std::string &what)
		{
			log.push_back(name + "." + what);
		}

		void OnTick() override
		{
			// Noted before the hook runs, so whatever the hook logs comes after "Tick".
			Note("Tick");
			if (onTick)
			{
				onTick();
			}
		}

		void OnFocus() override
		{
			Note("Focus");
		}

		void OnBlur() override
		{
			Note("Blur");
		}

		void OnFileDrop(const ByteString &path) override
		{
			Note("FileDrop " + path);
		}

		void OnTryExit(ui::TryExitReason reason) override
		{
			// Noted before the base handler, so events it sets off follow this entry.
			Note("TryExit " + std::to_string(int(reason)));
			ui::Window::OnTryExit(reason);
		}

		void OnTryOkay(int reason) override
		{
			Note("TryOkay " + std::to_string(reason));
			ui::Window::OnTryOkay(reason);
		}

		void OnMouseMove(int x, int y, int dx, int dy) override
		{
			// Position first, then movement: a window "w" logs "w.MouseMove 5,6 1,0" for a move to
			// (5, 6) by one pixel right.
			Note("MouseMove " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(dx) + "," + std::to_string(dy));
		}

		void OnMouseDown(int x, int y, unsigned button) override
		{
			Note("MouseDown " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(button));
		}

		void OnMouseUp(int x, int y, unsigned button) override
		{
			Note("MouseUp " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(button));
		}

		void OnMouseWheel(int x, int y, int d) override
		{
			Note("MouseWheel " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(d));
		}

		void OnKeyPress(int key, int, bool, bool, bool, bool) override
		{
			Note("KeyPress " + std::to_string(key));
		}

		void OnKeyRelease(int key, int, bool, bool, bool, bool) override
		{
			Note("KeyRelease " + std::to_string(key));
		}

		void OnTextInput(const String &) override
		{
			Note("TextInput");
		}

		void OnTextEditing(const String &text) override
		{
			// Records the length only; OnTextInput records no more than that it was called.
			Note("TextEditing " + std::to_string(text.size()));
		}

		std::string name;
		EventLog &log;
		// Runs after the window's own tick work, as a screen's hook that polls its model.
		std::function<void()> onTick;
	};

	// Component counterpart of ProbeWindow. Mouse entries carry the coordinates exactly as
	// received, which lets tests check the translation done by windows and panels; the button is
	// left out.
	class ProbeComponent : public ui::Component
	{
	public:
		ProbeComponent(std::string name, EventLog &log, Vec2<int> position, Vec2<int> size) :
			ui::Component(position, size), name(std::move(name)), log(log)
		{
		}

		void Note(const std::string &what, int x, int y)
		{
			log.push_back(name + "." + what + " " + std::to_string(x) + "," + std::to_string(y));
		}

		void Note(const std::string &what)
		{
			log.push_back(name + "." + what);
		}

		void Tick() override
		{
			Note("Tick");
		}

		void Draw(Vec2<int> screenPosition) override
		{
			// The base class draws first, so the entry stands for a finished draw.
			ui::Component::Draw(screenPosition);
			Note("Draw", screenPosition.x, screenPosition.y);
		}

		void OnMouseHover(int x, int y) override
		{
			Note("Hover", x, y);
		}

		void OnMouseEnter(int x, int y) override
		{
			Note("Enter", x, y);
		}

		void OnMouseLeave(int x, int y) override
		{
			Note("Leave", x, y);
		}

		void OnMouseDown(int x, int y, unsigned) override
		{
			Note("MouseDown", x, y);
		}

		void OnMouseUp(int x, int y, unsigned) override
		{
			Note("MouseUp", x, y);
		}

		void OnMouseClick(int x, int y, unsigned) override
		{
			// Noted before the hook, which may change the interface or add entries of its own.
			Note("Click", x, y);
			if (onClick)
			{
				onClick();
			}
		}

		void OnMouseWheelInside(int x, int y, int) override
		{
			Note("WheelInside", x, y);
		}

		void OnKeyPress(int key, int, bool, bool, bool, bool) override
		{
			Note("KeyPress " + std::to_string(key));
		}

		void OnTextInput(const String &) override
		{
			Note("TextInput");
		}

		void OnFocus() override
		{
			Note("Focus");
		}

		void OnDefocus() override
		{
			Note("Defocus");
		}

		std::string name;
		EventLog &log;
		std::function<void()> onClick;
	};

	class InterfaceTest : public ::testing::Test
	{
	protected:
		// The clock lambda reads now at each call, so a test moves time by assigning to now.
		InterfaceTest() :
			engine([this] { return now; }, std::make_unique<FakeTextInput>(textInput), std::make_unique<FakeClipboard>())
		{
			engine.graphics = std::make_unique<Graphics>();
		}

		// Drops the entries recorded so far.
		void ClearLog()
		{
			log.clear();
		}

		// The entries of the log that start with prefix.
		std::vector<std::string> LogOf(const std::string &prefix) const
		{
			std::vector<std::string> result;
			for (auto &entry : log)
			{
				// An entry shorter than prefix does not match. Including the dot, as in "c.",
				// keeps out names that merely begin with c.
				if (entry.compare(0, prefix.size(), prefix) == 0)
				{
					result.push_back(entry);
				}
			}
			return result;
		}

		Pixel PixelAt(int x, int y) const
		{
			// The buffer is stored row by row: (3, 2) is element 2 * Width + 3. Both coordinates
			// must lie inside the buffer.
			return engine.graphics->Data()[y * Graphics::Width + x];
		}

		std::uint32_t now = 1000;
		TextInputLog textInput;
		EventLog log;
		// Declared last so that it is destroyed first: its windows write "Deleted" into log and
		// its text input refers to textInput, and both must still be alive then.
		ui::Engine engine;
	};
}
