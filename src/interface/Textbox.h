// The editable text field: one line that scrolls sideways or several wrapped lines, with
// input types, masking, a length limit, a placeholder, input-method composition and the
// clipboard.
#pragma once
#include "interface/Label.h"
#include <cstddef>
#include <functional>

namespace ui
{
	// The label's text holds what is shown (the edited text, or one mask glyph per unit);
	// the edited text itself is backingText. cursor is a raw index into backingText.
	class Textbox : public Label
	{
	public:
		enum class InputType
		{
			AnyText = 0,
			MultilineText = 1,
			SignedInteger = 2,
			UnsignedInteger = 3,
		};

		// Shown for every unit of a masked box.
		static constexpr char32_t MaskGlyph = 0xE00D;
		static constexpr size_t noLimit = size_t(-1);
		// The ids of the context menu's items.
		enum MenuItem
		{
			copyItem = 0,
			cutItem = 1,
			pasteItem = 2,
		};

		Textbox(Vec2<int> position, Vec2<int> size, const String &text = String(), const String &placeholder = String());

		void OnContextMenuAction(int item) override;
		void Tick() override;
		void Draw(Vec2<int> screenPosition) override;
		void OnMouseMoved(int x, int y) override;
		void OnMouseDown(int x, int y, unsigned button) override;
		void OnMouseUp(int x, int y, unsigned button) override;
		void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
		void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
		void OnTextInput(const String &input) override;
		void OnTextEditing(const String &composition) override;
		void OnDefocus() override;

		// Ends any composition, replaces the text and puts the cursor at its end; does not
		// run the action callback.
		void SetText(const String &newText) override;
		String GetText() const override;
		virtual void SetPlaceholder(const String &newPlaceholder);
		// Puts the selection (or the whole text) on the clipboard as shown, so a masked box
		// gives mask glyphs, and erases it unless the box is read-only.
		virtual void Cut();
		// Inserts the cleaned clipboard text at the cursor, cut to the limit; nothing in a
		// read-only box.
		virtual void Paste();

		void SetActionCallback(std::function<void()> callback);
		// Every unit is accepted by the input type at the current cursor.
		bool AcceptsText(const String &input) const;
		// Places the cursor again after the layout changed (a new width).
		void UpdateCursorPosition();

		bool readOnly = false;
		InputType inputType = InputType::AnyText;
		// Typed text is refused once the text has reached it; pasted text is cut to it.
		size_t limit = noLimit;
		// The cursor follows the pointer until the release.
		bool cursorDrag = false;
		bool masked = false;
		bool border = true;
		int cursor = 0;
		// Relative to the text origin.
		Vec2<int> cursorPosition;
		// Run after every change of the text.
		std::function<void()> actionCallback;
		std::function<void()> defocusCallback;
		String backingText;
		String placeholder;

	private:
		struct EditState
		{
			int selectionLowVisible = 0;
			int selectionHighVisible = 0;
			String text;
			int cursor = 0;
			Vec2<int> cursorPosition;
		};

		// After every edit: leading zeros of an unsigned box go and the cursor is clamped
		// (when normalise is set), the shown text follows, the layout is redone and, when
		// changed, the action callback runs.
		void AfterTextChange(bool changed, bool normalise = true);
		// Inserts at the cursor, replacing a selection; refused input changes nothing.
		void InsertText(const String &input);
		// Ends a composition without keeping it; the committed text comes as text input.
		void StopTextEditing();
		// Erases a valid non-empty selection from backingText, moving the cursor to its
		// start; false when the selection lies outside the text.
		bool EraseSelection();
		void RestoreSelection(const EditState &state);
		EditState SaveState() const;
		String ShownText() const;
		void DeleteWordBackward();
		void DeleteWordForward();

		bool composing = false;
		// When the composition began, and after the selection was removed for it.
		EditState beforeComposition;
		EditState afterSelectionRemoved;
	};
}
