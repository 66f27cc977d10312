/*
 * Shows wrapped text that can be selected with the mouse or Ctrl+A and copied. Two wrappers run
 * side by side: one over the real text, which mouse hits, selection and copying use, and one over
 * the text drawn, which may be a substitute. Setters and mouse handlers change the text or
 * selection, then rebuild shownText, the drawn copy with invert codes around the selection. Draw
 * paints white bars behind the selection and blends shownText over them.
 */
#include "interface/Label.h"
#include "common/Format.h"
#include "graphics/Graphics.h"
#include "graphics/TextCodes.h"
#include "interface/ContextMenu.h"
#include "interface/Engine.h"
#include "interface/Keys.h"
#include "interface/Window.h"
#include <cstdio>

namespace ui
{
	constexpr int copyItem = 0;

	String WithoutEscapes(const String &text)
	{
		return CleanString(text, false, false, false);
	}

	void CopyToClipboard(const String &text)
	{
		// A conversion error ends here as a line on stderr, so callers need not handle it.
		try
		{
			Engine::Ref().clipboard->SetText(StringToUtf8(text));
		}
		catch (const ConversionError &error)
		{
			std::fprintf(stderr, "cannot copy text: %s\n", error.what());
		}
	}

	Label::Label(Vec2<int> position, Vec2<int> size, const String &text) :
		Component(position, size), autoHeight(size.y == -1)
	{
		if (!text.empty())
		{
			SetText(text);
		}
		menu = new ContextMenu(this);
		menu->AddItem(ContextMenuItem("Copy", copyItem, true));
	}

	// Wrapping comes first because the selection codes are inserted into a copy of the freshly
	// wrapped text.
	void Label::Relayout()
	{
		UpdateWrap();
		UpdateSelection();
		TextPosition(displayWrapper.wrappedText);
	}

	void Label::SetText(const String &newText)
	{
		text = newText;
		Relayout();
	}

	String Label::GetText() const
	{
		return text;
	}

	void Label::SetDisplayText(const String &newDisplayText)
	{
		displayText = newDisplayText;
		ClearSelection();
		Relayout();
	}

	void Label::SetMultiline(bool newMultiline)
	{
		multiline = newMultiline;
		Relayout();
	}

	void Label::UpdateWrap()
	{
		int width = size.x - style.margin.left - style.margin.right;
		textWrapper.Update(text, multiline, width);
		displayWrapper.Update(displayText.empty() ? text : displayText, multiline, width);
		if (autoHeight)
		{
			// The height follows the real text, even while a display text with a different line
			// count is shown.
			size.y = LineHeight * textWrapper.lineCount + 3;
		}
	}

	bool Label::HasSelection() const
	{
		return selectionLow.rawIndex < selectionHigh.rawIndex;
	}

	void Label::UpdateSelection()
	{
		// A selection made before the text got shorter may point past its end; it is pulled back
		// to the end so that later substr and insert positions stay in range.
		auto clamp = [this](TextWrapper::Index &index) {
			if (index.rawIndex < 0)
			{
				index = {};
			}
			if (index.rawIndex > int(text.size()))
			{
				index = textWrapper.End();
			}
		};
		clamp(selectionLow);
		clamp(selectionHigh);
		shownText = displayWrapper.wrappedText;
		if (HasSelection())
		{
			// The visible index links the two wrappers: a selection found in the real text is
			// looked up by it in the displayed one.
			auto low = displayWrapper.IndexOfVisible(selectionLow.visibleIndex).wrappedIndex;
			auto high = displayWrapper.IndexOfVisible(selectionHigh.visibleIndex).wrappedIndex;
			shownText.insert(size_t(low), 1, TextInvertCode);
			// The first code has moved everything after it by one: for a selection from 2 to 5,
			// the codes go in at 2 and 6.
			shownText.insert(size_t(high) + 1, 1, TextInvertCode);
		}
	}

	void Label::ClearSelection()
	{
		selecting = false;
		selectionLow = {};
		selectionHigh = {};
		UpdateSelection();
	}

	void Label::SelectAll()
	{
		selectionLow = {};
		selectionHigh = textWrapper.End();
		UpdateSelection();
	}

	void Label::FocusSelectAll()
	{
		parentWindow->FocusComponent(this);
		SelectAll();
	}

	void Label::CopySelection()
	{
		// Without a selection the whole text is copied. Raw indices refer to text, so a display
		// text never reaches the clipboard.
		String copied = HasSelection() ? text.substr(size_t(selectionLow.rawIndex), size_t(selectionHigh.rawIndex - selectionLow.rawIndex)) : text;
		CopyToClipboard(WithoutEscapes(copied));
	}

	void Label::OnContextMenuAction(int item)
	{
		if (item == copyItem)
		{
			CopySelection();
		}
	}

	void Label::ShowContextMenu(int x, int y)
	{
		menu->Show(ParentOrigin() + Vec2<int>(x, y));
	}

	TextWrapper::Index Label::IndexAtParentPoint(int x, int y) const
	{
		// Presses arrive in the parent's coordinates but moves in the label's own, so only presses
		// pass through here.
		return IndexAtLocalPoint(x - position.x, y - position.y);
	}

	TextWrapper::Index Label::IndexAtLocalPoint(int x, int y) const
	{
		// Undoes the offset Draw applies to its origin, so a hit matches the character on screen.
		return textWrapper.IndexAt(x + scrollX - textPosition.x, y - textPosition.y);
	}

	void Label::OnMouseDown(int x, int y, unsigned button)
	{
		if (!mouseDownInside)
		{
			return;
		}
		// Returns before the selection is touched, so the menu's Copy still acts on it.
		if (button == MouseButtonRight)
		{
			ShowContextMenu(x, y);
			return;
		}
		selecting = true;
		auto index = IndexAtParentPoint(x, y);
		selectionAnchor = index;
		selectionLow = index;
		selectionHigh = index;
		UpdateSelection();
	}

	void Label::OnMouseMoved(int x, int y)
	{
		if (!selecting)
		{
			return;
		}
		auto index = IndexAtLocalPoint(x, y);
		selectionCurrent = index;
		// The anchor stays put while the low and high ends swap around it: pressing at 5 and
		// dragging to 2 selects 2 to 5.
		if (index.rawIndex < selectionAnchor.rawIndex)
		{
			selectionLow = index;
			selectionHigh = selectionAnchor;
		}
		else
		{
			selectionLow = selectionAnchor;
			selectionHigh = index;
		}
		UpdateSelection();
	}

	void Label::OnMouseUp(int, int, unsigned)
	{
		selecting = false;
	}

	void Label::Tick()
	{
		if (multiline)
		{
			scrollX = 0;
		}
		// A selection lasts only while the label has focus; losing it also ends a drag in
		// progress.
		bool focused = parentWindow && parentWindow->focusedComponent == this;
		if (!focused && (HasSelection() || selecting))
		{
			selectionLow = {};
			selectionHigh = {};
			selecting = false;
			UpdateSelection();
		}
	}

	void Label::OnKeyPress(int, int scan, bool repeat, bool, bool ctrl, bool)
	{
		if (repeat || !ctrl)
		{
			return;
		}
		if (scan == ScanC)
		{
			CopySelection();
		}
		else if (scan == ScanA)
		{
			SelectAll();
		}
	}

	void Label::Draw(Vec2<int> screenPosition)
	{
		// The first draw wraps again, picking up size or style changes made since the last layout;
		// later ones need Relayout.
		if (!drawn)
		{
			TextPosition(displayWrapper.wrappedText);
			UpdateWrap();
			UpdateSelection();
			drawn = true;
		}
		auto &graphics = *Engine::Ref().graphics;
		auto inner = Rect(screenPosition + Vec2<int>(1, 1), size - Vec2<int>(2, 2));
		// Intersecting with the current clip keeps the label inside whatever area already limits
		// drawing; the old clip is put back at the end.
		auto previousClip = graphics.SwapClipRect(inner.Intersect(graphics.GetClipRect()));
		auto origin = screenPosition + textPosition - Vec2<int>(scrollX, 0);
		if (HasSelection())
		{
			auto low = displayWrapper.PointOfWrapped(displayWrapper.IndexOfVisible(selectionLow.visibleIndex).wrappedIndex);
			auto high = displayWrapper.PointOfWrapped(displayWrapper.IndexOfVisible(selectionHigh.visibleIndex).wrappedIndex);
			auto xL = low.position.x, yL = low.position.y, xH = high.position.x, yH = high.position.y;
			if (low.line == high.line)
			{
				graphics.DrawFilledRect(Rect(origin.x + xL - 1, origin.y + yL - 2, xH - xL + 1, LineHeight), 0xFFFFFFFF);
			}
			else
			{
				graphics.DrawFilledRect(Rect(origin.x + xL - 1, origin.y + yL - 2, textSize.x - xL + 1, LineHeight), 0xFFFFFFFF);
				for (int k = 1; k < high.line - low.line; k++)
				{
					graphics.DrawFilledRect(Rect(origin.x - 1, origin.y + yL + 10 + LineHeight * (k - 1), textSize.x + 1, LineHeight), 0xFFFFFFFF);
				}
				graphics.DrawFilledRect(Rect(origin.x - 1, origin.y + yH - 2, xH + 1, LineHeight), 0xFFFFFFFF);
			}
		}
		graphics.BlendText(origin, shownText, textColour | 0xFF000000);
		graphics.SwapClipRect(previousClip);
	}
}
