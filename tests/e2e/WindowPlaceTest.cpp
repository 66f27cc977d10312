// The window's place under a window manager that draws borders, which it reports only once
// it has framed the window: starts and quits must give back the same place every time.
#include "ProgramSupport.h"
#include "platform/TestDirectory.h"
#include <gtest/gtest.h>
#include <json/json.h>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>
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
		// The window's size without the frame; not stored.
		int width = 0;
		int height = 0;
	};

	// The program window's place and size on the screen, from xdotool's shell-style report.
	std::optional<Place> ReadPlace()
	{
		auto [status, output] = RunCommand("xdotool search --onlyvisible --name '^Orvane$' getwindowgeometry --shell %1 2>/dev/null");
		Place place;
		auto x = output.find("\nX="), y = output.find("\nY="), width = output.find("\nWIDTH="), height = output.find("\nHEIGHT=");
		if (status != 0 || x == std::string::npos || y == std::string::npos || width == std::string::npos || height == std::string::npos ||
		    std::sscanf(output.c_str() + x, "\nX=%d", &place.x) != 1 || std::sscanf(output.c_str() + y, "\nY=%d", &place.y) != 1 ||
		    std::sscanf(output.c_str() + width, "\nWIDTH=%d", &place.width) != 1 || std::sscanf(output.c_str() + height, "\nHEIGHT=%d", &place.height) != 1)
		{
			return std::nullopt;
		}
		return place;
	}

	// The place once the window is shown and has stopped moving or growing (a window manager
	// frames and moves it in its first moments). seen: every place it stood at since it was
	// first shown, in order, read as often as the tools allow.
	std::optional<Place> SettledPlace(std::vector<Place> *seen = nullptr)
	{
		std::optional<Place> last;
		auto sameAs = [](const std::optional<Place> &a, const std::optional<Place> &b) {
			return a && b && a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height;
		};
		auto stillSince = std::chrono::steady_clock::now();
		bool settled = WaitFor([&] {
			auto place = ReadPlace();
			auto now = std::chrono::steady_clock::now();
			if (!sameAs(place, last))
			{
				stillSince = now;
				if (place && seen)
				{
					seen->push_back(*place);
				}
			}
			last = place;
			return last && now - stillSince >= 500ms;
		}, 15s);
		return settled ? last : std::nullopt;
	}

	std::string Describe(const std::vector<Place> &places)
	{
		std::string text;
		for (auto &place : places)
		{
			text += " " + std::to_string(place.x) + "," + std::to_string(place.y) + " " + std::to_string(place.width) + "x" + std::to_string(place.height);
		}
		return text;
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
			ASSERT_TRUE(WaitFor(WindowManagerRuns, 30s)) << TakeFile(work / "openbox.log");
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
		// place on the screen and the stored "WindowX" and "WindowY". seen: as for
		// SettledPlace.
		std::pair<Place, Place> StartAndQuit(std::vector<Place> *seen = nullptr)
		{
			Program program(data.Path(), log);
			EXPECT_GT(program.pid, 0);
			auto place = SettledPlace(seen);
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
			std::vector<Place> seen;
			auto [place, stored] = StartAndQuit(&seen);
			// A new window is shown in the middle of the screen, where the first start stood
			// and stored its place: the window of a later start never stands beside that
			// place, not even while the window manager's borders are new to the program.
			EXPECT_EQ(seen.size(), 1u) << "places:" << Describe(seen);
			EXPECT_EQ(stored.x, firstStored.x);
			EXPECT_EQ(stored.y, firstStored.y);
			EXPECT_EQ(place.x, firstPlace.x);
			EXPECT_EQ(place.y, firstPlace.y);
		}
	}
}

namespace
{
	// Where the program window's own area lies on the screen, from the X server itself: the
	// place xdotool reports adds the frame's borders once more under a window manager.
	std::optional<Place> ScreenArea()
	{
		auto [status, output] = RunCommand("xdotool search --onlyvisible --name '^Orvane$' 2>/dev/null");
		Display *display = XOpenDisplay(nullptr);
		if (status != 0 || output.empty() || !display)
		{
			if (display)
			{
				XCloseDisplay(display);
			}
			return std::nullopt;
		}
		auto id = Window(std::stoul(output));
		XWindowAttributes attributes;
		::Window child;
		Place area;
		bool known = XGetWindowAttributes(display, id, &attributes) &&
			XTranslateCoordinates(display, id, DefaultRootWindow(display), 0, 0, &area.x, &area.y, &child);
		area.width = attributes.width;
		area.height = attributes.height;
		XCloseDisplay(display);
		return known ? std::optional<Place>(area) : std::nullopt;
	}

	// Run on a 1600 by 1000 screen: a first start there switches itself to twice the size.
	class LargeScreenPlaceTest : public WindowPlaceTest
	{
	protected:
		// Once the window has its doubled size and has stopped moving, the place and the
		// area on the screen; then a quit.
		std::pair<Place, Place> StartDoubledAndQuit()
		{
			Program program(data.Path(), log);
			EXPECT_GT(program.pid, 0);
			EXPECT_TRUE(WaitFor([] {
				auto place = ReadPlace();
				return place && place->width == 1258 && place->height == 848;
			}, 15s)) << TakeFile(log);
			auto place = SettledPlace();
			auto area = ScreenArea();
			EXPECT_TRUE(place && area) << TakeFile(log);
			EXPECT_TRUE(WaitFor([&program] { return CatchesSignal(program.pid, SIGTERM); }, 10s));
			kill(program.pid, SIGTERM);
			EXPECT_EQ(program.Wait(10s), 0) << TakeFile(log);
			return { place.value_or(Place{ -1, -1 }), area.value_or(Place{ -1, -1 }) };
		}
	};

	TEST_F(LargeScreenPlaceTest, TheFirstStartsDoubledWindowStaysOnTheScreen)
	{
		auto [firstPlace, firstArea] = StartDoubledAndQuit();
		EXPECT_GE(firstArea.x, 0);
		EXPECT_GE(firstArea.y, 0);
		EXPECT_LE(firstArea.x + firstArea.width, 1600);
		EXPECT_LE(firstArea.y + firstArea.height, 1000);
		Json::Value stored;
		std::istringstream(TakeFile(data / "vorlix.pref")) >> stored;
		EXPECT_EQ(stored["Scale"].asInt(), 2);
		// The next start is no first start: the stored place comes back as it was.
		auto [place, area] = StartDoubledAndQuit();
		EXPECT_EQ(place.x, firstPlace.x);
		EXPECT_EQ(place.y, firstPlace.y);
		EXPECT_EQ(area.x, firstArea.x);
		EXPECT_EQ(area.y, firstArea.y);
	}
}
