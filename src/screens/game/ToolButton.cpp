/*
 * Draws a tool's button and turns a click into a selection slot followed by the button's action.
 * The mouse button picks the slot: left 0, right 1, middle 2. SetSelectionState stores the slot's
 * colour as the normal border, which Draw then uses. A click counts only while isButtonDown is
 * set, so it has to arrive before OnMouseUp clears the flag.
 */
#include "screens/game/ToolButton.h"
#include "graphics/Graphics.h"
#include "graphics/VideoBuffer.h"
#include "interface/Engine.h"
#include "interface/Keys.h"
#include "screens/game/Favorites.h"

namespace
{
	constexpr std::size_t captionLength = 7;
	constexpr char32_t favouriteGlyph = 0xE068;
}

// Colours are opaque ARGB: red, blue, green and cyan for slots 0 to 3. Any other value, such as -1
// for no selection, gives the black border the constructor also sets.
std::uint32_t SelectionColour(int selection)
{
	switch (selection)
	{
	case 0:
		return 0xFFFF0000;
	case 1:
		return 0xFF0000FF;
	case 2:
		return 0xFF00FF00;
	case 3:
		return 0xFF00FFFF;
	default:
		return 0xFF000000;
	}
}

ToolButton::ToolButton(Vec2<int> position, Vec2<int> size, const String &text, const ByteString &toolIdentifier, const String &toolTip) :
	ui::Button(position, size, text, toolTip), toolIdentifier(toolIdentifier)
{
	style.borderInactive = 0xFF000000;
	style.borderActive = 0xFFFF0000;
	style.borderFavourite = 0xFFFFFF00;
	TextPosition(buttonText);
}

void ToolButton::TextPosition(const String &text)
{
	// Short captions by design: no "..." shortening, only the first characters.
	buttonDisplayText = text.substr(0, captionLength);
	ui::Component::TextPosition(buttonDisplayText);
}

void ToolButton::SetSelectionState(int selection)
{
	currentSelection = selection;
	style.borderInactive = SelectionColour(selection);
}

void ToolButton::Draw(Vec2<int> screenPosition)
{
	if (!drawn)
	{
		TextPosition(buttonText);
		drawn = true;
	}
	auto &g = *ui::Engine::Ref().graphics;
	// A clip rectangle without width or height means no clipping.
	bool clipped = clipRect.w && clipRect.h;
	Rect savedClip{ 0, 0, Graphics::Width, Graphics::Height };
	if (clipped)
	{
		// The previous rectangle is put back at the end, or later drawing would stay confined to
		// this button's.
		savedClip = g.SwapClipRect(clipRect);
	}
	auto p = screenPosition;
	if (style.texture)
	{
		// Icons are made by the drawing operations, which leave the top byte 0: the picture
		// is copied whole, not blended by that byte.
		auto imageSize = style.texture->Size();
		g.BlendImage(style.texture->Data(), 255, Rect(p.x + 2, p.y + 2, imageSize.x, imageSize.y), imageSize.x);
	}
	else
	{
		g.BlendFilledRect(Rect(p.x + 2, p.y + 2, size.x - 4, size.y - 4), style.backgroundInactive);
	}
	// Hovering changes the border only without a selection, so it never hides a slot's colour.
	bool hoverBorder = isMouseInside && currentSelection == -1;
	g.BlendRect(Rect(p.x, p.y, size.x, size.y), hoverBorder ? style.borderActive : style.borderInactive);
	if (Favorites::Exists() && Favorites::Ref().IsFavorite(toolIdentifier))
	{
		g.BlendChar(p, favouriteGlyph, style.borderFavourite);
	}
	auto background = style.backgroundInactive;
	int red = int(background >> 16 & 0xFF);
	int green = int(background >> 8 & 0xFF);
	int blue = int(background & 0xFF);
	// Green weighs most and blue least. Full green gives 765 and gets black text; full red gives
	// 510 and full blue 255, and both get white.
	bool lightSwatch = 3 * green + 2 * red + blue >= 544;
	g.BlendText(p + textPosition, buttonDisplayText, lightSwatch ? 0xFF000000 : 0xFFFFFFFF);
	if (clipped)
	{
		g.SwapClipRect(savedClip);
	}
}

void ToolButton::OnMouseDown(int, int, unsigned)
{
	if (mouseDownInside)
	{
		isButtonDown = true;
	}
}

void ToolButton::OnMouseUp(int, int, unsigned)
{
	isButtonDown = false;
}

void ToolButton::OnMouseClick(int, int, unsigned button)
{
	if (!isButtonDown)
	{
		return;
	}
	isButtonDown = false;
	switch (button)
	{
	case ui::MouseButtonLeft:
		SetSelectionState(0);
		break;
	case ui::MouseButtonRight:
		SetSelectionState(1);
		break;
	case ui::MouseButtonMiddle:
		SetSelectionState(2);
		break;
	default:
		break;
	}
	if (enabled && actionCallback.action)
	{
		// A copy: the game view's action may rebuild the tool row and so delete this button.
		auto action = actionCallback.action;
		// This has to stay the last step: once the action has run, no member may be touched.
		action();
	}
}
