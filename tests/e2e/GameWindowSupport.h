// The program's window under the virtual display as the tests meet it: finding it,
// capturing it, giving it keys, comparing it with golden pictures, and the fixtures of a
// running game screen.
#pragma once
#include "ProgramSupport.h"
#include "platform/TestDirectory.h"
#include "common/Rect.h"
#include "common/Vec2.h"
#include "simulation/SimulationConfig.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace e2e
{
	inline bool RegeneratingGoldens()
	{
		const char *flag = std::getenv("VORLIX_REGENERATE_GOLDENS");
		return flag && std::string(flag) == "1";
	}

	// The border of the left button's tool in the tool row: the first powder, in red.
	constexpr int toolBorderX = 573;
	constexpr int toolBorderY = 385;
	constexpr std::uint32_t leftToolBorder = 0xFF0000;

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
	inline std::optional<Image> ReadPpm(const ByteString &path)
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

	inline bool Near(std::uint32_t a, std::uint32_t b, int tolerance)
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
	inline std::optional<WindowGeometry> FindWindow()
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
	inline std::optional<Image> Screenshot(const ByteString &directory, const std::string &keepAs)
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

	class WindowTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The real display, not the headless driver of the unit tests.
			unsetenv("SDL_VIDEODRIVER");
			if (!RequireTools({ "xdotool", "import" }))
			{
				return;
			}
			if (!std::getenv("DISPLAY"))
			{
				GTEST_SKIP() << "no X display";
			}
		}

		TestDirectory data;
		TestDirectory work;
	};

	// Gives the window the keyboard, without a window manager, until the test holds. A key
	// sent before the window takes the keyboard is lost and is sent again; one that arrives
	// is given seconds to show, so that a slow frame does not bring a second press of a key
	// that toggles.
	template<class Test>
	bool KeyUntil(const WindowGeometry &window, const std::string &key, Test test)
	{
		return WaitFor([&] {
			RunCommand("xdotool windowfocus --sync " + window.id + " key " + key);
			return WaitFor(test, 3s);
		}, 20s);
	}

	// The window alone, as import captures it, in PPM.
	inline std::optional<Image> WindowCapture(const WindowGeometry &window, const ByteString &directory, const std::string &keepAs)
	{
		auto ppm = directory + "/" + keepAs + ".ppm";
		if (RunCommand("import -window " + window.id + " -depth 8 'ppm:" + ppm + "'").first != 0)
		{
			return std::nullopt;
		}
		RunCommand("convert '" + ppm + "' '" + std::string(VORLIX_BINARY_DIR) + "/" + keepAs + ".png'");
		return ReadPpm(ppm);
	}

	// Waits up to 15 s for the window to match the golden PNG of tests/data/e2e (each channel
	// within 2), keeping the capture as keepAs; with VORLIX_REGENERATE_GOLDENS=1 it writes the
	// golden from the window instead. The last capture, none when it could not be taken.
	inline std::optional<Image> ExpectMatchesGolden(const WindowGeometry &window, const TestDirectory &work, const std::string &keepAs, const std::string &goldenName)
	{
		auto golden = std::string(VORLIX_SOURCE_DIR) + "/tests/data/e2e/" + goldenName;
		std::optional<Image> shot;
		if (std::getenv("VORLIX_REGENERATE_GOLDENS") && std::string(std::getenv("VORLIX_REGENERATE_GOLDENS")) == "1")
		{
			std::this_thread::sleep_for(500ms);
			shot = WindowCapture(window, work.Path(), keepAs);
			EXPECT_TRUE(shot);
			EXPECT_EQ(RunCommand("convert '" + work / (keepAs + ".ppm") + "' '" + golden + "'").first, 0);
			return shot;
		}
		auto expectedPpm = work / "golden.ppm";
		EXPECT_EQ(RunCommand("convert '" + golden + "' 'ppm:" + expectedPpm + "'").first, 0) << golden;
		auto expected = ReadPpm(expectedPpm);
		if (!expected)
		{
			ADD_FAILURE() << "cannot read " << golden;
			return std::nullopt;
		}
		int differing = 0;
		int firstX = -1, firstY = -1;
		bool matched = WaitFor([&] {
			shot = WindowCapture(window, work.Path(), keepAs);
			if (!shot || shot->width != expected->width || shot->height != expected->height)
			{
				return false;
			}
			differing = 0;
			for (int y = 0; y < shot->height; y++)
			{
				for (int x = 0; x < shot->width; x++)
				{
					if (!Near(shot->At(x, y), expected->At(x, y), 2) && !differing++)
					{
						firstX = x;
						firstY = y;
					}
				}
			}
			return differing == 0;
		}, 15s);
		EXPECT_TRUE(matched) << goldenName << ": " << differing << " pixels differ, the first at " << firstX << "," << firstY;
		return shot;
	}

	// The intro text darkens the whole window until F1 drops it; H then hides the status
	// lines, so that the pictures hold only the world and the buttons.
	inline void DropIntroAndHideHud(const WindowGeometry &window, const TestDirectory &work, const ByteString &log)
	{
		std::optional<Image> shot;
		ASSERT_TRUE(KeyUntil(window, "F1", [&] {
			shot = WindowCapture(window, work.Path(), "e2e-game-first-frame");
			return shot && shot->width == 629 && shot->At(toolBorderX, toolBorderY) == leftToolBorder;
		})) << TakeFile(log);
		auto hudGone = [&] {
			shot = WindowCapture(window, work.Path(), "e2e-game-no-hud");
			if (!shot || shot->width != 629)
			{
				return false;
			}
			for (int y = 12; y < 28; y++)
			{
				for (int x = 12; x < 612; x++)
				{
					if (shot->At(x, y))
					{
						return false;
					}
				}
			}
			return true;
		};
		ASSERT_TRUE(KeyUntil(window, "h", hudGone)) << TakeFile(log);
	}

	// A dialogue is open: the screen behind it darkens (the red border dims) and its bright
	// frame and texts stand in the middle.
	inline bool Darkened(const Image &shot, const WindowGeometry &window)
	{
		if (shot.width != 1024)
		{
			return false;
		}
		auto border = shot.At(window.x + toolBorderX, window.y + toolBorderY);
		int bright = 0;
		for (int y = 150; y < 270; y++)
		{
			for (int x = 150; x < 480; x++)
			{
				bright += (shot.At(window.x + x, window.y + y) & 0xFF) > 0xC0;
			}
		}
		return border != leftToolBorder && (border >> 16) > 0x40 && bright > 200;
	}

	// Ctrl+Q asks, Return confirms; the program ends with status 0.
	inline void QuitWithKeys(Program &program, const WindowGeometry &window, const TestDirectory &work, const ByteString &log)
	{
		RunCommand("xdotool mousemove --window " + window.id + " 300 200");
		ASSERT_TRUE(KeyUntil(window, "ctrl+q", [&] {
			auto shot = Screenshot(work.Path(), "e2e-quit-prompt");
			return shot && Darkened(*shot, window);
		})) << TakeFile(log);
		RunCommand("xdotool key Return");
		auto status = program.Wait(10s);
		ASSERT_TRUE(status) << TakeFile(log);
		EXPECT_EQ(*status, 0) << TakeFile(log);
	}

	// A running game screen that is not on its first start, with its window found and its
	// first frame drawn.
	class GameScreenE2ETest : public WindowTest
	{
	protected:
		// prefsText: the preferences file it starts with.
		void Launch(const std::vector<ByteString> &options = {}, const ByteString &prefsText = "{\"Scale\": 1}")
		{
			PutFile(data / "vorlix.pref", prefsText);
			program = std::make_unique<Program>(data.Path(), work / "program.log", options);
			ASSERT_GT(program->pid, 0);
			window = FindWindow();
			ASSERT_TRUE(window) << TakeFile(work / "program.log");
			DropIntroAndHideHud(*window, work, work / "program.log");
		}

		void Pointer(int x, int y)
		{
			RunCommand("xdotool mousemove --window " + window->id + " " + std::to_string(x) + " " + std::to_string(y));
			std::this_thread::sleep_for(100ms);
		}

		void Press(int button)
		{
			RunCommand("xdotool click " + std::to_string(button));
			std::this_thread::sleep_for(100ms);
		}

		// Until two captures a moment apart show the same window: a tool tip that fades in
		// (over a second of the program's own clock) has then finished, however late the
		// program took the pointer's move.
		bool WaitUntilStill()
		{
			std::optional<Image> previous;
			return WaitFor([&] {
				auto shot = WindowCapture(*window, work.Path(), "e2e-still");
				bool still = shot && previous && shot->rgb == previous->rgb;
				previous = shot;
				return still;
			}, 15s);
		}

		void TearDown() override
		{
			program.reset();
		}

		std::unique_ptr<Program> program;
		std::optional<WindowGeometry> window;
	};

	// Drawing in the real program with real pointer and key input, judged by pixels of the
	// world: DUST is light yellow on black.
	class DrawingE2ETest : public GameScreenE2ETest
	{
	protected:
		void Key(const std::string &key)
		{
			RunCommand("xdotool windowfocus --sync " + window->id + " key " + key);
			std::this_thread::sleep_for(200ms);
		}

		// Press at the first point, move through the others, release at the last; with a
		// modifier held throughout when given.
		void Stroke(const std::vector<Vec2<int>> &points, const std::string &modifier = "")
		{
			std::string command = "xdotool windowfocus --sync " + window->id;
			if (!modifier.empty())
			{
				command += " keydown " + modifier;
			}
			auto at = [this](Vec2<int> p) { return " mousemove --window " + window->id + " " + std::to_string(p.x) + " " + std::to_string(p.y); };
			command += at(points.front()) + " mousedown 1";
			for (std::size_t i = 1; i < points.size(); i++)
			{
				command += " sleep 0.05" + at(points[i]);
			}
			command += " sleep 0.05 mouseup 1";
			if (!modifier.empty())
			{
				command += " keyup " + modifier;
			}
			RunCommand(command);
			std::this_thread::sleep_for(300ms);
		}

		std::optional<Image> Capture(const std::string &name)
		{
			std::this_thread::sleep_for(200ms);
			return WindowCapture(*window, work.Path(), name);
		}

		// Captures until the picture shows what the test asks for, however long the program
		// takes to get there, up to the limit: the last capture, which the caller checks.
		template<class Test>
		std::optional<Image> CaptureWhen(const std::string &name, Test test, std::chrono::milliseconds limit = 10s)
		{
			std::optional<Image> shot;
			WaitFor([&] {
				shot = WindowCapture(*window, work.Path(), name);
				return shot && test(*shot);
			}, limit);
			return shot;
		}

		static bool PauseShown(const Image &shot)
		{
			return shot.At(622, 416) == 0xFFFFFFu;
		}

		// The DUST pixels of the world above the row.
		static int DustAbove(const Image &shot, int row)
		{
			int count = 0;
			for (int y = 0; y < row; y++)
			{
				count += DustInRow(shot, y, 0, XRES - 1);
			}
			return count;
		}

		static bool IsDust(std::uint32_t colour)
		{
			return (colour >> 16) > 0xC0 && (colour >> 8 & 0xFF) > 0xA0 && (colour & 0xFF) < 0xD0;
		}

		static int DustInRow(const Image &shot, int y, int x0, int x1)
		{
			int count = 0;
			for (int x = x0; x <= x1; x++)
			{
				count += IsDust(shot.At(x, y));
			}
			return count;
		}

		// The first world pixel (x, y) where the two pictures differ, or none.
		static std::optional<Vec2<int>> WorldDifference(const Image &a, const Image &b)
		{
			for (int y = 0; y < YRES; y++)
			{
				for (int x = 0; x < XRES; x++)
				{
					if (!Near(a.At(x, y), b.At(x, y), 2))
					{
						return Vec2<int>{ x, y };
					}
				}
			}
			return std::nullopt;
		}

		static bool SameWorld(const Image &a, const Image &b)
		{
			return !WorldDifference(a, b);
		}

		// Space until the pause button shows toggled: from then on the world stands still.
		void Pause()
		{
			Key("space");
			auto shot = CaptureWhen("e2e-paused", PauseShown);
			ASSERT_TRUE(shot);
			ASSERT_TRUE(PauseShown(*shot)) << "the pause button shows toggled";
		}
	};
}
