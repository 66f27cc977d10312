// What the whole-program tests share: screen captures read as PPM, the program's window on
// the virtual display, keys sent to it until something shows, golden pictures and quitting.
#pragma once
#include "ProgramSupport.h"
#include "platform/TestDirectory.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace e2e
{
	// The border of the left button's tool in the tool row: the first powder, in red.
	inline constexpr int toolBorderX = 573;
	inline constexpr int toolBorderY = 385;
	inline constexpr std::uint32_t leftToolBorder = 0xFF0000;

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

	// The game screen is up: the world is black and the left tool shows its red border.
	inline bool ShowsGameScreen(const Image &shot, const WindowGeometry &window)
	{
		return shot.width == 1024 && shot.At(window.x + 5, window.y + 300) == 0 &&
			shot.At(window.x + toolBorderX, window.y + toolBorderY) == leftToolBorder;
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

	// Gives the window the keyboard, without a window manager, until the test holds.
	template<class Test>
	inline bool KeyUntil(const WindowGeometry &window, const std::string &key, Test test)
	{
		return WaitFor([&] {
			RunCommand("xdotool windowfocus --sync " + window.id + " key " + key);
			return WaitFor(test, 1s);
		}, 10s);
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

	// Captures the window until it matches the golden PNG within 2 per channel (or the time
	// is up): the capture, the count of differing pixels and the first of them. With
	// VORLIX_REGENERATE_GOLDENS=1 the golden is written from a capture instead.
	struct GoldenMatch
	{
		std::optional<Image> shot;
		int differing = -1;
		int firstX = -1;
		int firstY = -1;
	};
	inline GoldenMatch MatchGolden(const WindowGeometry &window, const TestDirectory &work, const std::string &goldenName, std::chrono::milliseconds limit = 5s)
	{
		GoldenMatch match;
		auto golden = std::string(VORLIX_SOURCE_DIR) + "/tests/data/e2e/" + goldenName + ".png";
		auto regenerate = std::getenv("VORLIX_REGENERATE_GOLDENS");
		if (regenerate && std::string(regenerate) == "1")
		{
			std::this_thread::sleep_for(500ms);
			match.shot = WindowCapture(window, work.Path(), "e2e-" + goldenName);
			if (match.shot && RunCommand("convert '" + work / ("e2e-" + goldenName + ".ppm") + "' '" + golden + "'").first == 0)
			{
				match.differing = 0;
			}
			return match;
		}
		auto expectedPpm = work / "golden.ppm";
		if (RunCommand("convert '" + golden + "' 'ppm:" + expectedPpm + "'").first != 0)
		{
			return match;
		}
		auto expected = ReadPpm(expectedPpm);
		if (!expected)
		{
			return match;
		}
		WaitFor([&] {
			match.shot = WindowCapture(window, work.Path(), "e2e-" + goldenName);
			if (!match.shot || match.shot->width != expected->width || match.shot->height != expected->height)
			{
				return false;
			}
			match.differing = 0;
			for (int y = 0; y < match.shot->height; y++)
			{
				for (int x = 0; x < match.shot->width; x++)
				{
					if (!Near(match.shot->At(x, y), expected->At(x, y), 2) && !match.differing++)
					{
						match.firstX = x;
						match.firstY = y;
					}
				}
			}
			return match.differing == 0;
		}, limit);
		return match;
	}
}
