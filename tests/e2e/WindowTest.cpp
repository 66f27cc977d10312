// Starts the built program on the virtual display, finds its window, looks at it, closes
// it with keys, and makes it fault.
#include "ProgramSupport.h"
#include "platform/TestDirectory.h"
#include <gtest/gtest.h>
#include <fstream>

namespace
{
	using namespace e2e;

	// The colour of the band along the top of the window shown while there is no game screen.
	constexpr std::uint32_t bandColour = 0x283C78;

	struct Image
	{
		int width = 0;
		int height = 0;
		std::vector<unsigned char> rgb;

		std::uint32_t At(int x, int y) const
		{
			auto *p = &rgb[(std::size_t(y) * width + x) * 3];
			return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
		}
	};

	// A binary PPM of 8-bit samples, as ImageMagick writes it.
	std::optional<Image> ReadPpm(const ByteString &path)
	{
		std::ifstream in(path, std::ios::binary);
		std::string magic;
		int maximum = 0;
		Image image;
		in >> magic >> image.width >> image.height >> maximum;
		in.get();
		if (!in || magic != "P6" || maximum != 255)
		{
			return std::nullopt;
		}
		image.rgb.resize(std::size_t(image.width) * image.height * 3);
		in.read(reinterpret_cast<char *>(image.rgb.data()), std::streamsize(image.rgb.size()));
		if (!in)
		{
			return std::nullopt;
		}
		return image;
	}

	bool Near(std::uint32_t a, std::uint32_t b, int tolerance)
	{
		for (int shift = 0; shift < 24; shift += 8)
		{
			if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance)
			{
				return false;
			}
		}
		return true;
	}

	struct WindowGeometry
	{
		std::string id;
		int x = 0;
		int y = 0;
		int width = 0;
		int height = 0;
	};

	// The program's window once it is mapped, with its place on the screen.
	std::optional<WindowGeometry> FindWindow()
	{
		WindowGeometry geometry;
		bool found = WaitFor([&geometry] {
			auto [status, output] = RunCommand("xdotool search --onlyvisible --name '^Orvane$' 2>/dev/null");
			if (status != 0 || output.empty())
			{
				return false;
			}
			geometry.id = output.substr(0, output.find('\n'));
			auto [geometryStatus, description] = RunCommand("xdotool getwindowgeometry " + geometry.id + " 2>/dev/null");
			auto position = description.find("Position: ");
			auto size = description.find("Geometry: ");
			return geometryStatus == 0 && position != std::string::npos && size != std::string::npos &&
				std::sscanf(description.c_str() + position, "Position: %d,%d", &geometry.x, &geometry.y) == 2 &&
				std::sscanf(description.c_str() + size, "Geometry: %dx%d", &geometry.width, &geometry.height) == 2;
		}, 15s);
		if (!found)
		{
			return std::nullopt;
		}
		return geometry;
	}

	// One capture of the whole screen, checked as PPM and kept as PNG in the build tree for a
	// person to look at.
	std::optional<Image> Screenshot(const ByteString &directory, const std::string &keepAs)
	{
		auto ppm = directory + "/" + keepAs + ".ppm";
		auto png = std::string(VORLIX_BINARY_DIR) + "/" + keepAs + ".png";
		if (RunCommand("import -window root -depth 8 'ppm:" + ppm + "'").first != 0)
		{
			return std::nullopt;
		}
		RunCommand("convert '" + ppm + "' '" + png + "'");
		return ReadPpm(ppm);
	}

	// Ctrl+Q asks, Return confirms; the program ends with status 0. Without a window manager
	// the window has the keyboard only once it is given the focus; the question darkens the
	// window behind it.
	void QuitWithKeys(Program &program, const WindowGeometry &window, const TestDirectory &work, const ByteString &log)
	{
		RunCommand("xdotool mousemove --window " + window.id + " 300 200");
		ASSERT_TRUE(WaitFor([&] {
			RunCommand("xdotool windowfocus --sync " + window.id + " key ctrl+q");
			return WaitFor([&] {
				auto shot = Screenshot(work.Path(), "e2e-quit-prompt");
				return shot && !Near(shot->At(window.x + 5, window.y + 5), bandColour, 2);
			}, 1s);
		}, 10s)) << TakeFile(log);
		RunCommand("xdotool key Return");
		auto status = program.Wait(10s);
		ASSERT_TRUE(status) << TakeFile(log);
		EXPECT_EQ(*status, 0) << TakeFile(log);
	}

	class WindowTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The real display, not the headless driver of the unit tests.
			unsetenv("SDL_VIDEODRIVER");
			for (auto tool : { "xdotool", "import" })
			{
				if (!HaveTool(tool))
				{
					GTEST_SKIP() << tool << " is not installed";
				}
			}
			if (!std::getenv("DISPLAY"))
			{
				GTEST_SKIP() << "no X display";
			}
		}

		TestDirectory data;
		TestDirectory work;
	};

	TEST_F(WindowTest, ShowsItsWindowClosesCleanlyAndReportsAFault)
	{
		auto log = work / "program.log";
		std::pair<int, int> firstPosition;
		{
			Program program(data.Path(), log);
			ASSERT_GT(program.pid, 0);
			auto window = FindWindow();
			ASSERT_TRUE(window) << TakeFile(log);
			// A first start on a 1024 by 768 screen keeps scale 1.
			EXPECT_EQ(window->width, 629);
			EXPECT_EQ(window->height, 424);
			firstPosition = { window->x, window->y };

			std::optional<Image> shot;
			// The first frame follows the window by a little.
			ASSERT_TRUE(WaitFor([&] {
				shot = Screenshot(work.Path(), "e2e-window");
				return shot && shot->width == 1024 && Near(shot->At(window->x + 5, window->y + 5), bandColour, 2);
			}, 10s)) << TakeFile(log);
			EXPECT_EQ(shot->height, 768);
			EXPECT_TRUE(Near(shot->At(window->x + 600, window->y + 40), bandColour, 2));
			EXPECT_EQ(shot->At(window->x + 5, window->y + 300), 0u);
			EXPECT_EQ(shot->At(window->x + 628, window->y + 423), 0u);
			// The title is drawn in white on the band.
			int bright = 0;
			for (int y = 16; y < 32; y++)
			{
				for (int x = 14; x < 80; x++)
				{
					bright += shot->At(window->x + x, window->y + y) == 0xFFFFFF;
				}
			}
			EXPECT_GT(bright, 30);

			QuitWithKeys(program, *window, work, log);
		}
		auto prefs = TakeFile(data / "vorlix.pref");
		EXPECT_NE(prefs.find("\"WindowX\""), std::string::npos) << prefs;
		EXPECT_NE(prefs.find("\"WindowY\""), std::string::npos) << prefs;

		PutFile(data / "crash.log", "the older report");
		{
			Program program(data.Path(), log);
			auto window = FindWindow();
			ASSERT_TRUE(window) << TakeFile(log);
			// The position of the first run is restored as it was.
			EXPECT_EQ(window->x, firstPosition.first);
			EXPECT_EQ(window->y, firstPosition.second);
			std::optional<Image> shot;
			ASSERT_TRUE(WaitFor([&] {
				shot = Screenshot(work.Path(), "e2e-window-second");
				return shot && shot->width == 1024 && Near(shot->At(window->x + 5, window->y + 5), bandColour, 2);
			}, 10s)) << TakeFile(log);
			kill(program.pid, SIGSEGV);
			ASSERT_TRUE(WaitFor([&] {
				return TakeFile(data / "crash.log").rfind("ERROR - Details: Memory read/write error\n", 0) == 0;
			}, 10s)) << TakeFile(log);
			EXPECT_EQ(TakeFile(data / "crash.prev.log"), "the older report");
			// The report over the dimmed last frame; black turns to the tint.
			ASSERT_TRUE(WaitFor([&] {
				shot = Screenshot(work.Path(), "e2e-fault");
				return shot && Near(shot->At(window->x + 5, window->y + 400), 0x0E5E8B, 3);
			}, 10s));
			EXPECT_FALSE(program.Wait(200ms)) << "the fault screen waits for the window to close";
			// SDL turns SIGTERM into a quit request.
			kill(program.pid, SIGTERM);
			auto status = program.Wait(10s);
			ASSERT_TRUE(status);
			EXPECT_EQ(*status, 255);
		}
		auto report = TakeFile(data / "crash.log");
		EXPECT_NE(report.find("\nVersion: 1.5.8 X86_64-LINUX-GCC MOD 8 UPSTREAM 387 LUACONSOLE HTTPS\n"), std::string::npos);
		EXPECT_NE(report.find("\nStack trace; Main is at 0x"), std::string::npos);
		EXPECT_NE(TakeFile(log).find("ERROR - Details: Memory read/write error\n"), std::string::npos);
	}

	TEST_F(WindowTest, StartsAndQuitsWithTheNetworkDisabled)
	{
		auto log = work / "program.log";
		Program program(data.Path(), log, { "disable-network" });
		ASSERT_GT(program.pid, 0);
		auto window = FindWindow();
		ASSERT_TRUE(window) << TakeFile(log);
		QuitWithKeys(program, *window, work, log);
	}
}
