/*
 * Adds editing to the label: backingText holds the real text, the label's text holds what is
 * shown, and cursor is an index into backingText. An edit by the user changes backingText and
 * cursor and then calls AfterTextChange, which renews the shown text, the layout and the caret's
 * point and runs the action callback. While an input method is composing, the box holds a
 * provisional text; StopTextEditing puts back the text, cursor and selection from before it, and
 * committed input, editing keys, cutting and pasting call it before they act.
 */
#include "interface/Textbox.h"
#include "common/Format.h"
#include "graphics/Graphics.h"
#include "interface/ContextMenu.h"
#include "interface/Engine.h"
#include "interface/Keys.h"
#include "interface/Window.h"
#include <algorithm>

namespace ui
{
	// Units that end a word for Ctrl+Backspace and Ctrl+Delete.
	static bool IsWordBreak(char32_t unit)
	{
		switch (unit)
		{
		case ' ':
		case '.':
		case ',':
		case '!':
		case '?':
		case '\n':
			return true;
		}
		return false;
	}

	static bool IsTextUnit(char32_t unit)
	{
		// Leaves out control units below the space, surrogates and Unicode noncharacters. The mask
		// test catches the last two code points of each plane, such as U+1FFFE and U+1FFFF.
		return unit >= 0x20 && unit <= 0x10FFFF && !(unit >= 0xD800 && unit <= 0xDFFF) &&
			!(unit >= 0xFDD0 && unit <= 0xFDEF) && (unit & 0xFFFE) != 0xFFFE;
	}

	static bool IsDigit(char32_t unit)
	{
		return unit >= '0' && unit <= '9';
	}

	Textbox::Textbox(Vec2<int> position, Vec2<int> size, const String &text, const String &placeholder) :
		Label(position, size), placeholder(placeholder)
	{
		wantsTextInput = true;
		SetText(text);
		// Taken out and added again below, so that Copy stands between Cut and Paste.
		menu->RemoveItem(copyItem);
		menu->AddItem(ContextMenuItem("Cut", cutItem, true));
		menu->AddItem(ContextMenuItem("Copy", copyItem, true));
		menu->AddItem(ContextMenuItem("Paste", pasteItem, true));
	}

	String Textbox::ShownText() const
	{
		// One glyph per unit keeps the indices of the shown text and of backingText the same.
		return masked ? String(backingText.size(), MaskGlyph) : backingText;
	}

	void Textbox::SetText(const String &newText)
	{
		// A composition left open would later put its saved text over the new one.
		StopTextEditing();
		backingText = newText;
		Label::SetText(ShownText());
		cursor = int(backingText.size());
		UpdateCursorPosition();
	}

	String Textbox::GetText() const
	{
		return backingText;
	}

	void Textbox::SetPlaceholder(const String &newPlaceholder)
	{
		placeholder = newPlaceholder;
	}

	void Textbox::SetActionCallback(std::function<void()> callback)
	{
		actionCallback = std::move(callback);
	}

	// One refused unit rejects the whole input. Empty input passes, which OnTextEditing needs when
	// it inserts nothing to remove the selection.
	bool Textbox::AcceptsText(const String &input) const
	{
		for (size_t i = 0; i < input.size(); i++)
		{
			auto unit = input[i];
			bool accepted;
			switch (inputType)
			{
			case InputType::MultilineText:
				accepted = unit == '\n' || IsTextUnit(unit);
				break;
			case InputType::SignedInteger:
				// One minus sign, and only in front of the number.
				accepted = IsDigit(unit) || (unit == '-' && i == 0 && cursor == 0 && (backingText.empty() || backingText[0] != '-'));
				break;
			case InputType::UnsignedInteger:
				accepted = IsDigit(unit);
				break;
			default:
				accepted = IsTextUnit(unit);
				break;
			}
			if (!accepted)
			{
				return false;
			}
		}
		return true;
	}

	void Textbox::AfterTextChange(bool changed, bool normalise)
	{
		if (normalise)
		{
			if (changed && inputType == InputType::UnsignedInteger)
			{
				// Turns 007 into 7 but leaves a lone 0; the text may get shorter, so the cursor is
				// clamped afterwards.
				while (backingText.size() >= 2 && backingText[0] == '0')
				{
					backingText.erase(0, 1);
				}
			}
			cursor = std::clamp(cursor, 0, int(backingText.size()));
		}
		if (changed)
		{
			text = ShownText();
		}
		// The caret's point is looked up in the layout, so the layout is renewed first.
		Relayout();
		UpdateCursorPosition();
		if (changed && actionCallback)
		{
			actionCallback();
		}
	}

	void Textbox::UpdateCursorPosition()
	{
		// An empty layout yields no point (line -1), which would leave the caret at its old place.
		if (cursor == 0)
		{
			cursorPosition = Vec2<int>(0, 0);
			return;
		}
		auto point = textWrapper.PointOfWrapped(textWrapper.IndexOfVisible(cursor).wrappedIndex);
		if (point.line != -1)
		{
			cursorPosition = point.position;
		}
	}

	bool Textbox::EraseSelection()
	{
		// A selection that does not fit the text is left alone, and the false result makes
		// InsertText and Paste give up.
		if (selectionLow.rawIndex < 0 || selectionHigh.rawIndex > int(backingText.size()))
		{
			return false;
		}
		backingText.erase(size_t(selectionLow.rawIndex), size_t(selectionHigh.rawIndex - selectionLow.rawIndex));
		cursor = selectionLow.rawIndex;
		return true;
	}

	void Textbox::InsertText(const String &input)
	{
		// Tested before the selection is erased, so refused input leaves the text as it was.
		if (!AcceptsText(input) || readOnly)
		{
			return;
		}
		if (HasSelection() && !EraseSelection())
		{
			return;
		}
		// The selection is already gone here, so a full box still accepts typing over selected
		// text.
		if (limit == noLimit || backingText.size() < limit)
		{
			auto at = std::min(size_t(std::max(cursor, 0)), backingText.size());
			backingText.insert(at, input);
			cursor = int(at + input.size());
		}
		ClearSelection();
		AfterTextChange(true);
	}

	void Textbox::OnTextInput(const String &input)
	{
		StopTextEditing();
		InsertText(input);
	}

	Textbox::EditState Textbox::SaveState() const
	{
		return { selectionLow.visibleIndex, selectionHigh.visibleIndex, backingText, cursor, cursorPosition };
	}

	void Textbox::RestoreSelection(const EditState &state)
	{
		// Visible indices are looked up in the present layout, so the text must be laid out before
		// this is called.
		selectionAnchor = selectionLow = textWrapper.IndexOfVisible(state.selectionLowVisible);
		selectionCurrent = selectionHigh = textWrapper.IndexOfVisible(state.selectionHighVisible);
		cursor = state.cursor;
		UpdateSelection();
	}

	void Textbox::OnTextEditing(const String &composition)
	{
		if (!AcceptsText(composition) || readOnly)
		{
			return;
		}
		if (composition.empty())
		{
			StopTextEditing();
			return;
		}
		if (!composing)
		{
			composing = true;
			// Two states are kept: this one is restored when the composition ends, and the one
			// taken after the selection is removed is the base for each update.
			beforeComposition = SaveState();
			InsertText(String());
			afterSelectionRemoved = SaveState();
		}
		// Each update brings the whole composition, so it starts from the base again: with "ab"
		// and the cursor at 1, "k" gives "akb" and then "ka" gives "akab".
		backingText = afterSelectionRemoved.text;
		AfterTextChange(true);
		RestoreSelection(afterSelectionRemoved);
		InsertText(composition);
		// The composition is shown selected.
		selectionAnchor = selectionLow = textWrapper.IndexOfVisible(cursor - int(composition.size()));
		selectionCurrent = selectionHigh = textWrapper.IndexOfVisible(cursor);
		UpdateSelection();
	}

	void Textbox::StopTextEditing()
	{
		if (!composing || readOnly)
		{
			return;
		}
		// Cleared before AfterTextChange, whose callback may call SetText and so come back here.
		composing = false;
		backingText = beforeComposition.text;
		AfterTextChange(true);
		RestoreSelection(beforeComposition);
		// The cursor was set again after AfterTextChange had worked out its point.
		UpdateCursorPosition();
	}

	void Textbox::DeleteWordBackward()
	{
		// Skips the breaks before the cursor, then the word in front of them: "one two, " with the
		// cursor at its end gives k = 6 and b = 3, and "one " remains.
		int length = int(backingText.size());
		int k = std::min(cursor, length - 1);
		while (k >= 0 && IsWordBreak(backingText[k]))
		{
			k--;
		}
		int b = k;
		while (b >= 0 && !IsWordBreak(backingText[b]))
		{
			b--;
		}
		backingText.erase(size_t(b + 1), size_t(cursor - (b + 1)));
		cursor = b + 1;
	}

	void Textbox::DeleteWordForward()
	{
		// Removes the breaks after the cursor and the word behind them: "one two" with the cursor
		// at 3 gives m = 4 and o = 7, and "one" remains.
		size_t end = backingText.size();
		size_t m = size_t(cursor);
		while (m < end && IsWordBreak(backingText[m]))
		{
			m++;
		}
		size_t o = m;
		while (o < end && !IsWordBreak(backingText[o]))
		{
			o++;
		}
		backingText.erase(size_t(cursor), o - size_t(cursor));
	}

	void Textbox::OnKeyPress(int key, int scan, bool repeat, bool, bool ctrl, bool)
	{
		// Combinations not handled here go on to the switch, where Ctrl makes Backspace and Delete
		// remove whole words.
		if (ctrl)
		{
			if (scan == ScanC && !masked && !repeat)
			{
				CopySelection();
				return;
			}
			if (scan == ScanV && !readOnly)
			{
				Paste();
				return;
			}
			if (scan == ScanX && !masked && !repeat && !readOnly)
			{
				Cut();
				return;
			}
			if (scan == ScanA)
			{
				SelectAll();
				return;
			}
		}
		bool changed = false;
		switch (key)
		{
		case KeyBackspace:
			if (readOnly)
			{
				break;
			}
			// Brings back the cursor and selection from before a composition, so it has to precede
			// the tests below.
			StopTextEditing();
			if (HasSelection())
			{
				EraseSelection();
			}
			else if (!backingText.empty() && cursor > 0)
			{
				if (ctrl)
				{
					DeleteWordBackward();
				}
				else
				{
					backingText.erase(size_t(cursor - 1), 1);
					cursor--;
				}
			}
			changed = true;
			ClearSelection();
			break;
		case KeyReturn:
			// Passes through AcceptsText like typed text, so only the multiline input type takes
			// the line break.
			OnTextInput(String(1, U'\n'));
			break;
		case KeyDelete:
			if (readOnly)
			{
				break;
			}
			StopTextEditing();
			if (HasSelection())
			{
				EraseSelection();
			}
			else if (cursor < int(backingText.size()))
			{
				if (ctrl)
				{
					DeleteWordForward();
				}
				else
				{
					backingText.erase(size_t(cursor), 1);
				}
			}
			changed = true;
			ClearSelection();
			break;
		case KeyHome:
		case KeyEnd:
		case KeyRight:
		case KeyLeft:
			StopTextEditing();
			if (key == KeyHome)
			{
				cursor = 0;
			}
			else if (key == KeyEnd)
			{
				cursor = int(backingText.size());
			}
			else if (key == KeyRight && cursor < int(backingText.size()))
			{
				cursor++;
			}
			else if (key == KeyLeft && cursor > 0)
			{
				cursor--;
			}
			ClearSelection();
			break;
		default:
			break;
		}
		// After a mere cursor move changed is false: the caret's point is renewed, but the action
		// callback does not run.
		AfterTextChange(changed);
	}

	void Textbox::OnKeyRelease(int, int, bool, bool, bool, bool)
	{
	}

	void Textbox::OnContextMenuAction(int item)
	{
		StopTextEditing();
		switch (item)
		{
		case copyItem:
			CopySelection();
			break;
		case cutItem:
			Cut();
			break;
		case pasteItem:
			Paste();
			break;
		}
	}

	void Textbox::Cut()
	{
		// May bring back an earlier selection, so it comes before the test. Without a selection
		// the whole text is cut, and a read-only box copies but keeps its text.
		StopTextEditing();
		if (HasSelection())
		{
			if (selectionLow.rawIndex < 0 || selectionHigh.rawIndex > int(backingText.size()))
			{
				return;
			}
			// The label's text: mask glyphs in a masked box, never the hidden text.
			CopyToClipboard(WithoutEscapes(text.substr(size_t(selectionLow.rawIndex), size_t(selectionHigh.rawIndex - selectionLow.rawIndex))));
			if (readOnly)
			{
				return;
			}
			EraseSelection();
		}
		else if (!backingText.empty())
		{
			CopyToClipboard(WithoutEscapes(text));
			if (readOnly)
			{
				return;
			}
			backingText.clear();
			cursor = 0;
		}
		else
		{
			return;
		}
		ClearSelection();
		// Normalising is skipped: the cursor already lies within the text, and leading zeros stay.
		AfterTextChange(true, false);
	}

	void Textbox::Paste()
	{
		StopTextEditing();
		if (readOnly)
		{
			return;
		}
		bool integer = inputType == InputType::SignedInteger || inputType == InputType::UnsignedInteger;
		// Pasted text does not go through AcceptsText; the flags passed here depend on the input
		// type instead.
		auto pasted = CleanString(StringFromUtf8(Engine::Ref().clipboard->GetText()), false, inputType != InputType::MultilineText, integer);
		if (HasSelection() && !EraseSelection())
		{
			return;
		}
		if (limit != noLimit)
		{
			// Counted after the selection is erased: a limit of 10 with 7 units left takes the
			// first 3 pasted ones.
			size_t room = backingText.size() >= limit ? 0 : limit - backingText.size();
			if (pasted.size() > room)
			{
				pasted.resize(room);
			}
		}
		auto at = std::min(size_t(std::max(cursor, 0)), backingText.size());
		backingText.insert(at, pasted);
		cursor = int(at + pasted.size());
		ClearSelection();
		AfterTextChange(true, false);
	}

	void Textbox::OnMouseDown(int x, int y, unsigned button)
	{
		// A right press leaves the cursor and any composition as they are.
		if (mouseDownInside && button != MouseButtonRight)
		{
			StopTextEditing();
			cursorDrag = true;
			cursor = IndexAtParentPoint(x, y).rawIndex;
			UpdateCursorPosition();
		}
		Label::OnMouseDown(x, y, button);
	}

	void Textbox::OnMouseMoved(int x, int y)
	{
		if (cursorDrag)
		{
			cursor = IndexAtLocalPoint(x, y).rawIndex;
			UpdateCursorPosition();
		}
		Label::OnMouseMoved(x, y);
	}

	void Textbox::OnMouseUp(int x, int y, unsigned button)
	{
		cursorDrag = false;
		Label::OnMouseUp(x, y, button);
	}

	void Textbox::Tick()
	{
		Label::Tick();
		if (parentWindow && parentWindow->focusedComponent == this && enabled && visible)
		{
			// The input method's candidate window goes beside the composition.
			auto caret = composing ? afterSelectionRemoved.cursorPosition : cursorPosition;
			auto origin = ParentOrigin() + position;
			SetTextInputRect(origin + Vec2<int>(caret.x - 1 + textPosition.x - scrollX, caret.y - 3 + textPosition.y),
			                 Vec2<int>(size.x - caret.x - (textPosition.x - scrollX), 14));
		}
		if (!multiline)
		{
			int visibleWidth = size.x - (style.icon != Icon::none ? 13 : 0) - style.margin.left - style.margin.right;
			// The later limits win, so the caret stays in view and the scroll never ends below 0.
			// With 100 visible pixels, a widest line of 250 and the caret at 180, a scroll of 0
			// becomes 80.
			scrollX = std::min(scrollX, displayWrapper.widestLine - visibleWidth);
			scrollX = std::max(scrollX, cursorPosition.x - visibleWidth);
			scrollX = std::min(scrollX, cursorPosition.x);
			scrollX = std::max(scrollX, 0);
		}
	}

	void Textbox::Draw(Vec2<int> screenPosition)
	{
		Label::Draw(screenPosition);
		auto &graphics = *Engine::Ref().graphics;
		bool focused = parentWindow && parentWindow->focusedComponent == this;
		auto inner = Rect(screenPosition + Vec2<int>(1, 1), size - Vec2<int>(2, 2));
		auto previousClip = graphics.SwapClipRect(inner.Intersect(graphics.GetClipRect()));
		if (focused)
		{
			auto caret = screenPosition + textPosition + cursorPosition - Vec2<int>(scrollX, 0);
			graphics.DrawLine(caret - Vec2<int>(0, 2), caret + Vec2<int>(0, 9), 0xFFFFFFFF);
		}
		if (text.empty())
		{
			auto at = screenPosition + textPosition + Vec2<int>(3 - scrollX, 0);
			// The placeholder takes the text's colour at two thirds opacity, 0xAA of 0xFF.
			graphics.BlendText(at, placeholder, (textColour & 0x00FFFFFF) | 0xAA000000);
		}
		if (style.icon != Icon::none)
		{
			auto at = screenPosition + iconPosition;
			graphics.DrawIcon(at.x, at.y, style.icon, 255, false);
		}
		// The border lies outside the inner rectangle, so the former clip must be back before it
		// is drawn.
		graphics.SwapClipRect(previousClip);
		if (border)
		{
			graphics.DrawRect(Rect(screenPosition, size), focused ? 0xFFFFFFFF : 0xFFA0A0A0);
		}
	}

	void Textbox::OnDefocus()
	{
		if (defocusCallback)
		{
			defocusCallback();
		}
	}
}
