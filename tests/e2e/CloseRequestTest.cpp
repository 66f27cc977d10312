// The program's window ended from the X side: closed the way a window manager asks a client
// to close (the WM_DELETE_WINDOW protocol message), or its connection to the server lost.
#include "ProgramSupport.h"
#include "platform/TestDirectory.h"
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <memory>

namespace
{
	using namespace e2e;

	struct DisplayCloser
	{
		void operator()(Display *display) const
		{
			XCloseDisplay(display);
		}
	};

	// The program's mapped window, by its title.
	std::optional<Window> FindProgramWindow()
	{
		Window window = 0;
		bool found = WaitFor([&window] {
			auto [status, output] = RunCommand("xdotool search --onlyvisible --name '^Orvane$' 2>/dev/null");
			if (status != 0 || output.empty())
			{
				return false;
			}
			window = Window(std::stoul(output.substr(0, output.find('\n'))));
			return true;
		}, 15s);
		if (!found)
		{
			return std::nullopt;
		}
		return window;
	}

	void SendCloseRequest(Display *display, Window window)
	{
		XEvent event{};
		event.xclient.type = ClientMessage;
		event.xclient.window = window;
		event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
		event.xclient.format = 32;
		event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
		event.xclient.data.l[1] = CurrentTime;
		XSendEvent(display, window, False, NoEventMask, &event);
		XFlush(display);
	}

	// The program started on the case's display with its window shown, and a connection of
	// the test's own to that display.
	class ShownProgramTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			unsetenv("SDL_VIDEODRIVER");
			if (!RequireTools({ "xdotool" }))
			{
				return;
			}
			display.reset(XOpenDisplay(nullptr));
			if (!display)
			{
				GTEST_SKIP() << "no X display";
			}
			program.emplace(data.Path(), log);
			ASSERT_GT(program->pid, 0);
			window = FindProgramWindow();
			ASSERT_TRUE(window) << TakeFile(log);
		}

		std::unique_ptr<Display, DisplayCloser> display;
		TestDirectory data;
		TestDirectory work;
		ByteString log = work / "program.log";
		std::optional<Program> program;
		std::optional<Window> window;
	};

	class CloseRequestTest : public ShownProgramTest
	{
	};

	TEST_F(CloseRequestTest, CloseRequestEndsTheProgramWithStatusZeroAndStoresItsPreferences)
	{
		// The request waits on the program's X connection until SDL reads its events.
		SendCloseRequest(display.get(), *window);
		auto status = program->Wait(10s);
		ASSERT_TRUE(status) << "no exit after the close request\n" << TakeFile(log);
		EXPECT_EQ(*status, 0) << TakeFile(log);
		auto prefs = TakeFile(data / "vorlix.pref");
		EXPECT_NE(prefs.find("\"WindowX\""), std::string::npos) << prefs;
		EXPECT_NE(prefs.find("\"WindowY\""), std::string::npos) << prefs;
		EXPECT_EQ(TakeFile(data / "crash.log"), "");
	}

	class LostDisplayTest : public ShownProgramTest
	{
	};

	TEST_F(LostDisplayTest, TheProgramEndsWithStatusOneWhenItsDisplayConnectionCloses)
	{
		// The server closes the connection of the window's client, as it does for every
		// client when it ends; without a handler of its own the program then waits on the
		// dead connection for good.
		XKillClient(display.get(), *window);
		XSync(display.get(), False);
		auto status = program->Wait(20s);
		ASSERT_TRUE(status) << "the program did not end once its display connection was gone\n" << TakeFile(log);
		EXPECT_EQ(*status, 1) << TakeFile(log);
		EXPECT_NE(TakeFile(log).find("the connection to the X display was lost"), std::string::npos) << TakeFile(log);
	}
}
