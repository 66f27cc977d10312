// The button of one tool in the game screen's tool row (or one colour preset, or one
// element search result): its icon or a colour swatch, a border in the colour of the mouse
// button whose slot holds the tool, a star for favourites and a short caption.
#pragma once
#include "common/Rect.h"
#include "interface/Button.h"

class Tool;

class ToolButton : public ui::Button
{
public:
	// The caption shows the first 7 characters of text.
	ToolButton(Vec2<int> position, Vec2<int> size, const String &text, const ByteString &toolIdentifier, const String &toolTip = String());

	// -1 none, 0 left (red), 1 right (blue), 2 middle (green), 3 replace (cyan); the border
	// takes the slot's colour, black for none.
	void SetSelectionState(int selection);
	int GetSelectionState() const
	{
		return currentSelection;
	}

	void TextPosition(const String &text) override;
	void Draw(Vec2<int> screenPosition) override;
	void OnMouseDown(int x, int y, unsigned button) override;
	void OnMouseUp(int x, int y, unsigned button) override;
	// Selects by the mouse button (left 0, right 1, middle 2; others keep the selection),
	// then runs the action, which thus sees the selection of the click.
	void OnMouseClick(int x, int y, unsigned button) override;

	ByteString toolIdentifier;
	// Drawing is clipped to it when its width and height are not 0 (window coordinates).
	Rect clipRect{ 0, 0, 0, 0 };
	Tool *tool = nullptr;

private:
	int currentSelection = -1;
};

// The border colour of a selection.
std::uint32_t SelectionColour(int selection);
