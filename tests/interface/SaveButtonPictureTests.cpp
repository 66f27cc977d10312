// Save tiles as they look, against stored pictures.
#include "SaveButtonTestSupport.h"
#include "../graphics/GoldenPictureSupport.h"
#include "client/save/SaveFile.h"
#include "client/SaveInfo.h"
#include "graphics/VideoBuffer.h"
#include "interface/SaveButton.h"
#include <memory>

namespace interface_test
{
	namespace
	{
		// A picture with a gradient across and down, so that its placement shows.
		std::unique_ptr<VideoBuffer> Gradient(Vec2<int> size)
		{
			auto picture = std::make_unique<VideoBuffer>(size);
			for (int y = 0; y < size.y; y++)
			{
				for (int x = 0; x < size.x; x++)
				{
					// Rows are stored one after another, size.x pixels each. Red grows with x and
					// blue with y: in a picture 60 wide the last column gets 59 * 255 / 60 = 250.
					// The high byte keeps each pixel opaque.
					picture->Data()[y * size.x + x] = 0xFF000000 | PixelRGB(x * 255 / size.x, 96, y * 255 / size.y);
				}
			}
			return picture;
		}
	}

	class SaveButtonPictureTest : public ButtonWindowTest
	{
	protected:
		// The name serves twice, as the stored picture's file name and as the label handed to the
		// comparison, so it has to differ between tests.
		void Check(Rect area, const std::string &name)
		{
			CheckGoldenPicture(OpaqueCutOut(engine.graphics->Data(), Graphics::Width, area), VORLIX_TEST_DATA_DIR "/interface/" + name + ".png", name);
		}
	};

	TEST_F(SaveButtonPictureTest, OnlineTileHoveredWithVotesUnpublishedAndSelected)
	{
		SaveInfo save(1234, 100, 200, 12, 3, "builder7", "Sand castle by the sea");
		save.published = false;
		auto *button = Add(new ui::SaveButton({ 10, 10 }, { 120, 92 }, &save));
		button->showVotes = true;
		button->selectable = true;
		button->selected = true;
		button->thumbnail = Gradient(button->ThumbnailBox());
		Frame();
		// One move would not do: the second is the one the button judges, and hovered below
		// depends on it.
		MoveTo(40, 40);
		MoveTo(40, 40);
		Frame();
		ASSERT_TRUE(button->hovered);
		Check({ 5, 5, 130, 102 }, "save_button_online");
	}

	TEST_F(SaveButtonPictureTest, FileTileWithItsDottedOutline)
	{
		SaveFile file("Dunes.vlx");
		auto *button = Add(new ui::SaveButton({ 10, 10 }, { 120, 92 }, &file));
		// A picture narrower than the box, as a stamp's is.
		button->thumbnail = Gradient({ 60, 40 });
		// Assigning the picture changes no other field, so its size is set by hand beside it.
		button->thumbnailSize = { 60, 40 };
		Frame();
		Check({ 5, 5, 130, 102 }, "save_button_file");
	}
}
