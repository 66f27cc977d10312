// What the dialogues and other self-closing windows share: the standard frame, closing
// and deleting themselves, and a message label in a scroll panel.
#pragma once
#include "common/String.h"
#include "common/Vec2.h"
#include <cstdint>
#include <functional>

namespace ui
{
	class Button;
	class Label;
	class ScrollPanel;
	class Window;

	// A black filled rectangle one pixel larger than the window on every side, then a
	// one-pixel outline, white unless another colour is given.
	void DrawStandardFrame(const Window &window, std::uint32_t border = 0xFFFFFFFF);
	// Makes the window the engine's active one unless it already is.
	void ShowUnlessActive(Window &window);
	// Takes the window off the engine's stack and marks it to stop the current event pass,
	// skip its own hooks and delete itself when the current Do operation returns.
	void CloseSelf(Window &window);
	// A button at the bottom edge that closes the window, then runs then (if set).
	Button *AddClosingButton(Window &window, Vec2<int> position, Vec2<int> size, const String &text, std::function<void()> then);
	// A top/left multi-line label of the given width in a scroll panel whose content is
	// the label's height + 4; with shrink, a panel taller than that shrinks to it.
	ScrollPanel *AddMessagePanel(Window &window, Vec2<int> position, Vec2<int> size, int labelWidth, const String &message, bool shrink);
	// A multi-line top/left label that grows to its text.
	Label *MakeMessageLabel(Vec2<int> position, int width, const String &message);
	// A single-line middle/left label in the given colour.
	Label *MakeTitleLabel(Vec2<int> position, Vec2<int> size, const String &title, std::uint32_t colour);
	// The vertical position that centres a window of height h in the buffer.
	int CentredY(int height);
}
