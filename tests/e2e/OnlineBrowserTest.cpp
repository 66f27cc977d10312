// The online save browser and the upload as a user meets them, against the loopback server:
// the open button shows the server's saves and popular tags, a click on a save opens its
// preview and "Open" loads it into the game, with the network disabled the browser says so,
// and once signed in the save button's form uploads the world and shows the new id.
#include "OnlineWindowSupport.h"
#include <gtest/gtest.h>

namespace
{
	using namespace e2e;

	// The open button at the bottom left, the first save button of the front page and the
	// preview's "Open" button.
	constexpr int openButtonX = 9;
	constexpr int openButtonY = 416;
	constexpr int firstSaveX = 60;
	constexpr int firstSaveY = 160;
	// Where the browser's error line stands.
	constexpr int errorY = 206;

	class OnlineBrowserTest : public OnlineWindowTest
	{
	protected:
		void Launch(const std::vector<ByteString> &options)
		{
			OnlineWindowTest::Launch(options);
			if (!window)
			{
				return;
			}
			DropIntroAndHideHud(*window, work, log);
		}

		// Back to the game and out through the quit prompt.
		void Quit()
		{
			RunCommand("xdotool windowfocus --sync " + window->id + " key Escape");
			QuitWithKeys(*program, *window, work, log);
		}
	};

	// The orange of the font's "\bo".
	bool Orange(std::uint32_t pixel)
	{
		return (pixel >> 16) > 0xC0 && ((pixel >> 8) & 0xFF) > 0x80 && ((pixel >> 8) & 0xFF) < 0xE0 && (pixel & 0xFF) < 0x60;
	}

	int OrangePixels(const Image &shot, int y0, int y1)
	{
		int count = 0;
		for (int y = y0; y < y1; y++)
		{
			for (int x = 0; x < 629; x++)
			{
				count += Orange(shot.At(x, y));
			}
		}
		return count;
	}
}

TEST_F(OnlineBrowserTest, TheOpenButtonShowsTheServersSavesAndAClickLoadsOne)
{
	if (!server)
	{
		return;
	}
	auto bytes = WallAcrossSave();
	ASSERT_FALSE(bytes.empty());
	// The listing's version 97 is the date the preview asks for.
	Control("set", "/1234_97.cps", ByteString(bytes.begin(), bytes.end()));
	Launch({});
	ClickAt(openButtonX, openButtonY);
	// The tag cloud's heading is orange; the save's button stands below it.
	ASSERT_TRUE(WaitFor([&] {
		auto shot = WindowCapture(*window, work.Path(), "e2e-browser-front-page");
		return shot && shot->width == 629 && OrangePixels(*shot, 44, 60) > 20;
	}, 10s)) << TakeFile(log);
	RunCommand("xdotool mousemove --window " + window->id + " 600 300");
	ExpectMatchesGolden(*window, work, "e2e-browser-front-page", "browser-front-page.png");

	ClickAt(firstSaveX, firstSaveY);
	// The preview's frame: a white outline around the middle of the window.
	std::optional<Image> shot;
	ASSERT_TRUE(WaitFor([&] {
		shot = WindowCapture(*window, work.Path(), "e2e-browser-preview");
		return shot && shot->width == 629 && shot->At(56, 41) == 0xFFFFFF;
	}, 10s)) << TakeFile(log);
	// "Open" is the first button of the preview's bottom row.
	ClickAt(80, 376);
	ASSERT_TRUE(WaitFor([&] {
		shot = WindowCapture(*window, work.Path(), "e2e-browser-opened");
		return shot && shot->width == 629 && shot->At(100, 242) != 0 && shot->At(toolBorderX, toolBorderY) == leftToolBorder;
	}, 10s)) << TakeFile(log);
	RunCommand("xdotool mousemove --window " + window->id + " 300 404");
	ExpectMatchesGolden(*window, work, "e2e-browser-opened", "browser-opened-save.png");
	QuitWithKeys(*program, *window, work, log);
}

TEST_F(OnlineBrowserTest, WithTheNetworkDisabledTheBrowserSaysSoInOrange)
{
	if (!server)
	{
		return;
	}
	Launch({ "disable-network" });
	ClickAt(openButtonX, openButtonY);
	ASSERT_TRUE(WaitFor([&] {
		auto shot = WindowCapture(*window, work.Path(), "e2e-browser-offline");
		return shot && shot->width == 629 && OrangePixels(*shot, errorY, errorY + 12) > 50;
	}, 10s)) << TakeFile(log);
	Quit();
	EXPECT_NE(TakeFile(log).find("network disabled upon request"), std::string::npos) << TakeFile(log);
}

TEST_F(OnlineBrowserTest, SignedInTheSaveButtonUploadsTheWorldAndShowsItsId)
{
	if (!server)
	{
		return;
	}
	Launch({});
	// The user button's left part opens the login dialogue.
	ClickAt(505, 416);
	ASSERT_TRUE(WaitFor([&] {
		auto shot = WindowCapture(*window, work.Path(), "e2e-upload-login");
		return shot && shot->width == 629 && shot->At(629 / 2 - 100, 424 / 2 - 44) == 0xFFFFFF;
	}, 10s)) << TakeFile(log);
	Type("Alice");
	Key("Tab");
	Type("right");
	Key("Return");
	ASSERT_TRUE(WaitFor([&] {
		auto shot = WindowCapture(*window, work.Path(), "e2e-upload-signed-in");
		return shot && shot->width == 629 && shot->At(629 / 2 - 100, 424 / 2 - 44) == 0;
	}, 10s)) << TakeFile(log);
	// The save button's right part: "Save new". The form stands centred, 440 by 200.
	ClickAt(175, 416);
	ASSERT_TRUE(WaitFor([&] {
		auto shot = WindowCapture(*window, work.Path(), "e2e-upload-form");
		return shot && shot->width == 629 && shot->At(94, 150) == 0xFFFFFF && shot->At(94 + 439, 150) == 0xFFFFFF;
	}, 10s)) << TakeFile(log);
	Type("Tower");
	Key("Return");
	// The id message: its frame at (184, 147), the form gone.
	ASSERT_TRUE(WaitFor([&] {
		auto shot = WindowCapture(*window, work.Path(), "e2e-upload-id");
		return shot && shot->width == 629 && shot->At(184, 190) == 0xFFFFFF && shot->At(94, 150) != 0xFFFFFF;
	}, 10s)) << TakeFile(log);
	int uploads = 0;
	ByteString form;
	for (auto &entry : Arrived())
	{
		if (entry["method"].asString() == "POST" && entry["target"].asString() == "/Save.api")
		{
			uploads++;
			for (auto &part : entry["form"])
			{
				form += part["name"].asString() + ";";
			}
		}
	}
	EXPECT_EQ(uploads, 1);
	EXPECT_NE(form.find("Name;"), ByteString::npos) << form;
	Key("Return");
	QuitWithKeys(*program, *window, work, log);
}
