// The console in the real program: the grave key opens it over the paused world, a
// command-language line changes the world, a script line shows its value beside it, the
// arrow key brings a line back, and quitting from it keeps the history in the preferences.
#include "GameWindowSupport.h"
#include <json/json.h>
#include <sstream>

namespace
{
	using namespace e2e;

	class ConsoleE2ETest : public DrawingE2ETest
	{
	protected:
		void Type(const std::string &text)
		{
			RunCommand("xdotool windowfocus --sync " + window->id + " type --delay 40 '" + text + "'");
			std::this_thread::sleep_for(300ms);
		}

		// Waits up to 15 s for the console's strip (the window's top 629 by 150 pixels) to
		// match the golden PNG of tests/data/e2e, each channel within 2; with
		// VORLIX_REGENERATE_GOLDENS=1 it writes the golden instead.
		void ExpectStripMatchesGolden(const std::string &keepAs, const std::string &goldenName)
		{
			auto golden = std::string(VORLIX_SOURCE_DIR) + "/tests/data/e2e/" + goldenName;
			auto stripOf = [this, &keepAs]() -> std::optional<Image> {
				auto shot = WindowCapture(*window, work.Path(), keepAs);
				auto strip = work / (keepAs + "-strip.ppm");
				if (!shot || RunCommand("convert '" + work / (keepAs + ".ppm") + "' -crop 629x150+0+0 +repage 'ppm:" + strip + "'").first != 0)
				{
					return std::nullopt;
				}
				return ReadPpm(strip);
			};
			if (RegeneratingGoldens())
			{
				std::this_thread::sleep_for(1s);
				ASSERT_TRUE(stripOf());
				ASSERT_EQ(RunCommand("convert '" + work / (keepAs + "-strip.ppm") + "' '" + golden + "'").first, 0);
				return;
			}
			auto expectedPpm = work / "golden.ppm";
			ASSERT_EQ(RunCommand("convert '" + golden + "' 'ppm:" + expectedPpm + "'").first, 0) << golden;
			auto expected = ReadPpm(expectedPpm);
			ASSERT_TRUE(expected);
			int differing = 0;
			bool matched = WaitFor([&] {
				auto strip = stripOf();
				if (!strip || strip->width != expected->width || strip->height != expected->height)
				{
					return false;
				}
				differing = 0;
				for (int y = 0; y < strip->height; y++)
				{
					for (int x = 0; x < strip->width; x++)
					{
						differing += !Near(strip->At(x, y), expected->At(x, y), 2);
					}
				}
				return differing == 0;
			}, 15s);
			EXPECT_TRUE(matched) << goldenName << ": " << differing << " pixels differ";
		}

		// Light pixels of text between the rows, in the left half where commands stand.
		static int TextPixels(const Image &shot, int top, int bottom)
		{
			int count = 0;
			for (int y = top; y < bottom; y++)
			{
				for (int x = 0; x < 314; x++)
				{
					count += Near(shot.At(x, y), 0xFFFFFF, 40);
				}
			}
			return count;
		}
	};

	TEST_F(ConsoleE2ETest, LinesRunFromTheConsoleAndTheHistoryOutlivesTheProgram)
	{
		Launch();
		Pause();
		auto before = Capture("e2e-console-before");
		ASSERT_TRUE(before);
		ASSERT_FALSE(IsDust(before->At(100, 100)));

		Key("grave");
		Type("!create dust 100,100");
		auto typed = Capture("e2e-console-typed");
		ASSERT_TRUE(typed);
		EXPECT_EQ(TextPixels(*typed, 118, 134), 0) << "no history yet";
		Key("Return");
		auto ran = CaptureWhen("e2e-console-ran", [](const Image &shot) { return TextPixels(shot, 118, 134) > 20; });
		ASSERT_TRUE(ran);
		EXPECT_GT(TextPixels(*ran, 118, 134), 20) << "the line stands in the newest row";
		Key("grave");
		auto world = CaptureWhen("e2e-console-closed", [](const Image &shot) { return IsDust(shot.At(100, 100)); });
		ASSERT_TRUE(world);
		EXPECT_TRUE(IsDust(world->At(100, 100))) << std::hex << world->At(100, 100);

		Key("grave");
		Type("1 + 1");
		Key("Return");
		ExpectStripMatchesGolden("e2e-console-value", "console-value.png");
		Key("Up");
		ExpectStripMatchesGolden("e2e-console-up", "console-up.png");
		Key("Down");

		Type("!quit");
		Key("Return");
		auto status = program->Wait(10s);
		ASSERT_TRUE(status) << TakeFile(work / "program.log");
		EXPECT_EQ(*status, 0);
		Json::Value stored;
		std::istringstream in(TakeFile(data / "vorlix.pref"));
		in >> stored;
		Json::Value expected(Json::arrayValue);
		for (auto line : { "!create dust 100,100", "1 + 1", "!quit" })
		{
			expected.append(line);
		}
		EXPECT_EQ(stored["Console"]["History"], expected) << stored.toStyledString();
	}
}
