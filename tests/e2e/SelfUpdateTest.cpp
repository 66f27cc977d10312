// The self-update of a copy of the program: the loopback server offers a helper program
// as the update; the notification and "Confirm" install it, the copy ends with status 0
// and the helper runs in its place.
#include "GameWindowSupport.h"
#include "support/LoopbackServer.h"
#include "support/UpdatePackageSupport.h"
#include <filesystem>
#include <json/json.h>

namespace
{
	using namespace e2e;

	// The notifications stack upwards from this row of the game screen, 17 pixels apart,
	// in yellow; each ends at x 590.
	constexpr int notificationRowY = 361;
	constexpr std::uint32_t notificationColour = 0xFFD820;

	// The left edge of the notification at the row, -1 when the row holds none.
	int NotificationLeft(const Image &shot, int row)
	{
		int y = notificationRowY - 17 * row + 7;
		int left = -1;
		for (int x = 589; x >= 0; x--)
		{
			if (shot.At(x, y) == notificationColour)
			{
				left = x;
			}
		}
		return left;
	}

	class SelfUpdateTest : public WindowTest
	{
	};

	TEST_F(SelfUpdateTest, UpdateInstallsTheOfferedProgramAndEnds)
	{
		auto *server = loopback::RequireServer();
		if (!server)
		{
			return;
		}
		TestDirectory app;
		auto copy = app / "vorlix";
		std::filesystem::copy_file(VORLIX_PROGRAM, std::string(copy));
		std::filesystem::permissions(std::string(copy), std::filesystem::perms::owner_all);
		auto marker = work / "helper-started";
		auto token = "pkg-" + loopback::Hex(update_test::Package(update_test::MarkerProgram(marker)));
		auto base = server->Url("/vlx/" + token);
		PutFile(data / "vorlix.pref", "{\"Scale\": 1, \"Server\": {\"Main\": \"" + base + "\", \"Static\": \"" + base + "\", \"Update\": \"" + base + "/VLX\"}}");
		Program program({ copy, "ddir", data.Path(), "cafile=" + server->caFile }, work / "program.log");
		ASSERT_GT(program.pid, 0);
		auto window = FindWindow();
		ASSERT_TRUE(window) << TakeFile(work / "program.log");
		// The update's notification is the widest: it reaches furthest left.
		int row = -1;
		int left = 590;
		std::optional<Image> shot;
		ASSERT_TRUE(WaitFor([&] {
			RunCommand("xdotool windowfocus --sync " + window->id + " key F1");
			shot = WindowCapture(*window, work.Path(), "e2e-update-offer");
			if (!shot || shot->width != 629)
			{
				return false;
			}
			for (int r = 0; r < 4; r++)
			{
				int edge = NotificationLeft(*shot, r);
				if (edge >= 0 && edge < left && edge < 400)
				{
					left = edge;
					row = r;
				}
			}
			return row >= 0;
		}, 15s)) << TakeFile(work / "program.log");
		RunCommand("xdotool mousemove --window " + window->id + " " + std::to_string(left + 20) + " " + std::to_string(notificationRowY - 17 * row + 7) + " click 1");
		// "Run Updater": Return confirms, once the question shows.
		ASSERT_TRUE(WaitFor([&] {
			auto screen = Screenshot(work.Path(), "e2e-update-question");
			return screen && Darkened(*screen, *window);
		}, 15s)) << TakeFile(work / "program.log");
		RunCommand("xdotool key Return");
		auto status = program.Wait(20s);
		ASSERT_TRUE(status) << TakeFile(work / "program.log");
		EXPECT_EQ(*status, 0) << TakeFile(work / "program.log");
		EXPECT_TRUE(WaitFor([&] { return Exists(marker); }, 10s)) << TakeFile(work / "program.log");
		EXPECT_EQ(TakeFile(copy), update_test::MarkerProgram(marker));
		EXPECT_TRUE(Exists(copy + "_upd"));
		Json::Value prefs;
		std::ifstream(data / "vorlix.pref") >> prefs;
		EXPECT_EQ(prefs["version"]["update"], true);
	}
}
