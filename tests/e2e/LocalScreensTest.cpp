// The local screens in the real program: saving the world to a file, finding it in the
// save browser, and picking a stamp from the stamp browser, with real pointer and keys.
#include "GameWindowSupport.h"
#include "client/save/GameSave.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SimulationCatalog.h"
#include "platform/system/Platform.h"
#include <gtest/gtest.h>

namespace
{
	using namespace e2e;

	class LocalScreensE2ETest : public DrawingE2ETest
	{
	protected:
		// The pointer moves to the point and the modifier goes down; then the click, and the
		// modifier goes up. With settle, the click waits until the tool tip under the pointer
		// has faded in whole, so that the picture of the screen behind a window it opens is
		// always the same.
		void Click(int x, int y, const std::string &modifier = "", bool settle = false)
		{
			std::string command = "xdotool windowfocus --sync " + window->id + " mousemove --window " + window->id + " " +
				std::to_string(x) + " " + std::to_string(y);
			if (!modifier.empty())
			{
				command += " keydown " + modifier;
			}
			RunCommand(command + " sleep 0.1");
			if (settle)
			{
				std::this_thread::sleep_for(1500ms);
				WaitUntilStill();
			}
			command = "xdotool click 1";
			if (!modifier.empty())
			{
				command += " keyup " + modifier;
			}
			RunCommand(command);
			std::this_thread::sleep_for(300ms);
		}

		static int DustIn(const Image &shot, Rect area)
		{
			int count = 0;
			for (int y = area.y; y < area.y + area.h; y++)
			{
				count += DustInRow(shot, y, area.x, area.x + area.w - 1);
			}
			return count;
		}
	};

	TEST_F(LocalScreensE2ETest, SavesTheWorldToAFileAndOpensItFromTheSaveBrowser)
	{
		Launch();
		Pause();
		Stroke({ { 100, 100 }, { 200, 100 } });
		auto drawn = CaptureWhen("e2e-local-drawn", [](const Image &shot) { return DustInRow(shot, 100, 100, 200) > 90; });
		ASSERT_TRUE(drawn);
		ASSERT_GT(DustInRow(*drawn, 100, 100, 200), 90);

		// Logged out, the save button's left part asks for a name. The pointer rests first, so
		// that its tool tip is whole in the picture behind the dialogue.
		Click(60, 415, "", true);
		if (!ExpectMatchesGolden(*window, work, "e2e-save-dialogue", "save-to-computer-dialogue.png"))
		{
			return;
		}
		RunCommand("xdotool type --delay 50 castle");
		Key("Return");
		auto path = data / "Saves/castle.cps";
		ASSERT_TRUE(WaitFor([&] { return Exists(path); }, 15s)) << TakeFile(work / "program.log");
		auto bytes = TakeFile(path);
		GameSave written(std::vector<char>(bytes.begin(), bytes.end()));
		int dust = 0;
		for (int i = 0; i < written.particleCount; i++)
		{
			dust += written.particles[i].type == PT_DUST && int(written.particles[i].y + 0.5f) == 100;
		}
		EXPECT_GT(dust, 90);
		EXPECT_EQ(written.authors["type"].asString(), "localsave");
		EXPECT_EQ(written.authors["title"].asString(), "Saves/castle.cps");

		// The world is cleared, then Ctrl and a click on the open button list the save.
		Click(478, 415);
		auto cleared = CaptureWhen("e2e-local-cleared", [](const Image &shot) { return DustInRow(shot, 100, 100, 200) == 0; });
		ASSERT_TRUE(cleared);
		ASSERT_EQ(DustInRow(*cleared, 100, 100, 200), 0);
		Click(9, 415, "ctrl", true);
		if (!ExpectMatchesGolden(*window, work, "e2e-save-browser", "save-browser-castle.png"))
		{
			return;
		}
		// Its one button is the first of the grid.
		Click(64 + 4 + 2 + 58, 37 + 45 + 2 + 40);
		Pointer(300, 404);
		std::optional<Image> loaded;
		ASSERT_TRUE(WaitFor([&] {
			loaded = Capture("e2e-local-loaded");
			return loaded && DustInRow(*loaded, 100, 100, 200) > 90;
		}, 15s));
	}

	TEST_F(LocalScreensE2ETest, KShowsTheStampsAndAClickPlacesOne)
	{
		// Two stamps of 10 by 10 blocks: a dust square and a line of walls.
		Platform::MakeDirectory(data / "stamps");
		GameSave square(Vec2<int>(10, 10));
		for (int y = 10; y < 30; y++)
		{
			for (int x = 10; x < 30; x++)
			{
				auto &p = square.particles[size_t(square.particleCount++)];
				p.type = PT_DUST;
				p.x = float(x);
				p.y = float(y);
				p.temp = 295.15f;
			}
		}
		GameSave walls(Vec2<int>(10, 10));
		for (int x = 1; x < 9; x++)
		{
			walls.wallMap(x, 5) = WL_WALL;
		}
		for (auto [id, save] : { std::pair{ "5f00000000", &walls }, std::pair{ "5f00000100", &square } })
		{
			auto bytes = save->Serialise().second;
			ASSERT_FALSE(bytes.empty());
			PutFile(data / ("stamps/" + ByteString(id) + ".stm"), std::string(bytes.begin(), bytes.end()));
		}
		Launch();
		Pause();
		Pointer(300, 404);
		Key("k");
		if (!ExpectMatchesGolden(*window, work, "e2e-stamp-browser", "stamp-browser-two.png"))
		{
			return;
		}
		// The second stamp, the dust square; placing puts its centre under the pointer.
		Click(2 + 125 + 60, 52 + 40);
		Pointer(300, 200);
		Stroke({ { 300, 200 } });
		Pointer(300, 404);
		std::optional<Image> placed;
		ASSERT_TRUE(WaitFor([&] {
			placed = Capture("e2e-stamp-chosen");
			return placed && DustIn(*placed, { 280, 180, 40, 40 }) > 300;
		}, 15s));
		// Chosen without Ctrl, the stamp moves to the front of the order.
		auto order = TakeFile(data / "stamps/stamps.json");
		EXPECT_LT(order.find("5f00000100"), order.find("5f00000000")) << order;
	}
}
