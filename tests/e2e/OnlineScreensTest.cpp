// The online screens as a user meets them, against the loopback server: a save link given
// at start, signing in through the game screen's login button, a link with the network
// disabled, and a start-up reply flooding the screen with notifications.
#include "OnlineWindowSupport.h"
#include "support/HostileReplies.h"
#include <gtest/gtest.h>

namespace
{
	using namespace e2e;

	// The centre of the 629 by 424 window, where the preview's loading box stands.
	constexpr int centreX = 629 / 2;
	constexpr int centreY = 424 / 2;

	using OnlineScreensTest = OnlineWindowTest;

	// Only the loading box is drawn, over the darkened screen: its grey outline (white at
	// alpha 180 over what start-up drew there), its title colour, and no preview window
	// around it.
	bool ShowsOnlyTheLoadingBox(const Image &shot)
	{
		if (shot.width != 629)
		{
			return false;
		}
		int titlePixels = 0;
		for (int y = centreY - 6; y < centreY + 8; y++)
		{
			for (int x = centreX - 50; x < centreX + 50; x++)
			{
				titlePixels += shot.At(x, y) == 0x8C8CFF;
			}
		}
		auto grey = [](std::uint32_t pixel) { return Near(pixel, 0xB8B8B8, 8); };
		bool outline = grey(shot.At(centreX - 100, centreY)) && grey(shot.At(centreX, centreY - 25)) && shot.At(centreX - 101, centreY) == 0;
		// The preview window's frame would stand at (56, 41) and its picture area inside it.
		bool noWindow = shot.At(56, 41) != 0xFFFFFF && shot.At(56 + 307, 100) == 0;
		return titlePixels > 20 && outline && noWindow;
	}

	TEST_F(OnlineScreensTest, ALinkWaitsInItsLoadingBoxThenOpensTheSave)
	{
		if (!server)
		{
			return;
		}
		auto bytes = WallAcrossSave();
		ASSERT_FALSE(bytes.empty());
		Control("set", "/1234.cps", ByteString(bytes.begin(), bytes.end()));
		Control("hold", "/1234.cps");
		Launch({ "vlxsave:1234" });
		std::optional<Image> shot;
		ASSERT_TRUE(WaitFor([&] {
			shot = WindowCapture(*window, work.Path(), "e2e-link-loading");
			return shot && ShowsOnlyTheLoadingBox(*shot);
		}, 10s)) << TakeFile(log);
		Control("release", "/1234.cps");
		// The save is in the game: its walls stand at block row 60.
		ASSERT_TRUE(WaitFor([&] {
			shot = WindowCapture(*window, work.Path(), "e2e-link-opened");
			return shot && shot->width == 629 && shot->At(100, 242) != 0 && shot->At(toolBorderX, toolBorderY) == leftToolBorder;
		}, 10s)) << TakeFile(log);
		DropIntroAndHideHud(*window, work, log);
		RunCommand("xdotool mousemove --window " + window->id + " 300 404");
		ExpectMatchesGolden(*window, work, "e2e-link-opened-save", "link-opened-save.png");
		QuitWithKeys(*program, *window, work, log);
	}

	TEST_F(OnlineScreensTest, TheLoginButtonSignsInWithTheKeyboard)
	{
		if (!server)
		{
			return;
		}
		Launch({});
		DropIntroAndHideHud(*window, work, log);
		// The left part of the user button opens the login dialogue.
		RunCommand("xdotool mousemove --window " + window->id + " 505 416 click 1");
		// The pointer leaves the button at once, so that its tool tip has faded by the
		// picture.
		RunCommand("xdotool mousemove --window " + window->id + " 300 404");
		ASSERT_TRUE(WaitFor([&] {
			auto shot = WindowCapture(*window, work.Path(), "e2e-login-dialog");
			return shot && shot->width == 629 && shot->At(centreX - 100, centreY - 44) == 0xFFFFFF;
		}, 10s)) << TakeFile(log);
		RunCommand("xdotool windowfocus --sync " + window->id + " type --delay 50 Alice");
		Key("Tab");
		RunCommand("xdotool windowfocus --sync " + window->id + " type --delay 50 right");
		Key("Return");
		// The dialogue closes once the server has answered.
		ASSERT_TRUE(WaitFor([&] {
			auto shot = WindowCapture(*window, work.Path(), "e2e-login-closed");
			return shot && shot->width == 629 && shot->At(centreX - 100, centreY - 44) == 0;
		}, 10s)) << TakeFile(log);
		ExpectMatchesGolden(*window, work, "e2e-login-button-named", "login-button-named.png");
		int logins = 0;
		for (auto &entry : Arrived())
		{
			logins += entry["method"].asString() == "POST" && entry["target"].asString() == "/Login.json";
		}
		EXPECT_EQ(logins, 1);
		QuitWithKeys(*program, *window, work, log);
		EXPECT_NE(TakeFile(data / "vorlix.pref").find("\"Alice\""), std::string::npos);
	}

	TEST_F(OnlineScreensTest, ALinkWithTheNetworkDisabledSaysSoAndGivesTheGameBack)
	{
		if (!server)
		{
			return;
		}
		Launch({ "disable-network", "vlxsave:1234" });
		// The message's frame stands in the middle of the window.
		ASSERT_TRUE(WaitFor([&] {
			auto shot = WindowCapture(*window, work.Path(), "e2e-link-network-disabled-message");
			return shot && shot->width == 629 && shot->At(centreX - 100, centreY) == 0xFFFFFF;
		}, 10s)) << TakeFile(log);
		ExpectMatchesGolden(*window, work, "e2e-link-network-disabled", "link-network-disabled.png");
		Key("Return");
		std::optional<Image> shot;
		ASSERT_TRUE(WaitFor([&] {
			shot = WindowCapture(*window, work.Path(), "e2e-link-network-disabled-game");
			return shot && shot->width == 629 && shot->At(toolBorderX, toolBorderY) == leftToolBorder && shot->At(centreX, centreY) == 0;
		}, 10s)) << TakeFile(log);
		QuitWithKeys(*program, *window, work, log);
		EXPECT_NE(TakeFile(log).find("network disabled upon request"), std::string::npos) << TakeFile(log);
		EXPECT_TRUE(Arrived().empty());
	}

	TEST_F(OnlineScreensTest, AFloodOfNotificationsLeavesTheProgramQuittable)
	{
		if (!server)
		{
			return;
		}
		auto base = server->Url("/vlx/" + token);
		PutFile(data / "vorlix.pref", "{\"Scale\": 1, \"AutoStartupRequest\": true, \"ShowAvatars\": false, \"Server\": {\"Main\": \"" + base +
			"\", \"Static\": \"" + base + "\", \"Update\": \"" + base + "/VLX\"}}");
		Control("set", "/Startup.json", hostile::FloodedStartupReply(2000, 1000));
		Control("set", "/VLX/Startup.json", hostile::quietStartupReply);
		Launch({});
		// The first notification's dismiss button, in the notification yellow, stands at
		// the right edge above the tool row.
		ASSERT_TRUE(WaitFor([&] {
			auto shot = WindowCapture(*window, work.Path(), "e2e-notification-flood");
			return shot && shot->width == 629 && shot->At(592, 368) == 0xFFD820;
		}, 20s)) << TakeFile(log);
		QuitWithKeys(*program, *window, work, log);
		EXPECT_NE(TakeFile(log).find("server notifications: kept 100 of 2000"), std::string::npos) << TakeFile(log);
	}
}
