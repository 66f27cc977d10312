/*
 * Checks how a label measures, selects, copies and draws its text. The fixture shows a window at
 * (10, 10), and most tests add a label to it, send presses and keys through the window's Do
 * methods in buffer coordinates, then read the label's fields, the fake clipboard or the drawn
 * pixels. Some tests set the focus or the selection ends directly to skip the mouse work.
 */
#include "InterfaceTestSupport.h"
#include "interface/ContextMenu.h"
#include "interface/Label.h"

namespace interface_test
{
	class LabelTest : public InterfaceTest
	{
	protected:
		LabelTest()
		{
			window = new ProbeWindow("w", log, { 10, 10 }, { 300, 200 });
			engine.ShowWindow(window);
		}

		ui::Label *AddLabel(const String &text, Vec2<int> position = { 0, 0 }, Vec2<int> size = { 200, 16 })
		{
			auto *label = new ui::Label(position, size, text);
			label->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
			// The alignment changes after construction, so the text position is worked out again;
			// TextPoint depends on it to hit the intended letters.
			label->TextPosition(label->displayWrapper.wrappedText);
			window->AddComponent(label);
			return label;
		}

		// Buffer coordinates of the point at pixel x of the text of a label at (0, 0).
		Vec2<int> TextPoint(const ui::Label &label, int x)
		{
			// The fixed 3 pixels down keep the point within the first line of text.
			return window->position + label.position + label.textPosition + Vec2<int>(x, 3);
		}

		// Performs a whole gesture of press, move and release. The move passes zero deltas, so the
		// end of the selection has to come from the position alone.
		void Drag(const ui::Label &label, int fromX, int toX)
		{
			auto from = TextPoint(label, fromX);
			auto to = TextPoint(label, toX);
			window->DoMouseDown(from.x, from.y, ui::MouseButtonLeft);
			window->DoMouseMove(to.x, to.y, 0, 0);
			window->DoMouseUp(to.x, to.y, ui::MouseButtonLeft);
		}

		ByteString Clipboard()
		{
			// The cast holds because the InterfaceTest constructor gave the engine a
			// FakeClipboard.
			return static_cast<FakeClipboard &>(*engine.clipboard).text;
		}

		ProbeWindow *window;
	};

	TEST_F(LabelTest, AutoHeightFollowsTheLineCount)
	{
		auto *three = new ui::Label({ 0, 0 }, { 200, -1 }, "one\ntwo\nthree");
		three->SetMultiline(true);
		EXPECT_EQ(three->size.y, 39);
		auto *one = new ui::Label({ 0, 0 }, { 200, -1 }, "one");
		EXPECT_EQ(one->size.y, 15);
		// Wrapping to the width counts as well.
		auto *wrapped = new ui::Label({ 0, 0 }, { 40, -1 }, "aaaa bbbb cccc");
		wrapped->SetMultiline(true);
		EXPECT_EQ(wrapped->textWrapper.lineCount, 3);
		EXPECT_EQ(wrapped->size.y, 39);
		delete three;
		delete one;
		delete wrapped;
	}

	TEST_F(LabelTest, DraggingSelectsAndCtrlCCopiesTheSelection)
	{
		auto *label = AddLabel("hello world");
		int hello = Graphics::TextSize("hello").x;
		// The drag ends one pixel short of the word's right edge, still on the "o", and the
		// selection must include that letter: the high end is 5, just past it.
		Drag(*label, 0, hello - 1);
		EXPECT_EQ(label->selectionLow.rawIndex, 0);
		EXPECT_EQ(label->selectionHigh.rawIndex, 5);
		// The selection is drawn inverted.
		EXPECT_EQ(label->shownText, String(U"\x01hello\x01 world"));

		// The key goes through the window and reaches the label because the press of the drag gave
		// it the focus.
		window->DoKeyPress('c', ui::ScanC, false, false, true, false);
		EXPECT_EQ(Clipboard(), "hello");

		// From right to left gives the same range.
		label->ClearSelection();
		Drag(*label, hello - 1, 0);
		EXPECT_EQ(label->selectionLow.rawIndex, 0);
		EXPECT_EQ(label->selectionHigh.rawIndex, 5);
	}

	TEST_F(LabelTest, CopyWithoutSelectionTakesTheWholeTextWithoutColourCodes)
	{
		auto *label = AddLabel(String(U"\x0F\xFF\x01\x01red\x0E plain"));
		// A press without a drag leaves nothing selected, so the copy falls back to the whole
		// text, minus \x0F with its three units and \x0E.
		window->DoMouseDown(TextPoint(*label, 0).x, TextPoint(*label, 0).y, ui::MouseButtonLeft);
		label->OnContextMenuAction(0);
		EXPECT_EQ(Clipboard(), "red plain");
	}

	TEST_F(LabelTest, RepeatedCtrlCCopiesOnce)
	{
		auto *label = AddLabel("abc");
		window->focusedComponent = label;
		label->OnKeyPress('c', ui::ScanC, false, false, true, false);
		EXPECT_EQ(Clipboard(), "abc");
		// With different text in the label, a second copy would show in the clipboard.
		label->SetText("changed");
		// The third argument marks the key press as a repeat from a held key.
		label->OnKeyPress('c', ui::ScanC, true, false, true, false);
		EXPECT_EQ(Clipboard(), "abc");
	}

	TEST_F(LabelTest, LosingFocusDropsTheSelectionAtTheNextTick)
	{
		auto *label = AddLabel("hello world");
		auto *other = AddLabel("other", { 0, 50 });
		Drag(*label, 0, 20);
		// Without this check the final EXPECT_FALSE could pass although the drag had selected
		// nothing.
		ASSERT_TRUE(label->HasSelection());
		auto point = window->position + other->position + Vec2<int>(2, 2);
		window->DoMouseDown(point.x, point.y, ui::MouseButtonLeft);
		window->DoMouseUp(point.x, point.y, ui::MouseButtonLeft);
		window->DoTick();
		EXPECT_FALSE(label->HasSelection());
		EXPECT_EQ(label->shownText, String("hello world"));
	}

	TEST_F(LabelTest, ShorterTextClampsTheSelection)
	{
		auto *label = AddLabel("hello world");
		// The selection spans 0 to 11 here; the two-letter text must pull its high end back to 2.
		label->SelectAll();
		label->SetText("hi");
		EXPECT_EQ(label->selectionHigh.rawIndex, 2);
		EXPECT_EQ(label->shownText, String(U"\x01hi\x01"));
	}

	TEST_F(LabelTest, SelectionOverThreeLinesFillsPartialFullAndPartialRows)
	{
		auto *label = new ui::Label({ 0, 0 }, { 200, -1 }, "aaaa\nbbbb\ncccc");
		label->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
		label->style.verticalAlign = ui::ComponentStyle::VerticalAlign::top;
		label->SetMultiline(true);
		window->AddComponent(label);
		window->focusedComponent = label;
		label->selectionLow = label->textWrapper.IndexOfVisible(2);
		// Line breaks count as units: "cccc" starts at 10, so 12 lies after "cc", as 2 lies after
		// "aa" in the first line.
		label->selectionHigh = label->textWrapper.IndexOfVisible(12);
		// The ends were assigned directly, so the label must take them up before it draws.
		label->UpdateSelection();
		label->Draw(window->position + label->position);

		auto origin = window->position + label->position + label->textPosition;
		int aa = Graphics::TextSize("aa").x;
		// Any pixel that is not black counts. The sampled heights -2, 10 and 22 are 12 pixels
		// apart, the same spot in each line.
		auto white = [this](Vec2<int> p) { return PixelAt(p.x, p.y) != 0; };
		// First line: only from the third letter on.
		EXPECT_FALSE(white(origin + Vec2<int>(aa - 3, -2)));
		EXPECT_TRUE(white(origin + Vec2<int>(aa, -2)));
		// Middle line from the left edge to the text's width.
		EXPECT_TRUE(white(origin + Vec2<int>(-1, 10)));
		EXPECT_TRUE(white(origin + Vec2<int>(label->textSize.x - 1, 10)));
		// Last line up to the end of "cc".
		EXPECT_TRUE(white(origin + Vec2<int>(-1, 22)));
		EXPECT_FALSE(white(origin + Vec2<int>(aa + 2, 22)));
	}

	TEST_F(LabelTest, RightPressShowsTheCopyMenuAtThePointer)
	{
		auto *label = AddLabel("abc", { 20, 30 });
		// Gives (10 + 20 + 5, 10 + 30 + 5) = (35, 45) in the buffer, which is where the menu has
		// to open.
		auto point = window->position + label->position + Vec2<int>(5, 5);
		window->DoMouseDown(point.x, point.y, ui::MouseButtonRight);
		ASSERT_EQ(engine.activeWindow, label->menu);
		EXPECT_EQ(label->menu->position, point);
		ASSERT_EQ(label->menu->items.size(), 1u);
		EXPECT_EQ(label->menu->items[0].text, String("Copy"));
		EXPECT_FALSE(label->HasSelection());
	}
}
