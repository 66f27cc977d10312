// The component that shows text: a title, a message or several wrapped lines, with mouse
// selection and copying. The base of the text box and of the label with links.
#pragma once
#include "interface/Component.h"
#include "interface/TextWrapper.h"
#include <cstdint>

namespace ui
{
	// Selection and copying work on text; displayText, when not empty, is shown instead. The
	// two hold the same visible units and differ only in colour escapes: positions move from
	// one to the other by their visible index. Selection indices are in text.
	class Label : public Component
	{
	public:
		// A height of -1 makes the height follow the text.
		Label(Vec2<int> position, Vec2<int> size, const String &text = String());

		void OnContextMenuAction(int item) override;
		void Tick() override;
		void Draw(Vec2<int> screenPosition) override;
		void OnMouseMoved(int x, int y) override;
		void OnMouseDown(int x, int y, unsigned button) override;
		void OnMouseUp(int x, int y, unsigned button) override;
		void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

		// Keeps the selection, clamped.
		virtual void SetText(const String &newText);
		// Clears the selection.
		virtual void SetDisplayText(const String &newDisplayText);
		virtual String GetText() const;

		void SetMultiline(bool newMultiline);
		// Lays both texts out for the width inside the margins; an auto-height label takes
		// 12 pixels per line plus 3.
		void UpdateWrap();
		// Clamps the selection and rebuilds shownText with inversion codes around it.
		void UpdateSelection();
		void ClearSelection();
		void SelectAll();
		// Focuses the label in its window (which it must have), then selects everything.
		void FocusSelectAll();
		// The selection without escapes, or the whole text when nothing is selected.
		void CopySelection();
		bool HasSelection() const;

		// What is drawn: displayWrapper's text with the selection markers.
		String shownText;
		String text;
		TextWrapper textWrapper;
		String displayText;
		TextWrapper displayWrapper;
		// Red, green and blue are used; drawn opaque.
		std::uint32_t textColour = 0xFFFFFFFF;
		TextWrapper::Index selectionAnchor;
		TextWrapper::Index selectionCurrent;
		TextWrapper::Index selectionLow;
		// Exclusive.
		TextWrapper::Index selectionHigh;
		bool multiline = false;
		bool selecting = false;
		bool autoHeight;
		// Horizontal scroll of the text in pixels (text boxes; 0 when multi-line).
		int scrollX = 0;

	protected:
		// Wraps, rebuilds the selection and places the shown text.
		void Relayout();
		// Places the context menu at a point given in the coordinates of position.
		void ShowContextMenu(int x, int y);
		// Selection indices of text for a point in the coordinates of position.
		TextWrapper::Index IndexAtParentPoint(int x, int y) const;
		TextWrapper::Index IndexAtLocalPoint(int x, int y) const;
	};

	// Removes the colour escapes; an incomplete one at the end goes to the end.
	String WithoutEscapes(const String &text);
	// Puts text on the engine's clipboard as UTF-8; a unit that UTF-8 cannot carry leaves
	// the clipboard as it was.
	void CopyToClipboard(const String &text);
}
