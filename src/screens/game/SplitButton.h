// A button whose left part does one thing and the rest another, each with its own tool tip.
#pragma once
#include "interface/Button.h"
#include <functional>

class SplitButton : public ui::Button
{
public:
	SplitButton(Vec2<int> position, Vec2<int> size, const String &text, const String &toolTip, const String &toolTip2);

	void SetToolTips(const String &newToolTip, const String &newToolTip2);

	void TextPosition(const String &text) override;
	void Draw(Vec2<int> screenPosition) override;
	void OnMouseEnter(int x, int y) override;
	void OnMouseHover(int x, int y) override;
	void OnMouseDown(int x, int y, unsigned button) override;
	void OnMouseClick(int x, int y, unsigned button) override;

	// Draw the split line and give the left part its own tool tip.
	bool showSplit = true;
	// Width of the left part; it decides the part of a click also while the line is hidden.
	int splitPosition = 19;
	// The tip of the right part, and of the whole button while showSplit is off.
	String toolTip2;
	bool leftPressed = false;
	bool rightPressed = false;
	std::function<void()> splitActionLeft;
	std::function<void()> splitActionRight;

private:
	// x is local to the button.
	void ShowToolTipAt(int x);
};
