/*
 * Drives a text box through typed text, key presses, clipboard shortcuts, menu actions and input
 * method events, then compares its text, cursor, selection and drawing. The box sits focused in a
 * window shown by the test engine, and its action callback counts changes. Text comes in by two
 * routes, OnTextInput for typing and commits and the clipboard for pastes, and the two are
 * filtered differently. SetText is the program's own route and puts the cursor at the end, so
 * tests that need another cursor position set it afterwards.
 */
#include "InterfaceTestSupport.h"
#include "interface/Textbox.h"

namespace interface_test
{
	using InputType = ui::Textbox::InputType;

	class TextboxTest : public InterfaceTest
	{
	protected:
		TextboxTest()
		{
			window = new ProbeWindow("w", log, { 0, 0 }, { 300, 200 });
			engine.ShowWindow(window);
			box = new ui::Textbox({ 10, 10 }, { 100, 16 });
			window->AddComponent(box);
			window->focusedComponent = box;
			box->SetActionCallback([this] { changes++; });
		}

		// Sends each unit as an input of its own, as a keyboard does. Tests about a whole
		// committed string call OnTextInput directly, because the result can differ.
		void Type(const String &text)
		{
			for (auto unit : text)
			{
				box->OnTextInput(String(1, unit));
			}
		}

		// The order differs from OnKeyPress, which takes the scan code and repeat flag before the
		// modifiers; ctrl is its fifth argument.
		void Key(int key, bool ctrl = false, int scan = 0, bool repeat = false)
		{
			box->OnKeyPress(key, scan, repeat, false, ctrl, false);
		}

		// Goes through the Ctrl+V key path, so the key guards apply, and leaves its text on the
		// clipboard.
		void Paste(const ByteString &text)
		{
			Clipboard() = text;
			Key('v', true, ui::ScanV);
		}

		ByteString &Clipboard()
		{
			// The cast is unchecked: it relies on the test engine having been given a
			// FakeClipboard.
			return static_cast<FakeClipboard &>(*engine.clipboard).text;
		}

		ProbeWindow *window;
		ui::Textbox *box;
		int changes = 0;
	};

	TEST_F(TextboxTest, UnsignedBoxDropsTypedLeadingZerosButKeepsPastedOnes)
	{
		box->inputType = InputType::UnsignedInteger;
		Type("007");
		EXPECT_EQ(box->GetText(), String("7"));
		EXPECT_EQ(box->cursor, 1);

		box->SetText(String());
		Paste("007");
		EXPECT_EQ(box->GetText(), String("007"));
	}

	TEST_F(TextboxTest, SignedBoxTakesOneMinusOnlyAtTheStart)
	{
		box->inputType = InputType::SignedInteger;
		Type("-5");
		EXPECT_EQ(box->GetText(), String("-5"));
		// Refused twice: at the end because a minus belongs at the start, and at 0 because there
		// is one already.
		Type("-");
		box->cursor = 0;
		Type("-");
		EXPECT_EQ(box->GetText(), String("-5"));

		box->SetText("5");
		box->cursor = 1;
		Type("-");
		EXPECT_EQ(box->GetText(), String("5"));
		box->cursor = 0;
		// Two minus signs in one input are refused as a whole, not shortened to one.
		box->OnTextInput("--");
		EXPECT_EQ(box->GetText(), String("5"));
	}

	TEST_F(TextboxTest, PastedTextIsCleanedForTheInputType)
	{
		struct Case
		{
			InputType type;
			const char *pasted;
			String expected;
		};
		// The minus in "12 ab-3" goes even for the signed type, since it is not at the front.
		// Single-line text turns a line break into a space but keeps the tab. In the last row the
		// escape goes together with its three following units. The "x" also ends the hex escape
		// before it; a letter from a to f there would be read as part of the number.
		for (auto &c : std::vector<Case>{
			{ InputType::SignedInteger, "12 ab-3", "123" },
			{ InputType::UnsignedInteger, "12 ab-3", "123" },
			{ InputType::AnyText, "a\nb\tc", String(U"a b\tc") },
			{ InputType::MultilineText, "a\nb", String(U"a\nb") },
			{ InputType::AnyText, "\x0F\x01\x02\x03x\x0E", "x" },
		})
		{
			box->inputType = c.type;
			box->SetText(String());
			Paste(c.pasted);
			EXPECT_EQ(box->GetText(), c.expected) << c.pasted;
		}
	}

	TEST_F(TextboxTest, LimitRefusesTypingAndCutsPastes)
	{
		box->limit = 5;
		box->SetText("abcd");
		// One unit of room is left, so just the "x" of "xyz" goes in.
		Paste("xyz");
		EXPECT_EQ(box->GetText(), String("abcdx"));

		int before = changes;
		Type("q");
		EXPECT_EQ(box->GetText(), String("abcdx"));
		// The callback runs even though the limit refused the input.
		EXPECT_EQ(changes, before + 1);

		// A whole committed string goes in while the text is under the limit.
		box->SetText("abc");
		// The limit is compared before the insertion, so 3 units under a limit of 5 can grow to 7.
		box->OnTextInput("wxyz");
		EXPECT_EQ(box->GetText(), String("abcwxyz"));
	}

	TEST_F(TextboxTest, WordDeletion)
	{
		struct Case
		{
			int key;
			int cursor;
			String expected;
			int cursorAfter;
		};
		// Backspace from 11 takes "world" and leaves the space before it, while Delete from 5
		// takes the space along with the word after it. From inside a word, as at 2, Backspace
		// takes just the part before the cursor.
		for (auto &c : std::vector<Case>{
			{ ui::KeyBackspace, 11, "hello ", 6 },
			{ ui::KeyBackspace, 5, " world", 0 },
			{ ui::KeyBackspace, 2, "llo world", 0 },
			{ ui::KeyDelete, 0, " world", 0 },
			{ ui::KeyDelete, 5, "hello", 5 },
		})
		{
			box->SetText("hello world");
			// Set after SetText, which moves the cursor to the end.
			box->cursor = c.cursor;
			Key(c.key, true);
			EXPECT_EQ(box->GetText(), c.expected) << c.key << " at " << c.cursor;
			EXPECT_EQ(box->cursor, c.cursorAfter);
		}
		box->SetText("hello ");
		// A space right before the cursor is taken together with the word in front of it, so
		// nothing is left.
		Key(ui::KeyBackspace, true);
		EXPECT_EQ(box->GetText(), String());
	}

	TEST_F(TextboxTest, PlainEditingKeys)
	{
		box->SetText("abc");
		// Left moves from 3 to 2, so Backspace takes the "b".
		Key(ui::KeyLeft);
		Key(ui::KeyBackspace);
		EXPECT_EQ(box->GetText(), String("ac"));
		Key(ui::KeyHome);
		Key(ui::KeyDelete);
		EXPECT_EQ(box->GetText(), String("c"));
		Key(ui::KeyEnd);
		EXPECT_EQ(box->cursor, 1);
		Key(ui::KeyReturn);
		EXPECT_EQ(box->GetText(), String("c"));
		box->inputType = InputType::MultilineText;
		Key(ui::KeyReturn);
		EXPECT_EQ(box->GetText(), String(U"c\n"));
	}

	TEST_F(TextboxTest, MaskedBoxNeverGivesAwayItsText)
	{
		box->masked = true;
		box->SetText("secret");
		// The shown text holds one mask glyph per unit, while GetText still returns the real one.
		EXPECT_EQ(box->text, String(6, ui::Textbox::MaskGlyph));
		Clipboard() = "untouched";
		box->SelectAll();
		Key('c', true, ui::ScanC);
		EXPECT_EQ(Clipboard(), "untouched");
		Key('x', true, ui::ScanX);
		EXPECT_EQ(Clipboard(), "untouched");
		EXPECT_EQ(box->GetText(), String("secret"));

		auto mask = StringToUtf8(String(6, ui::Textbox::MaskGlyph));
		// Menu action 0 copies without the check that stopped Ctrl+C, but it works on the shown
		// text.
		box->OnContextMenuAction(0);
		EXPECT_EQ(Clipboard(), mask);
		// The menu's Cut gives the mask glyphs as well, and cuts.
		Clipboard() = "untouched";
		box->OnContextMenuAction(1);
		EXPECT_EQ(Clipboard(), mask);
		EXPECT_EQ(box->GetText(), String());
	}

	TEST_F(TextboxTest, ReadOnlyBoxCanBeCopiedButNotChanged)
	{
		box->readOnly = true;
		// readOnly binds the user's input; the program can still set the text.
		box->SetText("fixed");
		Type("x");
		Key(ui::KeyBackspace);
		Paste("pasted");
		Key('x', true, ui::ScanX);
		EXPECT_EQ(box->GetText(), String("fixed"));

		// The menu has no key guards, but still leaves the text alone.
		Clipboard() = "pasted";
		box->OnContextMenuAction(2);
		EXPECT_EQ(box->GetText(), String("fixed"));
		// Cutting here still copies "fixed" over "pasted", but removes nothing.
		box->OnContextMenuAction(1);
		EXPECT_EQ(box->GetText(), String("fixed"));
		EXPECT_EQ(Clipboard(), "fixed");

		box->SelectAll();
		Clipboard().clear();
		Key('c', true, ui::ScanC);
		EXPECT_EQ(Clipboard(), "fixed");
	}

	TEST_F(TextboxTest, CutWithoutSelectionTakesEverything)
	{
		box->SetText("all of it");
		int before = changes;
		box->Cut();
		EXPECT_EQ(Clipboard(), "all of it");
		EXPECT_EQ(box->GetText(), String());
		EXPECT_EQ(box->cursor, 0);
		// Clearing the whole text counts as a single change.
		EXPECT_EQ(changes, before + 1);
	}

	TEST_F(TextboxTest, TypingReplacesTheSelection)
	{
		box->SetText("hello world");
		box->selectionLow = box->textWrapper.IndexOfVisible(0);
		// The high end is exclusive: visible 0 to 5 covers "hello" without the space.
		// UpdateSelection has to follow such direct writes.
		box->selectionHigh = box->textWrapper.IndexOfVisible(5);
		box->UpdateSelection();
		Type("J");
		EXPECT_EQ(box->GetText(), String("J world"));
		EXPECT_EQ(box->cursor, 1);
		EXPECT_FALSE(box->HasSelection());
	}

	TEST_F(TextboxTest, CompositionIsShownSelectedAndReplacedByTheCommit)
	{
		box->SetText("ab");
		box->OnTextEditing("k");
		EXPECT_EQ(box->GetText(), String("abk"));
		// Each editing event carries the whole composition so far, so "ka" replaces "k" instead of
		// following it.
		box->OnTextEditing("ka");
		EXPECT_EQ(box->GetText(), String("abka"));
		EXPECT_EQ(box->selectionLow.rawIndex, 2);
		EXPECT_EQ(box->selectionHigh.rawIndex, 4);
		// The shown text marks both ends of the selection with a \x01 unit, which GetText does not
		// return.
		EXPECT_EQ(box->shownText, String(U"ab\x01ka\x01"));

		box->OnTextInput(String(U"\u304B"));
		EXPECT_EQ(box->GetText(), String(U"ab\u304B"));
		EXPECT_EQ(box->cursor, 3);
		EXPECT_FALSE(box->HasSelection());

		// An empty composition takes the shown text back out.
		box->OnTextEditing("x");
		box->OnTextEditing(String());
		EXPECT_EQ(box->GetText(), String(U"ab\u304B"));
	}

	TEST_F(TextboxTest, TickPlacesTheInputMethodBesideTheCursor)
	{
		box->SetText("ab");
		// The window lies at 0,0, so the box's position can be compared with the rectangle without
		// adding an offset.
		window->DoTick();
		ASSERT_FALSE(textInput.rects.empty());
		auto rect = textInput.rects.back();
		EXPECT_EQ(rect.x, box->position.x - 1 + box->cursorPosition.x + box->textPosition.x);
		EXPECT_EQ(rect.h, 14);
	}

	TEST_F(TextboxTest, LongSingleLineScrollsToKeepTheCursorInside)
	{
		box->SetText("a rather long line of text that does not fit");
		box->Tick();
		int visible = box->size.x - box->style.margin.left - box->style.margin.right;
		// The scroll puts the cursor exactly at the right end of the room between the margins.
		EXPECT_EQ(box->scrollX, box->cursorPosition.x - visible);
		Key(ui::KeyHome);
		box->Tick();
		EXPECT_EQ(box->scrollX, 0);
	}

	TEST_F(TextboxTest, EmptyBoxShowsItsPlaceholderFaded)
	{
		box->SetPlaceholder("name");
		box->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
		box->SetText(String());
		// The fixture focused the box, which would draw another frame colour.
		window->focusedComponent = nullptr;
		engine.graphics->Clear();
		box->Draw(box->position);
		// The frame is grey while unfocused, and the placeholder is drawn at alpha 170.
		EXPECT_EQ(PixelAt(box->position.x, box->position.y), 0xA0A0A0u);
		Pixel brightest = 0;
		for (int y = 0; y < 16; y++)
		{
			// Starting at 2 skips the left frame line. The top and bottom frame lines are in the
			// scan, but their 0xA0 is 160, below the 170 looked for.
			for (int x = 2; x < 40; x++)
			{
				brightest = std::max(brightest, PixelAt(box->position.x + x, box->position.y + y) & 0xFF);
			}
		}
		EXPECT_EQ(brightest, 170u);
	}
}
