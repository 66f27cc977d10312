// Screenshots and recordings of the game view: names, formats, what the picture holds,
// and that no existing file is ever replaced.
#include "GameInputSupport.h"
#include "common/Format.h"
#include "graphics/ImageFiles.h"
#include "graphics/VideoBuffer.h"
#include <png.h>

using namespace game_test;

namespace
{
	constexpr std::int64_t second = 1714571110;

	class GameViewFilesTest : public GameInputTest
	{
	protected:
		// The view reads its time through this function, so a test moves to another second by
		// changing clock.
		void StartAt(std::int64_t time)
		{
			StartPaused();
			clock = time;
			View().wallClock = [this] { return clock; };
		}

		static ByteString Named(std::int64_t time, const char *suffix)
		{
			return "screenshot " + FormatDate(time, "%Y-%m-%d %H.%M.%S", true) + suffix;
		}

		// The program's own decoder refuses pictures larger than the world.
		static std::unique_ptr<VideoBuffer> ReadPNG(const ByteString &name)
		{
			auto bytes = TakeFile(name);
			png_image image{};
			image.version = PNG_IMAGE_VERSION;
			if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
			{
				return nullptr;
			}
			// On a little-endian machine these bytes read as 0xAARRGGBB words, the form in which
			// the tests look at pixels.
			image.format = PNG_FORMAT_BGRA;
			auto picture = std::make_unique<VideoBuffer>(int(image.width), int(image.height));
			// A row stride of 0 means tightly packed rows. No background is needed because the
			// alpha channel is kept.
			if (!png_image_finish_read(&image, nullptr, picture->Data(), 0, nullptr))
			{
				return nullptr;
			}
			return picture;
		}

		std::int64_t clock = 0;
	};

	TEST_F(GameViewFilesTest, PicturesOfOneSecondCountUpAndTheNextSecondStartsAgain)
	{
		StartAt(second);
		EXPECT_EQ(View().TakeScreenshot(false, 0), Named(second, ".png"));
		// The first picture of a second has no number, so counting starts at 2.
		EXPECT_EQ(View().TakeScreenshot(false, 0), Named(second, " (2).png"));
		EXPECT_EQ(View().TakeScreenshot(false, 0), Named(second, " (3).png"));
		clock++;
		EXPECT_EQ(View().TakeScreenshot(false, 0), Named(second + 1, ".png"));
		auto picture = ReadPNG(Named(second, " (2).png"));
		ASSERT_TRUE(picture);
		EXPECT_EQ(picture->Size(), Vec2<int>(629, 424));
	}

	TEST_F(GameViewFilesTest, AnExistingPictureIsNeverReplaced)
	{
		StartAt(second);
		// The files exist before the view has taken a picture, so its own count cannot know of
		// them and it has to notice them on disk.
		PutFile(Named(second, ".png"), "older picture");
		PutFile(Named(second, " (2).png"), "another");
		EXPECT_EQ(View().TakeScreenshot(false, 0), Named(second, " (3).png"));
		EXPECT_EQ(TakeFile(Named(second, ".png")), "older picture");
		EXPECT_EQ(TakeFile(Named(second, " (2).png")), "another");
		// The next picture of that second counts on from the name it took.
		EXPECT_EQ(View().TakeScreenshot(false, 0), Named(second, " (4).png"));
	}

	TEST_F(GameViewFilesTest, TheFormatsAndTheWorldFrame)
	{
		StartAt(second);
		// True takes the world alone, 384 rows instead of the window's 424. The second argument
		// picks the format: 0 is PNG, 1 is BMP, 2 is PPM.
		auto world = View().TakeScreenshot(true, 0);
		auto picture = ReadPNG(world);
		ASSERT_TRUE(picture);
		EXPECT_EQ(picture->Size(), Vec2<int>(629, 384));
		auto ppm = View().TakeScreenshot(false, 2);
		// The count is shared by the formats: this is number 2 although no other .ppm exists.
		EXPECT_EQ(ppm, Named(second, " (2).ppm"));
		// The header is 3 + 8 + 4 = 15 bytes long; the pixels follow it.
		EXPECT_EQ(TakeFile(ppm).substr(0, 15), "P6\n629 424\n255\n");
		auto bmp = View().TakeScreenshot(true, 1);
		EXPECT_EQ(bmp, Named(second, " (3).bmp"));
		auto bytes = TakeFile(bmp);
		ASSERT_GT(bytes.size(), 26u);
		EXPECT_EQ(bytes.substr(0, 2), "BM");
		// Width and height in the header, little-endian.
		EXPECT_EQ(std::uint8_t(bytes[18]) | std::uint8_t(bytes[19]) << 8, 629);
		// The two low bytes are enough: 384 is 0x80 + (1 << 8).
		EXPECT_EQ(std::uint8_t(bytes[22]) | std::uint8_t(bytes[23]) << 8, 384);
	}

	TEST_F(GameViewFilesTest, AWriteThatFailsGivesNoName)
	{
		StartAt(second);
		// A working folder that is gone: every write in it fails.
		ASSERT_TRUE(Platform::MakeDirectory("gone"));
		ASSERT_TRUE(Platform::ChangeDir("gone"));
		ASSERT_TRUE(Platform::DeleteDirectory(directory / "gone"));
		// Captured so the expected error text can be checked and stays out of the test's output.
		testing::internal::CaptureStderr();
		EXPECT_EQ(View().TakeScreenshot(false, 1), ByteString());
		auto errors = testing::internal::GetCapturedStderr();
		EXPECT_NE(errors.find("SDL_SaveBMP failed: "), std::string::npos) << errors;
		testing::internal::CaptureStderr();
		EXPECT_EQ(View().TakeScreenshot(false, 0), ByteString());
		EXPECT_EQ(View().TakeScreenshot(false, 2), ByteString());
		testing::internal::GetCapturedStderr();
		// Teardown destroys the screen and the preferences before it changes folder, so the
		// working folder is made valid again here.
		ASSERT_TRUE(Platform::ChangeDir(directory.Path()));
	}

	TEST_F(GameViewFilesTest, ThePKeySavesTheWindowBeforeTheStatusLines)
	{
		StartAt(second);
		// Grid lines would light pixels in the block that is searched for text below.
		Model().GetRenderSettings().gridSize = 0;
		// At x 700 the pointer is to the right of the 629 pixel wide window.
		Move(700, 300);
		Frame();
		Key(ui::ScanP);
		Frame();
		auto picture = ReadPNG(Named(second, ".png"));
		ASSERT_TRUE(picture);
		ASSERT_EQ(picture->Size(), Vec2<int>(629, 424));
		// The frame-rate line at the top left is drawn after the picture was taken.
		auto &g = *engine.graphics;
		bool textOnScreen = false;
		bool textInPicture = false;
		for (int y = 16; y < 24; y++)
		{
			for (int x = 16; x < 40; x++)
			{
				// The same block of 24 by 8 pixels is read from both, each with its own row width.
				// The mask drops the alpha byte, so black counts as empty.
				textOnScreen |= (g.Data()[y * Graphics::Width + x] & 0xFFFFFF) != 0;
				textInPicture |= (picture->Data()[y * 629 + x] & 0xFFFFFF) != 0;
			}
		}
		EXPECT_TRUE(textOnScreen);
		EXPECT_FALSE(textInPicture);
		// F2 does the same.
		Key(ui::ScanF2);
		Frame();
		EXPECT_TRUE(Platform::Stat(Named(second, " (2).png")));
	}

	TEST_F(GameViewFilesTest, ARecordingWritesAFramePerDrawnFrameAlsoWhilePaused)
	{
		StartAt(second);
		// A recording is identified by the second it began, which also names its folder.
		ASSERT_EQ(View().SetRecording(true), int(second));
		Frame();
		Frame();
		ByteString folder = RecordingDirectory(int(second));
		EXPECT_EQ(folder, "recordings/" + std::to_string(second));
		auto first = TakeFile(folder + "/frame_000000.ppm");
		EXPECT_EQ(first.substr(0, 15), "P6\n629 384\n255\n");
		EXPECT_TRUE(Platform::Stat(folder + "/frame_000001.ppm"));
		// On again keeps the recording.
		EXPECT_EQ(View().SetRecording(true), int(second));
		// Six digits are a minimum width: the name grows to seven instead of wrapping or being
		// cut.
		View().recordingFrame = 1000000;
		Frame();
		EXPECT_TRUE(Platform::Stat(folder + "/frame_1000000.ppm"));
		EXPECT_EQ(View().SetRecording(false), 0);
		Frame();
		// With recording off, the frame just drawn must not have been written under the next
		// number.
		EXPECT_FALSE(Platform::Stat(folder + "/frame_1000001.ppm"));
	}

	TEST_F(GameViewFilesTest, WhileRecordingTheLabelTakesThePlaceOfTheSampleLine)
	{
		StartAt(second);
		Move(700, 300);
		// Counts the pixels of exactly one colour, which tells the red label from the grey sample
		// line in the same area.
		auto count = [this](Rect area, std::uint32_t colour) {
			int found = 0;
			for (int y = area.y; y < area.y + area.h; y++)
			{
				for (int x = area.x; x < area.x + area.w; x++)
				{
					found += (engine.graphics->Data()[y * Graphics::Width + x] & 0xFFFFFF) == colour;
				}
			}
			return found;
		};
		Rect topRight(450, 12, 160, 16);
		Rect topLeft(12, 12, 100, 16);
		// Counts pixels of any colour but black, as the frame-rate line only has to be present.
		auto lit = [this](Rect area) {
			int found = 0;
			for (int y = area.y; y < area.y + area.h; y++)
			{
				for (int x = area.x; x < area.x + area.w; x++)
				{
					found += (engine.graphics->Data()[y * Graphics::Width + x] & 0xFFFFFF) != 0;
				}
			}
			return found;
		};
		Frame();
		// Checked before recording starts, so the red found later can only come from the label.
		EXPECT_EQ(count(topRight, 0xFF3214), 0);
		EXPECT_GT(count(topRight, 0xBFBFBF), 0) << "the sample line";
		View().SetRecording(true);
		Frame();
		EXPECT_GT(count(topRight, 0xFF3214), 10) << "the label in its red";
		// The sample line ("Empty") is gone; the frame-rate line stays.
		EXPECT_EQ(count(topRight, 0xBFBFBF), 0);
		EXPECT_GT(lit(topLeft), 0);
		// Even with the status lines hidden the label shows.
		View().hudShown = false;
		Frame();
		EXPECT_GT(count(topRight, 0xFF3214), 10);
	}

	TEST_F(GameViewFilesTest, ASecondRecordingInOneSecondTakesTheNextNumber)
	{
		StartAt(second);
		ASSERT_EQ(View().SetRecording(true), int(second));
		Frame();
		View().SetRecording(false);
		// The clock has not moved and the first recording's folder is there, so the number goes
		// one up instead of mixing frames in that folder.
		EXPECT_EQ(View().SetRecording(true), int(second) + 1);
		Frame();
		EXPECT_TRUE(Platform::Stat(RecordingDirectory(int(second)) + "/frame_000000.ppm"));
		EXPECT_TRUE(Platform::Stat(RecordingDirectory(int(second) + 1) + "/frame_000000.ppm"));
	}
}
