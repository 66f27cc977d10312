// A button that copies its own text (such as a save id) to the clipboard and says so in a
// label of the same window.
#pragma once
#include "interface/Button.h"

namespace ui
{
	class Label;
}

class CopyTextButton : public ui::Button
{
public:
	// copyTextLabel is an observer; the window owns it.
	CopyTextButton(Vec2<int> position, Vec2<int> size, const String &text, ui::Label *copyTextLabel);

	// Any mouse button copies; the button turns green and stays so.
	void OnMouseClick(int x, int y, unsigned button) override;
	void OnMouseEnter(int x, int y) override;
	void OnMouseLeave(int x, int y) override;

	ui::Label *copyTextLabel;
};
