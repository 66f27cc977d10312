// The window's place under a window manager that draws borders, which it reports only once
// it has framed the window: starts and quits must give back the same place every time.
#include "ProgramSupport.h"
#include "platform/TestDirectory.h"
#include <gtest/gtest.h>
#include <json/json.h>
#include <sstream>
// Last: Xlib's macros clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace
{
	using namespace e2e;

	// A window manager owns the display once the root names its check window.
	bool WindowManagerRuns()
	{
		Display *display = XOpenDisplay(nullptr);
		if (!display)
		{
			return false;
		}
		Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
		bool found = false;
		if (check != None)
		{
			Atom type;
			int format;
			unsigned long count, after;
			unsigned char *data = nullptr;
			if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success)
			{
				found = count == 1;
			}
			if (data)
			{
				XFree(data);
			}
		}
		XCloseDisplay(display);
		return found;
	}

	struct Place
	{
		int x = 0;
		int y = 0;
	};

	// The program window's place on the screen, from xdotool's shell-style report.
	std::optional<Place> ReadPlace()
	{
		auto [status, output] = RunCommand("xdotool search --onlyvisible --name '^Orvane$' getwindowgeometry --shell %1 2>/dev/null");
		Place place;
		auto x = output.find("\nX="), y = output.find("\nY=");
		if (status != 0 || x == std::string::npos || y == std::string::npos ||
		    std::sscanf(output.c_str() + x, "\nX=%d", &place.x) != 1 || std::sscanf(output.c_str() + y, "\nY=%d", &place.y) != 1)
		{
			return std::nullopt;
		}
		return place;
	}

	// The place once the window is shown and has stopped moving (a window manager frames and
	// moves it in its first moments).
	std::optional<Place> SettledPlace()
	{
		std::optional<Place> last;
		bool settled = WaitFor([&last] {
			auto place = ReadPlace();
			bool same = place && last && place->x == last->x && place->y == last->y;
			last = place;
			if (!same)
			{
				std::this_thread::sleep_for(250ms);
			}
			return same;
		}, 15s);
		return settled ? last : std::nullopt;
	}

	class WindowPlaceTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			unsetenv("SDL_VIDEODRIVER");
			if (!std::getenv("DISPLAY"))
			{
				GTEST_SKIP() << "no X display";
			}
			if (!RequireTools({ "xdotool", "openbox" }))
			{
				return;
			}
			ASSERT_FALSE(WindowManagerRuns()) << "another window manager owns the display";
			windowManager.emplace(std::vector<ByteString>{ "/bin/sh", "-c", "exec openbox" }, work / "openbox.log");
			ASSERT_TRUE(WaitFor(WindowManagerRuns, 10s)) << TakeFile(work / "openbox.log");
		}

		void TearDown() override
		{
			if (windowManager)
			{
				kill(windowManager->pid, SIGTERM);
				windowManager->Wait(5s);
			}
		}

		// One start, to the window on the screen, and a quit as a desktop asks for it; the
		// place on the screen and the stored "WindowX" and "WindowY".
		std::pair<Place, Place> StartAndQuit()
		{
			Program program(data.Path(), log);
			EXPECT_GT(program.pid, 0);
			auto place = SettledPlace();
			EXPECT_TRUE(place) << TakeFile(log);
			EXPECT_TRUE(WaitFor([&program] {
				return CatchesSignal(program.pid, SIGTERM);
			}, 10s));
			kill(program.pid, SIGTERM);
			EXPECT_EQ(program.Wait(10s), 0) << TakeFile(log);
			Json::Value stored;
			std::istringstream(TakeFile(data / "vorlix.pref")) >> stored;
			return { place.value_or(Place{ -1, -1 }), Place{ stored["WindowX"].asInt(), stored["WindowY"].asInt() } };
		}

		std::optional<Program> windowManager;
		TestDirectory data;
		TestDirectory work;
		ByteString log = work / "program.log";
	};

	TEST_F(WindowPlaceTest, EveryStartGivesBackTheSamePlace)
	{
		auto [firstPlace, firstStored] = StartAndQuit();
		for (int start = 2; start <= 3; start++)
		{
			SCOPED_TRACE("start " + std::to_string(start));
			auto [place, stored] = StartAndQuit();
			EXPECT_EQ(stored.x, firstStored.x);
			EXPECT_EQ(stored.y, firstStored.y);
			EXPECT_EQ(place.x, firstPlace.x);
			EXPECT_EQ(place.y, firstPlace.y);
		}
	}
}
