// Starts the built program on the virtual display, finds its window, looks at it, closes
// it with keys, and makes it fault.
#include "GameWindowSupport.h"
#include "ProgramSupport.h"
#include "platform/TestDirectory.h"
#include "client/save/GameSave.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SimulationCatalog.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
	using namespace e2e;

	// The game screen is up: the world is black and the left tool shows its red border.
	bool ShowsGameScreen(const Image &shot, const WindowGeometry &window)
	{
		return shot.width == 1024 && shot.At(window.x + 5, window.y + 300) == 0 &&
			shot.At(window.x + toolBorderX, window.y + toolBorderY) == leftToolBorder;
	}

	TEST_F(WindowTest, ShowsTheGameScreenClosesCleanlyAndReportsAFault)
	{
		auto log = work / "program.log";
		// Registration with the desktop would write here.
		auto dataHome = work / "xdg-data";
		setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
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

			// A first start offers the install on its first frame: the screen behind the
			// question darkens, and the question's frame is drawn in the middle.
			std::optional<Image> shot;
			ASSERT_TRUE(WaitFor([&] {
				shot = Screenshot(work.Path(), "e2e-install-offer");
				return shot && Darkened(*shot, *window);
			}, 10s)) << TakeFile(log);
			EXPECT_EQ(shot->height, 768);
			// Escape declines: the game screen comes back and nothing is registered.
			RunCommand("xdotool mousemove --window " + window->id + " 300 200");
			ASSERT_TRUE(KeyUntil(*window, "Escape", [&] {
				shot = Screenshot(work.Path(), "e2e-window");
				return shot && ShowsGameScreen(*shot, *window);
			})) << TakeFile(log);
			EXPECT_FALSE(std::filesystem::exists(static_cast<const std::string &>(dataHome + "/applications")));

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
			// The position of the first run is restored as it was, and no install is offered.
			EXPECT_EQ(window->x, firstPosition.first);
			EXPECT_EQ(window->y, firstPosition.second);
			std::optional<Image> shot;
			ASSERT_TRUE(WaitFor([&] {
				shot = Screenshot(work.Path(), "e2e-window-second");
				return shot && ShowsGameScreen(*shot, *window);
			}, 10s)) << TakeFile(log);
			kill(program.pid, SIGSEGV);
			ASSERT_TRUE(WaitFor([&] {
				return TakeFile(data / "crash.log").rfind("ERROR - Details: Memory read/write error\n", 0) == 0;
			}, 10s)) << TakeFile(log);
			EXPECT_EQ(TakeFile(data / "crash.prev.log"), "the older report");
			// The report over the dimmed last frame; the black world turns to the tint.
			ASSERT_TRUE(WaitFor([&] {
				shot = Screenshot(work.Path(), "e2e-fault");
				return shot && Near(shot->At(window->x + 5, window->y + 300), 0x0E5E8B, 3);
			}, 10s));
			EXPECT_FALSE(program.Wait(200ms)) << "the fault screen waits for the window to close";
			// SDL turns SIGTERM into a quit request.
			kill(program.pid, SIGTERM);
			auto status = program.Wait(10s);
			ASSERT_TRUE(status);
			EXPECT_EQ(*status, 255);
		}
		unsetenv("XDG_DATA_HOME");
		auto report = TakeFile(data / "crash.log");
		EXPECT_NE(report.find("\nVersion: 1.5.8 X86_64-LINUX-GCC MOD 8 UPSTREAM 387 LUACONSOLE HTTPS\n"), std::string::npos);
		EXPECT_NE(report.find("\nStack trace; Main is at 0x"), std::string::npos);
		EXPECT_NE(TakeFile(log).find("ERROR - Details: Memory read/write error\n"), std::string::npos);
	}

	// A program that is not on its first start: its window comes up with the game screen,
	// and Ctrl+Q, then Return, ends it with status 0.
	void ShowsTheGameScreenAndQuits(Program &program, const TestDirectory &work, const ByteString &log, const char *shotName)
	{
		ASSERT_GT(program.pid, 0);
		auto window = FindWindow();
		ASSERT_TRUE(window) << TakeFile(log);
		std::optional<Image> shot;
		ASSERT_TRUE(WaitFor([&] {
			shot = Screenshot(work.Path(), shotName);
			return shot && ShowsGameScreen(*shot, *window);
		}, 10s)) << TakeFile(log);
		QuitWithKeys(program, *window, work, log);
	}

	TEST_F(WindowTest, StartsAndQuitsWithTheNetworkDisabled)
	{
		auto log = work / "program.log";
		// Not a first start: no install offer stands in the way of the quit question.
		PutFile(data / "vorlix.pref", "{\"Scale\": 1}");
		Program program(data.Path(), log, { "disable-network" });
		ShowsTheGameScreenAndQuits(program, work, log, "e2e-network-disabled");
	}

	// A port of 127.0.0.1 that was free a moment ago and has nothing listening.
	int ClosedLoopbackPort()
	{
		int fd = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in address{};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t length = sizeof(address);
		int port = 0;
		if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 &&
			getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
		{
			port = ntohs(address.sin_port);
		}
		close(fd);
		return port;
	}

	TEST_F(WindowTest, StartsAndQuitsWhileTheServersRefuseConnections)
	{
		auto log = work / "program.log";
		auto port = ClosedLoopbackPort();
		ASSERT_NE(port, 0);
		auto base = "https://127.0.0.1:" + std::to_string(port);
		PutFile(data / "vorlix.pref", "{\"Scale\": 1, \"Server\": {\"Main\": \"" + base + "\", \"Static\": \"" + base +
			"\", \"Update\": \"" + base + "/VLX\"}}");
		Program program(Program::WithNetwork{}, data.Path(), log);
		ShowsTheGameScreenAndQuits(program, work, log, "e2e-servers-refuse");
		// Both start-up requests were made and failed on the closed port.
		EXPECT_NE(TakeFile(log).find("onnect"), std::string::npos) << TakeFile(log);
	}



	TEST_F(GameScreenE2ETest, PicksToolsFromAHoveredMenuAndPauses)
	{
		Launch();
		// Hovering "Liquids" in the menu column, then moving on it, opens the menu.
		Pointer(620, 255);
		Pointer(621, 256);
		// Its first tool on the left button, its second on the right.
		Pointer(588, 394);
		Press(1);
		Pointer(557, 394);
		Press(3);
		Pointer(620, 415);
		Press(1);
		// The tool row follows the pointer when it is long, so the pointer is parked, off
		// the world (no brush outline) and off every button.
		Pointer(300, 404);
		auto shot = ExpectMatchesGolden(*window, work, "e2e-liquids", "liquids-picked-and-paused.png");
		if (!shot || RegeneratingGoldens())
		{
			return;
		}
		// What the picture shows: the first liquid in red, the second in blue, pause on.
		EXPECT_EQ(shot->At(573, 385), 0xFF0000u);
		EXPECT_EQ(shot->At(542, 385), 0x0000FFu);
		EXPECT_EQ(shot->At(615, 410), 0xFFFFFFu);
	}

	TEST_F(GameScreenE2ETest, OpensASaveFileGivenWithOpen)
	{
		GameSave save(Vec2<int>(XCELLS, YCELLS));
		for (int x = 10; x < 20; x++)
		{
			save.wallMap(x, 30) = WL_WALL;
		}
		auto bytes = save.Serialise().second;
		ASSERT_FALSE(bytes.empty());
		auto path = work / "walls.cps";
		PutFile(path, std::string(bytes.begin(), bytes.end()));
		Launch({ "open", path });
		std::optional<Image> shot;
		ASSERT_TRUE(WaitFor([&] {
			shot = WindowCapture(*window, work.Path(), "e2e-opened-save");
			return shot && shot->width == 629 && shot->At(42, 122) != 0;
		}, 15s)) << TakeFile(work / "program.log");
		// Each wall block covers 4 by 4 pixels; the world around it stays black.
		for (int x = 40; x < 80; x += 3)
		{
			EXPECT_NE(shot->At(x, 121), 0u) << x;
		}
		EXPECT_EQ(shot->At(38, 121), 0u);
		EXPECT_EQ(shot->At(82, 121), 0u);
		EXPECT_EQ(shot->At(60, 116), 0u);
		EXPECT_EQ(shot->At(60, 126), 0u);
		// The save button names the file.
		int text = 0;
		for (int x = 60; x < 180; x++)
		{
			for (int y = 410; y < 421; y++)
			{
				text += shot->At(x, y) == 0xFFFFFF;
			}
		}
		EXPECT_GT(text, 20);
	}
}

namespace
{
	using namespace e2e;


	TEST_F(DrawingE2ETest, StrokesLinesPauseStepAndResume)
	{
		Launch();
		Pause();
		Stroke({ { 100, 100 }, { 150, 100 }, { 200, 100 } });
		Stroke({ { 100, 200 }, { 200, 200 } }, "shift");
		Pointer(300, 404);
		auto bothDrawn = [](const Image &shot) {
			return DustInRow(shot, 100, 100, 200) > 90 && DustInRow(shot, 200, 100, 200) > 90;
		};
		auto first = CaptureWhen("e2e-strokes", bothDrawn);
		ASSERT_TRUE(first);
		EXPECT_TRUE(bothDrawn(*first));
		EXPECT_EQ(DustInRow(*first, 150, 0, XRES - 1), 0);
		std::this_thread::sleep_for(500ms);
		auto second = Capture("e2e-strokes-later");
		ASSERT_TRUE(second);
		EXPECT_TRUE(SameWorld(*first, *second)) << "a paused world stands still";
		// Dust starting from rest may keep its cell for some frames: let the lines fall until
		// both have left their rows, whatever the frames it takes, then pause again. The dust
		// then moves on every frame for a while: one F changes the picture once.
		Key("space");
		auto moving = CaptureWhen("e2e-falling", [](const Image &shot) {
			return !PauseShown(shot) && DustInRow(shot, 100, 100, 200) == 0 && DustInRow(shot, 200, 100, 200) == 0;
		});
		ASSERT_TRUE(moving);
		ASSERT_FALSE(PauseShown(*moving)) << "space resumes";
		Pause();
		// The frame that shows the toggled button shows the world as the last step left it.
		auto falling = CaptureWhen("e2e-falling-paused", PauseShown);
		ASSERT_TRUE(falling);
		ASSERT_GT(DustAbove(*falling, YRES - 20), 90) << "the dust is still in the air";
		Key("f");
		auto stepped = CaptureWhen("e2e-stepped", [&](const Image &shot) { return !SameWorld(*falling, shot); });
		ASSERT_TRUE(stepped);
		EXPECT_FALSE(SameWorld(*falling, *stepped)) << "F runs one frame";
		std::this_thread::sleep_for(500ms);
		auto after = Capture("e2e-stepped-later");
		ASSERT_TRUE(after);
		EXPECT_TRUE(SameWorld(*stepped, *after)) << "and only one";
		// Resumed, the dust falls on: the part above the lowest rows empties, however fast
		// the frames come (dust that reaches the bottom edge may leave the world, so no mean
		// row is taken).
		int above = DustAbove(*after, YRES - 20);
		Key("space");
		auto resumed = CaptureWhen("e2e-resumed", [above](const Image &shot) {
			return !PauseShown(shot) && DustAbove(shot, YRES - 20) < above / 4;
		});
		ASSERT_TRUE(resumed);
		EXPECT_FALSE(PauseShown(*resumed));
		EXPECT_LT(DustAbove(*resumed, YRES - 20), above / 4);
	}

	TEST_F(DrawingE2ETest, UndoGivesBackTheWorldBeforeTheStroke)
	{
		Launch();
		Pause();
		Stroke({ { 100, 100 }, { 200, 120 } });
		Pointer(300, 404);
		// The world is paused: once both ends of a stroke show, the whole stroke does.
		auto ends = [](int x0, int y0, int x1, int y1) {
			return [=](const Image &shot) { return IsDust(shot.At(x0, y0)) && IsDust(shot.At(x1, y1)); };
		};
		auto before = CaptureWhen("e2e-before-undo", ends(100, 100, 200, 120));
		ASSERT_TRUE(before);
		ASSERT_TRUE(ends(100, 100, 200, 120)(*before));
		Stroke({ { 100, 250 }, { 300, 260 } });
		Pointer(300, 404);
		auto drawn = CaptureWhen("e2e-second-stroke", ends(100, 250, 300, 260));
		ASSERT_TRUE(drawn);
		EXPECT_FALSE(SameWorld(*before, *drawn));
		// The modifier goes down and up in steps of its own, as a person presses it: a chord
		// sent in one burst can reach the window before the modifier's state does.
		RunCommand("xdotool windowfocus --sync " + window->id + " keydown ctrl sleep 0.1 key z sleep 0.1 keyup ctrl");
		std::this_thread::sleep_for(200ms);
		std::optional<Image> undone;
		EXPECT_TRUE(WaitFor([&] {
			undone = Capture("e2e-undone");
			return undone && SameWorld(*before, *undone);
		}, 15s));
		if (undone && !SameWorld(*before, *undone))
		{
			auto at = *WorldDifference(*before, *undone);
			ADD_FAILURE() << "first difference at (" << at.x << ", " << at.y << "): " << std::hex << before->At(at.x, at.y) << " before, " << undone->At(at.x, at.y) << " after the undo";
		}
	}

	TEST_F(DrawingE2ETest, AStampIsWrittenAndPlacedWhereThePointerIs)
	{
		Launch();
		Pause();
		Stroke({ { 100, 100 } });
		Key("s");
		Stroke({ { 80, 80 }, { 100, 100 }, { 119, 119 } });
		// The program writes the stamp as it takes the release, in its own time.
		std::string order;
		std::size_t quote = std::string::npos;
		ASSERT_TRUE(WaitFor([&] {
			order = TakeFile(data / "stamps/stamps.json");
			auto list = order.find("MostRecentlyUsedFirst");
			quote = list == std::string::npos ? std::string::npos : order.find("\"", list + 22);
			return quote != std::string::npos;
		}, 10s)) << order;
		auto id = order.substr(quote + 1, order.find('"', quote + 1) - quote - 1);
		auto bytes = TakeFile(data / ("stamps/" + id + ".stm"));
		GameSave stamp(std::vector<char>(bytes.begin(), bytes.end()));
		EXPECT_EQ(stamp.blockSize, Vec2<int>(10, 10));
		int dust = 0;
		for (int i = 0; i < stamp.particleCount; i++)
		{
			dust += stamp.particles[i].type == PT_DUST;
		}
		EXPECT_GT(dust, 0);
		// The dust at (20, 20) of the 40 by 40 stamp lands under the pointer at (300, 200):
		// the stamp's top left goes to block (70, 45).
		Pointer(300, 200);
		Key("l");
		Stroke({ { 300, 200 } });
		Pointer(300, 404);
		// The world is paused: what the placement puts down stays where it lands, however
		// many frames the program takes to draw it.
		std::optional<Image> placed;
		EXPECT_TRUE(WaitFor([&] {
			placed = Capture("e2e-stamp-placed");
			return placed && IsDust(placed->At(300, 200));
		}, 15s)) << "no dust under the pointer";
		ASSERT_TRUE(placed);
		EXPECT_TRUE(IsDust(placed->At(100, 100)));
	}

	TEST_F(DrawingE2ETest, ASaveDrawnOnAndSavedInPlaceKeepsTheStroke)
	{
		GameSave save(Vec2<int>(XCELLS, YCELLS));
		save.paused = true;
		auto bytes = save.Serialise().second;
		auto path = work / "drawn.cps";
		PutFile(path, std::string(bytes.begin(), bytes.end()));
		Launch({ "open", path });
		Stroke({ { 100, 150 }, { 200, 150 } });
		// The left part of the save button saves the open file in place.
		Pointer(45, 415);
		Press(1);
		ASSERT_TRUE(WaitFor([&] {
			auto written = TakeFile(path);
			GameSave read(std::vector<char>(written.begin(), written.end()));
			return read.particleCount > 0;
		}, 15s));
		auto written = TakeFile(path);
		GameSave read(std::vector<char>(written.begin(), written.end()));
		EXPECT_TRUE(read.paused);
		program.reset();
		Launch({ "open", path });
		Pointer(300, 404);
		auto shown = CaptureWhen("e2e-reopened", [](const Image &shot) { return DustInRow(shot, 150, 100, 200) > 90; });
		ASSERT_TRUE(shown);
		EXPECT_GT(DustInRow(*shown, 150, 100, 200), 90);
	}

	// The screenshots P wrote in the data folder, oldest name first; one still being written
	// has a temporary name that does not end in ".png" yet.
	std::vector<std::string> Screenshots(const ByteString &folder)
	{
		std::vector<std::string> names;
		for (auto &entry : std::filesystem::directory_iterator(std::string(folder)))
		{
			auto name = entry.path().filename().string();
			if (name.rfind("screenshot ", 0) == 0 && name.ends_with(".png"))
			{
				names.push_back(name);
			}
		}
		std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
			return a.size() != b.size() ? a.size() < b.size() : a < b;
		});
		return names;
	}

	TEST_F(DrawingE2ETest, ScreenshotsASignAndTheRenderThread)
	{
		Launch();
		Pause();
		Stroke({ { 100, 300 }, { 200, 300 } });
		Pointer(300, 404);
		auto line = [](const Image &shot) { return DustInRow(shot, 300, 100, 200) > 90; };
		auto drawn = CaptureWhen("e2e-screenshot-line", line);
		ASSERT_TRUE(drawn);
		ASSERT_TRUE(line(*drawn));
		// Two presses early in one second.
		WaitFor([] {
			auto now = std::chrono::system_clock::now().time_since_epoch();
			return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000 < 100;
		}, 2s);
		RunCommand("xdotool windowfocus --sync " + window->id + " key p sleep 0.15 key p");
		std::vector<std::string> names;
		ASSERT_TRUE(WaitFor([&] {
			names = Screenshots(data.Path());
			return names.size() == 2;
		}, 15s)) << names.size();
		ASSERT_EQ(names[0].substr(names[0].size() - 4), ".png");
		auto base = names[0].substr(0, names[0].size() - 4);
		EXPECT_EQ(names[1], base + " (2).png");
		EXPECT_EQ(base.size(), std::string("screenshot 2024-05-01 13.45.10").size()) << base;
		auto written = work / "written.ppm";
		ASSERT_EQ(RunCommand("convert '" + data / names[0] + "' 'ppm:" + written + "'").first, 0);
		auto picture = ReadPpm(written);
		ASSERT_TRUE(picture);
		ASSERT_EQ(picture->width, 629);
		ASSERT_EQ(picture->height, 424);
		auto shown = Capture("e2e-screenshot-window");
		ASSERT_TRUE(shown);
		// The world as the window shows it; the buttons are drawn after the picture is taken.
		int differing = 0;
		for (int y = 0; y < YRES; y++)
		{
			for (int x = 0; x < XRES; x++)
			{
				differing += !Near(picture->At(x, y), shown->At(x, y), 2);
			}
		}
		EXPECT_EQ(differing, 0);
		EXPECT_GT(DustInRow(*picture, 300, 100, 200), 90);

		// A sign from the Tools menu.
		Pointer(620, 350);
		Pointer(621, 351);
		Pointer(216, 394);
		Press(1);
		Pointer(400, 200);
		Press(1);
		RunCommand("xdotool windowfocus --sync " + window->id + " type hello");
		Key("Return");
		Pointer(300, 404);
		auto golden = std::string(VORLIX_SOURCE_DIR) + "/tests/data/e2e/sign-hello.png";
		// The sign and its pointer: a box above the clicked cell.
		constexpr int left = 360, top = 170, width = 80, height = 40;
		auto crop = [&](const Image &image) {
			Image part;
			part.width = width;
			part.height = height;
			for (int y = 0; y < height; y++)
			{
				for (int x = 0; x < width; x++)
				{
					auto colour = image.At(left + x, top + y);
					part.rgb.push_back(colour >> 16);
					part.rgb.push_back(colour >> 8 & 0xFF);
					part.rgb.push_back(colour & 0xFF);
				}
			}
			return part;
		};
		if (std::getenv("VORLIX_REGENERATE_GOLDENS") && std::string(std::getenv("VORLIX_REGENERATE_GOLDENS")) == "1")
		{
			auto sign = Capture("e2e-sign");
			ASSERT_TRUE(sign);
			auto part = crop(*sign);
			auto ppm = work / "sign.ppm";
			std::string bytes = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
			bytes.append(part.rgb.begin(), part.rgb.end());
			PutFile(ppm, bytes);
			ASSERT_EQ(RunCommand("convert '" + ppm + "' '" + golden + "'").first, 0);
		}
		else
		{
			auto expectedPpm = work / "sign-golden.ppm";
			ASSERT_EQ(RunCommand("convert '" + golden + "' 'ppm:" + expectedPpm + "'").first, 0) << golden;
			auto expected = ReadPpm(expectedPpm);
			ASSERT_TRUE(expected);
			int differ = 0;
			ASSERT_TRUE(WaitFor([&] {
				auto sign = Capture("e2e-sign");
				if (!sign)
				{
					return false;
				}
				auto part = crop(*sign);
				differ = 0;
				for (int y = 0; y < height; y++)
				{
					for (int x = 0; x < width; x++)
					{
						differ += !Near(part.At(x, y), expected->At(x, y), 2);
					}
				}
				return differ == 0;
			}, 15s)) << differ << " pixels of the sign differ";
		}

		// Running, with the render thread: falling dust keeps changing the picture. The
		// first powder goes back on the left button.
		Pointer(620, 270);
		Pointer(621, 271);
		Pointer(588, 394);
		Press(1);
		Key("space");
		Stroke({ { 100, 40 }, { 200, 40 } });
		Pointer(300, 404);
		auto before = Capture("e2e-running");
		ASSERT_TRUE(before);
		auto later = CaptureWhen("e2e-running-later", [&](const Image &shot) { return !SameWorld(*before, shot); });
		ASSERT_TRUE(later);
		EXPECT_FALSE(SameWorld(*before, *later));
		QuitWithKeys(*program, *window, work, work / "program.log");
	}
}
