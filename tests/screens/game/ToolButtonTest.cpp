/*
 * Checks how a tool button picks its border, selects on a click, shortens its caption, draws and
 * clips, and which icons a decoration tool makes. The fixture puts one button into a window of its
 * own, and clicks go through that window as a press and a release, so hit testing takes part. The
 * button's action logs the selection it finds when it runs. Drawing tests clear the engine's
 * shared graphics buffer, draw, and read single pixels back, so each drawing needs its own clear
 * before it.
 */
#include "GameScreenTestSupport.h"
#include "graphics/VideoBuffer.h"
#include "screens/game/DecorationTool.h"
#include "screens/game/ToolButton.h"

using namespace game_test;

namespace
{
	class ToolButtonTest : public GameScreenTest
	{
	protected:
		void SetUp() override
		{
			GameScreenTest::SetUp();
			Start();
			window = std::make_unique<ui::Window>(Vec2<int>(0, 0), Vec2<int>(629, 424));
			// The fixture keeps a raw pointer only to reach the button; once it is added to the
			// window, no code here deletes it.
			button = new ToolButton(Vec2<int>(100, 100), Vec2<int>(30, 18), "ELEMENTNAME", "DEFAULT_PT_TEST", "tip");
			// Reading the selection inside the action makes the order visible: if the click set it
			// after the action, each entry would be the previous value.
			button->SetActionCallback({ [this] { selectionsSeen.push_back(button->GetSelectionState()); } });
			window->AddComponent(button);
		}

		void TearDown() override
		{
			// Undoes SetUp in reverse: the window was made after the base fixture started, so it
			// goes before the base is torn down.
			window.reset();
			GameScreenTest::TearDown();
		}

		void ClickWith(unsigned mouseButton)
		{
			// The button covers x 100 to 129 and y 100 to 117, so (105, 105) is inside it for both
			// events.
			window->DoMouseDown(105, 105, mouseButton);
			window->DoMouseUp(105, 105, mouseButton);
		}

		Pixel Drawn(int x, int y) const
		{
			// The buffer is stored row by row. The mask drops the top byte, so comparisons see
			// red, green and blue only.
			return engine.graphics->Data()[y * Graphics::Width + x] & 0xFFFFFF;
		}

		std::unique_ptr<ui::Window> window;
		ToolButton *button = nullptr;
		std::vector<int> selectionsSeen;
	};
}

TEST_F(ToolButtonTest, SelectionBordersBySlot)
{
	// Slots 0 to 3 have a colour each; -1 and 7 stand for values outside them on either side, and
	// both give black.
	const std::pair<int, std::uint32_t> borders[] = {
		{ 0, 0xFFFF0000 }, { 1, 0xFF0000FF }, { 2, 0xFF00FF00 }, { 3, 0xFF00FFFF }, { -1, 0xFF000000 }, { 7, 0xFF000000 },
	};
	for (auto [selection, border] : borders)
	{
		button->SetSelectionState(selection);
		EXPECT_EQ(button->style.borderInactive, border) << selection;
	}
}

TEST_F(ToolButtonTest, TheClickSelectsByMouseButtonBeforeTheAction)
{
	ClickWith(ui::MouseButtonRight);
	ClickWith(ui::MouseButtonMiddle);
	ClickWith(ui::MouseButtonLeft);
	// A side button keeps the selection the button had.
	ClickWith(8);
	// Right gives 1, middle 2 and left 0. Button 8 still runs the action, which finds the 0 left
	// by the click before it, hence the second 0.
	EXPECT_EQ(selectionsSeen, (std::vector<int>{ 1, 2, 0, 0 }));
	// A release elsewhere is no click.
	window->DoMouseDown(105, 105, ui::MouseButtonLeft);
	window->DoMouseUp(300, 300, ui::MouseButtonLeft);
	EXPECT_EQ(selectionsSeen.size(), 4u);
}

TEST_F(ToolButtonTest, CaptionIsTheFirstSevenCharacters)
{
	EXPECT_EQ(button->buttonDisplayText, String("ELEMENT"));
	// Four characters are under the limit, so the name comes back whole and unpadded.
	ToolButton shortName(Vec2<int>(0, 0), Vec2<int>(30, 18), "DUST", "DEFAULT_PT_DUST");
	EXPECT_EQ(shortName.buttonDisplayText, String("DUST"));
}

TEST_F(ToolButtonTest, DrawsSwatchBorderAndACaptionThatContrasts)
{
	struct Case
	{
		std::uint32_t swatch;
		std::uint32_t caption;
	};
	// 3 green + 2 red + blue at 544 or more is light: (255, 96, 0) gives 798; (100, 80, 100)
	// gives 540 and (100, 81, 100) 543, just under.
	for (auto c : { Case{ 0xFFFFFFFF, 0x000000 }, Case{ 0xFF000000, 0xFFFFFF }, Case{ 0xFF505050, 0xFFFFFF }, Case{ 0xFFFFFF00, 0x000000 } })
	{
		// By the sum above, 0xFF505050 gives 6 * 80 = 480 and takes a white caption, while yellow
		// gives 5 * 255 = 1275 without any blue and takes a black one.
		ToolButton swatch(Vec2<int>(200, 200), Vec2<int>(30, 18), "WWWW", "DEFAULT_PT_X");
		swatch.style.backgroundInactive = c.swatch;
		engine.graphics->Clear();
		swatch.Draw(Vec2<int>(200, 200));
		// The swatch is already there two pixels in from the corner, and the corner itself belongs
		// to the border, black while nothing is selected.
		EXPECT_EQ(Drawn(202, 202), c.swatch & 0xFFFFFF);
		EXPECT_EQ(Drawn(200, 200), 0x000000u);
		bool captionFound = false;
		for (int y = 200; y < 218; y++)
		{
			for (int x = 203; x < 227; x++)
			{
				captionFound |= Drawn(x, y) == c.caption && c.caption != (c.swatch & 0xFFFFFF);
			}
		}
		EXPECT_TRUE(captionFound) << std::hex << c.swatch;
	}
}

TEST_F(ToolButtonTest, IconMadeByTheDrawingOperationsShowsWhole)
{
	// Drawing leaves the top byte 0, which a blend by each pixel's own alpha would skip.
	auto icon = std::make_unique<VideoBuffer>(Vec2<int>(26, 14));
	icon->DrawFilledRect(Rect(0, 0, 26, 14), 0x2050A0);
	icon->DrawFilledRect(Rect(20, 10, 6, 4), 0xF0C010);
	ASSERT_EQ(icon->Data()[0] >> 24, 0u);
	// The game view gives a button with an icon no caption.
	ToolButton pictured(Vec2<int>(200, 200), Vec2<int>(30, 18), "", "DEFAULT_WL_TEST");
	pictured.style.texture = std::move(icon);
	engine.graphics->Clear();
	pictured.Draw(pictured.position);
	EXPECT_EQ(Drawn(202, 202), 0x2050A0u);
	// The icon starts at (202, 202), so this is its pixel (25, 13), the last one, inside the
	// second rectangle. It would be missing if the icon were cut or shifted.
	EXPECT_EQ(Drawn(227, 215), 0xF0C010u);
	EXPECT_EQ(Drawn(200, 200), 0x000000u);
}

TEST_F(ToolButtonTest, HoverTurnsOnlyAnUnselectedBorderRed)
{
	button->OnMouseEnter(1, 1);
	engine.graphics->Clear();
	button->Draw(button->position);
	EXPECT_EQ(Drawn(100, 100), 0xFF0000u);
	// The pointer has not left the button, so the hover still holds, and the blue of slot 1 has to
	// win over it.
	button->SetSelectionState(1);
	engine.graphics->Clear();
	button->Draw(button->position);
	EXPECT_EQ(Drawn(100, 100), 0x0000FFu);
}

TEST_F(ToolButtonTest, ClipRectangleKeepsTheRowInside)
{
	// The left edge at 110 cuts through the button, which starts at 100: x = 105 must stay as
	// cleared and x = 115 must be painted.
	button->clipRect = Rect(110, 0, 300, 424);
	button->style.backgroundInactive = 0xFFFF00FF;
	engine.graphics->Clear();
	button->Draw(button->position);
	EXPECT_EQ(Drawn(105, 105), 0u);
	EXPECT_EQ(Drawn(115, 105), 0xFF00FFu);
	// Draw has to put the former clip rectangle back, or whatever is drawn next would be cut to
	// this button's row.
	EXPECT_EQ(engine.graphics->GetClipRect(), Rect(0, 0, 629, 424));
}

TEST_F(ToolButtonTest, DecorationIconsById)
{
	DecorationTool tool(nullptr, DECO_DRAW, "SET", "", RGB(0, 0, 0), "DEFAULT_DECOR_SET");
	// The set and clear icons take their ground from this colour: 200, 100, 50 is 0xC86432. The
	// tool was built with a null first argument, so making icons must not depend on it.
	tool.drawColour = RGBA(200, 100, 50, 255);
	auto pixel = [](const VideoBuffer &icon, int x, int y) { return icon.Data()[y * icon.Size().x + x] & 0xFFFFFF; };
	auto set = tool.GetIcon(DECO_DRAW, Vec2<int>(26, 14));
	EXPECT_EQ(set->Size(), Vec2<int>(26, 14));
	EXPECT_EQ(pixel(*set, 0, 0), 0xC86432u);
	EXPECT_EQ(pixel(*set, 25, 13), 0xC86432u);

	auto clear = tool.GetIcon(DECO_CLEAR, Vec2<int>(26, 14));
	EXPECT_EQ(pixel(*clear, 0, 0), 0xC86432u);
	int marked = 0;
	for (int k = 0; k < 26 * 14; k++)
	{
		// Each channel plus 127, wrapping: (71, 227, 177).
		marked += (clear->Data()[k] & 0xFFFFFF) == 0x47E3B1;
	}
	EXPECT_GT(marked, 0);

	// These modes share a fixed grey ground that ignores the draw colour. 42 is no known mode and
	// gets the ground without a sign.
	for (int mode : { DECO_ADD, DECO_SUBTRACT, DECO_MULTIPLY, DECO_DIVIDE, 42 })
	{
		auto icon = tool.GetIcon(mode, Vec2<int>(26, 14));
		EXPECT_EQ(pixel(*icon, 0, 0), 0x323232u) << mode;
		int glyph = 0;
		for (int k = 0; k < 26 * 14; k++)
		{
			glyph += (icon->Data()[k] & 0xFFFFFF) != 0x323232;
		}
		EXPECT_EQ(glyph > 0, mode != 42) << mode;
	}

	auto smudge = tool.GetIcon(DECO_SMUDGE, Vec2<int>(26, 14));
	for (int x : { 0, 1, 25 })
	{
		// Green falls and blue rises by 5 a column: x = 0 gives 0x00FF00, and x = 25 gives green
		// 130 and blue 125, 0x00827D.
		EXPECT_EQ(pixel(*smudge, x, 7), std::uint32_t((255 - 5 * x) << 8 | (5 * x))) << x;
	}
}
