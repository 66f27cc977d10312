// What the tests of the real window share: screenshots read as PPM, the program's window on
// the virtual display, keys and the pointer sent to it, and a game screen started and
// ready for input.
#pragma once
#include "ProgramSupport.h"
#include "platform/TestDirectory.h"
#include <cstdio>
#include <fstream>
#include <thread>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e
{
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

	// Gives the window the keyboard, without a window manager, until the test holds.
	template<class Test>
	bool KeyUntil(const WindowGeometry &window, const std::string &key, Test test)
	{
		return WaitFor([&] {
			RunCommand("xdotool windowfocus --sync " + window.id + " key " + key);
			return WaitFor(test, 1s);
		}, 10s);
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

	// A running game screen that is not on its first start, with its window found and its
	// first frame drawn.
	class GameScreenE2ETest : public WindowTest
	{
	protected:
		void Launch(const std::vector<ByteString> &options = {})
		{
			PutFile(data / "vorlix.pref", "{\"Scale\": 1}");
			program = std::make_unique<Program>(data.Path(), work / "program.log", options);
			ASSERT_GT(program->pid, 0);
			window = FindWindow();
			ASSERT_TRUE(window) << TakeFile(work / "program.log");
			// The intro text darkens the whole window until F1 drops it; H then hides the
			// status lines, so that the pictures hold only the world and the buttons.
			std::optional<Image> shot;
			ASSERT_TRUE(KeyUntil(*window, "F1", [&] {
				shot = WindowCapture(*window, work.Path(), "e2e-game-first-frame");
				return shot && shot->width == 629 && shot->At(toolBorderX, toolBorderY) == leftToolBorder;
			})) << TakeFile(work / "program.log");
			auto hudGone = [&] {
				shot = WindowCapture(*window, work.Path(), "e2e-game-no-hud");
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
			ASSERT_TRUE(KeyUntil(*window, "h", hudGone)) << TakeFile(work / "program.log");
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

		void TearDown() override
		{
			program.reset();
		}

		std::unique_ptr<Program> program;
		std::optional<WindowGeometry> window;
	};

	// A rectangle of a capture, in its pixels.
	struct Area
	{
		int x = 0;
		int y = 0;
		int width = 0;
		int height = 0;

		bool Holds(int px, int py) const
		{
			return px >= x && px < x + width && py >= y && py < y + height;
		}
	};

	inline bool RegeneratingGoldens()
	{
		const char *flag = std::getenv("VORLIX_REGENERATE_GOLDENS");
		return flag && std::string(flag) == "1";
	}

	// Waits up to 5 s for the area of the window's capture to match tests/data/e2e/NAME.png
	// within 2 per channel, leaving out the masked areas (given in capture pixels). With
	// VORLIX_REGENERATE_GOLDENS=1 the area is stored as the golden instead. The last capture
	// goes to shot.
	inline ::testing::AssertionResult MatchesGolden(const WindowGeometry &window, const ByteString &directory, const std::string &name, Area area,
		const std::vector<Area> &masks, std::optional<Image> &shot)
	{
		auto golden = std::string(VORLIX_SOURCE_DIR) + "/tests/data/e2e/" + name + ".png";
		if (RegeneratingGoldens())
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(500));
			shot = WindowCapture(window, directory, "e2e-" + name);
			auto crop = std::to_string(area.width) + "x" + std::to_string(area.height) + "+" + std::to_string(area.x) + "+" + std::to_string(area.y);
			if (!shot || RunCommand("convert '" + directory + "/e2e-" + name + ".ppm' -crop " + crop + " +repage '" + golden + "'").first != 0)
			{
				return ::testing::AssertionFailure() << "could not write " << golden;
			}
			return ::testing::AssertionSuccess();
		}
		auto expectedPpm = directory + "/golden-" + name + ".ppm";
		if (RunCommand("convert '" + golden + "' 'ppm:" + expectedPpm + "'").first != 0)
		{
			return ::testing::AssertionFailure() << "cannot read " << golden;
		}
		auto expected = ReadPpm(expectedPpm);
		if (!expected || expected->width != area.width || expected->height != area.height)
		{
			return ::testing::AssertionFailure() << golden << " is not " << area.width << " by " << area.height;
		}
		int differing = 0;
		int firstX = -1;
		int firstY = -1;
		bool matched = WaitFor([&] {
			shot = WindowCapture(window, directory, "e2e-" + name);
			if (!shot || shot->width < area.x + area.width || shot->height < area.y + area.height)
			{
				return false;
			}
			differing = 0;
			for (int y = 0; y < area.height; y++)
			{
				for (int x = 0; x < area.width; x++)
				{
					bool masked = false;
					for (auto &mask : masks)
					{
						masked = masked || mask.Holds(area.x + x, area.y + y);
					}
					if (!masked && !Near(shot->At(area.x + x, area.y + y), expected->At(x, y), 2) && !differing++)
					{
						firstX = area.x + x;
						firstY = area.y + y;
					}
				}
			}
			return differing == 0;
		}, std::chrono::seconds(5));
		if (!matched)
		{
			return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ, the first at " << firstX << "," << firstY;
		}
		return ::testing::AssertionSuccess();
	}
}
