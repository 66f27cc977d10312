/*
 * Exercises buttons and check boxes: clicks, hover, toggling, borders, text cutting, pulsing,
 * icons and tool tips, and the text layout of their common component. Most tests call the window's
 * Do methods directly instead of sending events through the engine, then read the shared log,
 * widget fields or drawn pixels. Tests that draw more than once clear the graphics in between,
 * because old pixels would otherwise remain under the new ones.
 */
#include "InterfaceTestSupport.h"
#include "interface/Button.h"
#include "interface/Checkbox.h"

namespace interface_test
{
	class ButtonTest : public InterfaceTest
	{
	protected:
		ButtonTest()
		{
			// The window sits at the origin, so window coordinates and screen coordinates are the
			// same in these tests.
			window = new ProbeWindow("w", log, { 0, 0 }, { 300, 200 });
			engine.ShowWindow(window);
		}

		ui::Button *AddButton(Vec2<int> position, Vec2<int> size, const std::string &name)
		{
			auto *button = new ui::Button(position, size, String("B"));
			// The callbacks stand in the order left click, right click, pointer entering. They
			// hold their own copy of the name because they run after this method has returned.
			button->SetActionCallback({
				[this, name] { log.push_back(name + ".action"); },
				[this, name] { log.push_back(name + ".altAction"); },
				[this, name] { log.push_back(name + ".mouseEnter"); },
			});
			window->AddComponent(button);
			return button;
		}

		// Sends no move first, so a click has to work on a button the pointer was never seen to
		// enter.
		void Click(int x, int y, unsigned button)
		{
			window->DoMouseDown(x, y, button);
			window->DoMouseUp(x, y, button);
		}

		ProbeWindow *window;
	};

	TEST_F(ButtonTest, LeftClickRunsActionRightClickAltActionMiddleNothing)
	{
		AddButton({ 10, 10 }, { 40, 16 }, "b");
		Click(20, 15, ui::MouseButtonLeft);
		Click(20, 15, ui::MouseButtonRight);
		Click(20, 15, ui::MouseButtonMiddle);
		EXPECT_EQ(LogOf("b."), (std::vector<std::string>{ "b.action", "b.altAction" }));
	}

	TEST_F(ButtonTest, DisabledButtonRunsNothing)
	{
		auto *b = AddButton({ 10, 10 }, { 40, 16 }, "b");
		// Disabled before the move, so the enter callback has to stay silent too.
		b->enabled = false;
		window->DoMouseMove(20, 15, 0, 0);
		Click(20, 15, ui::MouseButtonLeft);
		Click(20, 15, ui::MouseButtonRight);
		EXPECT_TRUE(LogOf("b.").empty());
	}

	TEST_F(ButtonTest, TheLaterOfTwoOverlappingButtonsGetsTheClick)
	{
		AddButton({ 10, 10 }, { 40, 16 }, "first");
		auto *second = AddButton({ 20, 10 }, { 40, 16 }, "second");
		// x = 30 lies in both buttons: the first covers 10 to 49, the second 20 to 59.
		window->DoMouseDown(30, 15, ui::MouseButtonLeft);
		EXPECT_EQ(window->focusedComponent, second);
		EXPECT_TRUE(second->isButtonDown);
		window->DoMouseUp(30, 15, ui::MouseButtonLeft);
		EXPECT_EQ(LogOf("first."), std::vector<std::string>{});
		EXPECT_EQ(LogOf("second."), (std::vector<std::string>{ "second.action" }));

		// Released outside both: nothing is clicked and the pending press is dropped.
		window->DoMouseDown(30, 15, ui::MouseButtonLeft);
		window->DoMouseUp(200, 150, ui::MouseButtonLeft);
		// The log was not cleared, so the one entry is still that of the first click.
		EXPECT_EQ(LogOf("second.").size(), 1u);
		EXPECT_FALSE(second->isButtonDown);
	}

	TEST_F(ButtonTest, DraggingOffAndBackIsNoClick)
	{
		for (unsigned mouseButton : { ui::MouseButtonLeft, ui::MouseButtonRight })
		{
			auto *b = AddButton({ 10, 10 }, { 40, 16 }, "b");
			window->DoMouseMove(20, 15, 0, 0);
			window->DoMouseDown(20, 15, mouseButton);
			window->DoMouseMove(100, 100, 0, 0);
			window->DoMouseMove(20, 15, 0, 0);
			window->DoMouseUp(20, 15, mouseButton);
			// Each move onto the button logs an entry, but leaving it cancels the press, so no
			// action follows for either mouse button.
			EXPECT_EQ(LogOf("b."), (std::vector<std::string>{ "b.mouseEnter", "b.mouseEnter" })) << mouseButton;
			// The button must leave the window before it is deleted, or the window would keep a
			// dangling pointer. The cleared log lets the next round start from nothing.
			window->RemoveComponent(b);
			delete b;
			window->DoTick();
			ClearLog();
		}
	}

	TEST_F(ButtonTest, TogglableButtonFlipsOnEachCompletedLeftClickAndDrawsActive)
	{
		auto *b = AddButton({ 10, 10 }, { 40, 16 }, "b");
		b->isTogglable = true;
		Click(20, 15, ui::MouseButtonLeft);
		EXPECT_TRUE(b->toggle);
		window->DoDraw();
		// The active background is white.
		EXPECT_EQ(PixelAt(12, 12), 0xFFFFFFu);
		// Only the left button flips the toggle; a right click leaves it as it was.
		Click(20, 15, ui::MouseButtonRight);
		EXPECT_TRUE(b->toggle);
		Click(20, 15, ui::MouseButtonLeft);
		EXPECT_FALSE(b->toggle);
	}

	TEST_F(ButtonTest, BorderDrawsOnlyTheChosenSides)
	{
		auto *b = new ui::Button({ 10, 10 }, { 40, 16 });
		// The two middle values switch on the right and bottom sides, at x = 10 + 40 - 1 = 49 and
		// y = 10 + 16 - 1 = 25.
		b->style.border = { 0, 1, 1, 0 };
		b->style.borderInactive = 0xFFFFFFFF;
		window->AddComponent(b);
		window->DoDraw();
		EXPECT_EQ(PixelAt(30, 10), 0u);         // top
		EXPECT_EQ(PixelAt(10, 18), 0u);         // left
		EXPECT_EQ(PixelAt(49, 18), 0xFFFFFFu);  // right
		EXPECT_EQ(PixelAt(30, 25), 0xFFFFFFu);  // bottom
		EXPECT_EQ(PixelAt(49, 10), 0xFFFFFFu);  // the right side runs corner to corner
	}

	TEST_F(ButtonTest, LongTextIsCutWithAnEllipsis)
	{
		String text("Some long button text");
		// Guards the test itself: if the font made this text fit into 60 pixels, nothing would be
		// cut.
		ASSERT_GT(Graphics::TextSize(text).x - 1, 60);
		ui::Button plain({ 0, 0 }, { 60, 16 }, text);
		// Without an icon the cut falls 22 pixels short of the button's width, 60 - 22 = 38, which
		// leaves room for the dots. The full text is kept in buttonText.
		EXPECT_EQ(plain.buttonDisplayText, text.substr(0, Graphics::CharIndexAtX(text, 38)) + String("..."));
		EXPECT_EQ(plain.buttonText, text);

		// Exactly wide enough without an icon; an icon takes 22 pixels of the room and the
		// cut moves 16 pixels further left.
		int width = Graphics::TextSize(text).x - 1;
		ui::Button withIcon({ 0, 0 }, { width, 16 }, text);
		EXPECT_EQ(withIcon.buttonDisplayText, text);
		withIcon.SetIcon(Icon::open);
		// With the icon both amounts come off: 22 + 16 = 38.
		EXPECT_EQ(withIcon.buttonDisplayText, text.substr(0, Graphics::CharIndexAtX(text, width - 38)) + String("..."));

		String fits("OK");
		// New text is measured afresh, so no ellipsis is left over from the long one.
		plain.SetText(fits);
		EXPECT_EQ(plain.buttonDisplayText, fits);
	}

	TEST_F(ButtonTest, PulseFollowsTheTick)
	{
		auto *b = new ui::Button({ 10, 10 }, { 40, 16 });
		b->style.backgroundInactive = 0xFFFFFFFF;
		b->style.pulse = true;
		window->AddComponent(b);
		struct
		{
			// The expected greys follow a sine with a period of 1000 ms: the middle at 5000 is 255
			// / 2, cut to 127, the peak comes at 5250 and the trough at 5750.
			std::uint32_t tickMs;
			int grey;
		} cases[] = { { 5000, 127 }, { 5250, 255 }, { 5500, 127 }, { 5750, 0 } };
		for (auto &c : cases)
		{
			engine.graphics->Clear();
			engine.tickMs = c.tickMs;
			window->DoDraw();
			EXPECT_EQ(PixelAt(12, 12), PixelRGB(c.grey, c.grey, c.grey)) << c.tickMs;
		}
	}

	TEST_F(ButtonTest, IconInvertsOnLightBackgrounds)
	{
		// 3 x green + 2 x red + blue above 544 is light.
		struct
		{
			// For a grey the weights add up to 6: 0x5B is 91 and gives 546, just above the limit,
			// while 0x5A is 90 and gives 540, just below.
			std::uint32_t background;
			bool inverted;
		} cases[] = { { 0xFF5B5B5B, true }, { 0xFF5A5A5A, false }, { 0xFFFFFFFF, true }, { 0xFF000000, false } };
		for (auto &c : cases)
		{
			auto *b = new ui::Button({ 10, 10 }, { 40, 20 });
			b->SetIcon(Icon::open);
			b->style.backgroundInactive = c.background;
			window->AddComponent(b);
			engine.graphics->Clear();
			window->DoDraw();
			// The white glyph turns black when inverted: look for icon pixels darker than
			// the background inside the border.
			auto background = c.background & 0xFFFFFF;
			// The backgrounds are greys and the glyph is white or black, so comparing the green
			// channel alone is enough.
			bool darker = false, lighter = false;
			for (int y = 11; y < 29; y++)
			{
				for (int x = 11; x < 49; x++)
				{
					auto p = PixelAt(x, y);
					darker = darker || PixelG(p) < PixelG(background);
					lighter = lighter || PixelG(p) > PixelG(background);
				}
			}
			EXPECT_EQ(darker, c.inverted) << std::hex << c.background;
			// On black no pixel can be darker, so a missing icon would pass the check above;
			// finding a lighter pixel proves that it was drawn.
			if (!c.inverted)
			{
				EXPECT_TRUE(lighter) << std::hex << c.background;
			}
			window->RemoveComponent(b);
			delete b;
		}
	}

	TEST_F(ButtonTest, ToolTipAsksTheWindowWhenEnabled)
	{
		struct TipWindow : ProbeWindow
		{
			using ProbeWindow::ProbeWindow;
			void ToolTip(Vec2<int> origin, const String &text) override
			{
				// Notes the origin's x and the text length, enough to tell the two widgets apart:
				// "tip" gives 3 and "box tip" gives 7.
				Note("ToolTip " + std::to_string(origin.x) + " " + std::to_string(text.size()));
			}
		};
		auto *tips = new TipWindow("tips", log, { 0, 0 }, { 300, 200 });
		engine.ShowWindow(tips);
		auto *b = new ui::Button({ 10, 10 }, { 40, 16 }, String("B"), String("tip"));
		tips->AddComponent(b);
		// The tick takes the pointer from the engine, so the position is set there instead of by a
		// move event.
		engine.mouseX = 20;
		engine.mouseY = 15;
		tips->DoTick();
		b->enabled = false;
		// Called directly to reach the widget's own check; being disabled, the button adds no
		// entry to the log.
		b->OnMouseHover(0, 0);
		// A check box asks even while disabled.
		auto *box = new ui::Checkbox({ 100, 10 }, { 40, 16 }, String("C"), String("box tip"));
		box->enabled = false;
		tips->AddComponent(box);
		box->OnMouseHover(0, 0);
		EXPECT_EQ(LogOf("tips.ToolTip"), (std::vector<std::string>{ "tips.ToolTip 10 3", "tips.ToolTip 100 7" }));
	}

	TEST_F(ButtonTest, CheckboxTogglesOnAnyButton)
	{
		auto *box = new ui::Checkbox({ 10, 10 }, { 60, 16 }, String("Check"));
		int changes = 0;
		box->actionCallback = [&changes] { changes++; };
		window->AddComponent(box);
		Click(20, 15, ui::MouseButtonLeft);
		EXPECT_TRUE(box->isChecked);
		Click(20, 15, ui::MouseButtonMiddle);
		EXPECT_FALSE(box->isChecked);
		Click(20, 15, ui::MouseButtonRight);
		EXPECT_TRUE(box->isChecked);
		EXPECT_EQ(changes, 3);

		window->DoDraw();
		// Checked: the white square at (5, 5) of the box.
		EXPECT_EQ(PixelAt(17, 17), 0xFFFFFFu);
		box->isChecked = false;
		// Without this the white square of the checked state would still be there when the
		// unchecked box is drawn.
		engine.graphics->Clear();
		window->DoDraw();
		EXPECT_EQ(PixelAt(17, 17), 0u);
		// The outline at (2, 2), blended at alpha 200 while the pointer is away.
		EXPECT_EQ(PixelAt(12, 12), PixelRGB(200, 200, 200));
	}

	TEST(ComponentTest, TextPositionFollowsAlignmentAndMargins)
	{
		String text("Text");
		auto measured = Graphics::TextSize(text);
		ui::Component c({ 0, 0 }, { 80, 16 });
		c.TextPosition(text);
		EXPECT_EQ(c.textSize, measured);
		// The margins are 4 pixels at the sides and 1 above and below, and the text is centred in
		// what remains. If it measured 25 by 12, x would be 4 + (72 - 24) / 2 = 28 and y would be
		// 1 + (14 - 9) / 2 = 3, with the half dropped.
		EXPECT_EQ(c.textPosition, Vec2<int>(4 + (80 - 8 - (measured.x - 1)) / 2, 1 + (16 - 2 - (measured.y - 3)) / 2));

		c.style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::right;
		c.style.verticalAlign = ui::ComponentStyle::VerticalAlign::top;
		// Positions are computed only in this call, so each change of style needs a new one.
		c.TextPosition(text);
		EXPECT_EQ(c.textPosition, Vec2<int>(80 - 4 - (measured.x - 1), 3));

		c.style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
		c.style.verticalAlign = ui::ComponentStyle::VerticalAlign::bottom;
		c.style.icon = Icon::save;
		c.TextPosition(text);
		// The icon takes the left margin, one pixel higher than the text, and pushes the text 15
		// pixels to the right.
		EXPECT_EQ(c.iconPosition, Vec2<int>(4, 16 - 1 - (measured.y - 3) - 1));
		EXPECT_EQ(c.textPosition, Vec2<int>(4 + 15, 16 - 1 - (measured.y - 3)));
	}
}
