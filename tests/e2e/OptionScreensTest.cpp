// The options, the custom gravity window, the credits, the render options, the colour
// picker and the element search in the real program, driven with the pointer and keys and
// judged by golden pictures and by what they store.
#include "GameWindowSupport.h"
#include "common/Vec2.h"
#include <json/json.h>

namespace
{
	using namespace e2e;

	// The settings list's scroll bar, and the thumb at the top of the track.
	constexpr int scrollBarX = 470;
	constexpr int thumbTopY = 100;

	class OptionScreensE2ETest : public GameScreenE2ETest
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

		// The tool tip of what the pointer rests on is fully faded in, and the button is drawn
		// held down, before the release that opens a window: the picture of the screen behind
		// it is then always the same.
		void SettledClick(int x, int y)
		{
			Pointer(x, y);
			std::this_thread::sleep_for(1500ms);
			WaitUntilStill();
			RunCommand("xdotool mousedown 1");
			std::this_thread::sleep_for(300ms);
			RunCommand("xdotool mouseup 1");
			std::this_thread::sleep_for(100ms);
		}

		void OpenSettings()
		{
			SettledClick(588, 415);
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

		// The whole window against tests/data/e2e/NAME.png.
		void ExpectGolden(const std::string &name)
		{
			ExpectMatchesGolden(*window, work, "e2e-" + name, name + ".png");
		}
	};

	TEST_F(OptionScreensE2ETest, SettingsShowsEveryOptionAndStoresFastQuitAtOnce)
	{
		Launch();
		OpenSettings();
		// The first page of the list: the start-up status line, which depends on the network,
		// lies further down.
		ExpectGolden("options-settings");
		// The thumb 100 pixels down: the list 294 pixels on, "Fast quit" 86 pixels into it.
		ScrollList(100);
		Pointer(170, 158);
		Press(1);
		EXPECT_TRUE(WaitFor([this] { return StoredPrefs()["FastQuit"] == false; }, 15s)) << TakeFile(data / "vorlix.pref");
	}

	TEST_F(OptionScreensE2ETest, CustomGravityOpensTheGravityWindow)
	{
		Launch();
		OpenSettings();
		// "Gravity simulation mode", then its fourth option.
		SettledClick(419, 249);
		SettledClick(419, 297);
		Pointer(300, 30);
		ExpectGolden("options-custom-gravity");
	}

	TEST_F(OptionScreensE2ETest, CreditsListTheNamesWithoutAvatarsOffline)
	{
		Launch();
		OpenSettings();
		// To the end of the list, then "Credits".
		ScrollList(300);
		SettledClick(200, 346);
		Pointer(620, 5);
		ExpectGolden("credits");
	}

	TEST_F(OptionScreensE2ETest, RendererButtonAndKeyOneTickTheVelocityPreset)
	{
		Launch();
		Pointer(604, 415);
		Press(1);
		Key("1");
		// The tool tip of the preset button under the click fades out within 2 s.
		Pointer(620, 200);
		std::this_thread::sleep_for(2500ms);
		ExpectGolden("render-options-velocity");
	}

	TEST_F(OptionScreensE2ETest, DecorationMenuAndColourButtonOpenThePicker)
	{
		Launch();
		Key("b");
		SettledClick(306, 393);
		Pointer(620, 5);
		ExpectGolden("colour-picker");
	}

	TEST_F(OptionScreensE2ETest, ElementSearchPutsSaltOnTheLeftButton)
	{
		Launch();
		Pointer(300, 404);
		Key("e");
		RunCommand("xdotool type --delay 50 salt");
		std::this_thread::sleep_for(200ms);
		Key("Return");
		Pointer(300, 404);
		// SALT sits four places left of DUST in the powders; the left button's border is red.
		std::optional<Image> shot;
		ASSERT_TRUE(WaitFor([&] {
			shot = WindowCapture(*window, work.Path(), "e2e-salt-picked");
			return shot && shot->width == 629 && shot->At(toolBorderX - 4 * 31, toolBorderY) == leftToolBorder;
		}, 15s));
		EXPECT_NE(shot->At(toolBorderX, toolBorderY), leftToolBorder);
	}
}
