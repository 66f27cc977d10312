// The options, the custom gravity window, the credits, the render options, the colour
// picker and the element search in the real program, driven with the pointer and keys and
// judged by golden pictures and by what they store.
#include "ScreenSupport.h"
#include "common/Vec2.h"
#include <json/json.h>

namespace
{
	using namespace e2e;

	// The settings window as the screen centres it, with its one-pixel frame.
	constexpr Area settingsArea{ 153, 41, 322, 342 };
	// Its list's scroll bar, and the thumb at the top of the track.
	constexpr int scrollBarX = 470;
	constexpr int thumbTopY = 100;

	class LocalScreensTest : public GameScreenE2ETest
	{
	protected:
		void Key(const std::string &key)
		{
			RunCommand("xdotool key " + key);
			std::this_thread::sleep_for(200ms);
		}

		void Drag(Vec2<int> from, Vec2<int> to)
		{
			Pointer(from.x, from.y);
			RunCommand("xdotool mousedown 1");
			std::this_thread::sleep_for(100ms);
			Pointer(to.x, to.y);
			RunCommand("xdotool mouseup 1");
			std::this_thread::sleep_for(200ms);
		}

		void OpenSettings()
		{
			Pointer(588, 415);
			Press(1);
			// The list's scroll bar shows while the pointer is over the list.
			Pointer(300, 150);
			std::this_thread::sleep_for(300ms);
		}

		// Drags the list's thumb down by the pixels: 885 pixels of list in a 301-pixel panel.
		void ScrollList(int pixels)
		{
			Pointer(scrollBarX, thumbTopY - 1);
			Drag({ scrollBarX, thumbTopY }, { scrollBarX, thumbTopY + pixels });
		}

		Json::Value StoredPrefs()
		{
			Json::Value root;
			std::ifstream(data / "vorlix.pref") >> root;
			return root;
		}

		std::optional<Image> shot;
	};

	TEST_F(LocalScreensTest, SettingsShowsEveryOptionAndStoresFastQuitAtOnce)
	{
		Launch();
		OpenSettings();
		// The first page of the list: the start-up status line, which depends on the network,
		// lies further down.
		ASSERT_TRUE(MatchesGolden(*window, work.Path(), "options-settings", settingsArea, {}, shot));
		// The thumb 100 pixels down: the list 294 pixels on, "Fast quit" 86 pixels into it.
		ScrollList(100);
		Pointer(170, 158);
		Press(1);
		EXPECT_TRUE(WaitFor([this] { return StoredPrefs()["FastQuit"] == false; }, 3s)) << TakeFile(data / "vorlix.pref");
	}

	TEST_F(LocalScreensTest, CustomGravityOpensTheGravityWindow)
	{
		Launch();
		OpenSettings();
		// "Gravity simulation mode", then its fourth option.
		Pointer(419, 249);
		Press(1);
		Pointer(419, 297);
		Press(1);
		Pointer(300, 30);
		ASSERT_TRUE(MatchesGolden(*window, work.Path(), "options-custom-gravity", { 253, 123, 122, 177 }, {}, shot));
	}

	TEST_F(LocalScreensTest, CreditsListTheNamesWithoutAvatarsOffline)
	{
		Launch();
		OpenSettings();
		// To the end of the list, then "Credits".
		ScrollList(300);
		Pointer(200, 346);
		Press(1);
		Pointer(620, 5);
		ASSERT_TRUE(MatchesGolden(*window, work.Path(), "credits", { 0, 0, 629, 424 }, {}, shot));
	}

	TEST_F(LocalScreensTest, RendererButtonAndKeyOneTickTheVelocityPreset)
	{
		Launch();
		Pointer(604, 415);
		Press(1);
		Key("1");
		Pointer(620, 200);
		ASSERT_TRUE(MatchesGolden(*window, work.Path(), "render-options-velocity", { 0, 384, 613, 40 }, {}, shot));
	}

	TEST_F(LocalScreensTest, DecorationMenuAndColourButtonOpenThePicker)
	{
		Launch();
		Key("b");
		Pointer(306, 393);
		Press(1);
		Pointer(620, 5);
		ASSERT_TRUE(MatchesGolden(*window, work.Path(), "colour-picker", { 180, 103, 268, 217 }, {}, shot));
	}

	TEST_F(LocalScreensTest, ElementSearchPutsSaltOnTheLeftButton)
	{
		Launch();
		Pointer(300, 404);
		Key("e");
		RunCommand("xdotool type --delay 50 salt");
		std::this_thread::sleep_for(200ms);
		Key("Return");
		Pointer(300, 404);
		// SALT sits four places left of DUST in the powders; the left button's border is red.
		ASSERT_TRUE(WaitFor([&] {
			shot = WindowCapture(*window, work.Path(), "e2e-salt-picked");
			return shot && shot->width == 629 && shot->At(toolBorderX - 4 * 31, toolBorderY) == leftToolBorder;
		}, 5s));
		EXPECT_NE(shot->At(toolBorderX, toolBorderY), leftToolBorder);
	}
}
