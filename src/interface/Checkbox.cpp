/*
 * Draws a small box with its label and flips its state on a click, then tells the owner through
 * the callback. The pointer entering or leaving changes just the look, which Draw reads from the
 * stored flags.
 */
#include "interface/Checkbox.h"
#include "graphics/Graphics.h"
#include "interface/Engine.h"
#include "interface/Window.h"

namespace ui
{
	Checkbox::Checkbox(Vec2<int> position, Vec2<int> size, const String &text, const String &toolTip) :
		Component(position, size),
		text(text),
		toolTip(toolTip)
	{
	}

	void Checkbox::Draw(Vec2<int> screenPosition)
	{
		Component::Draw(screenPosition);
		auto &g = *Engine::Ref().graphics;
		auto p = screenPosition;
		if (isChecked)
		{
			g.DrawFilledRect(Rect{ p.x + 5, p.y + 5, 6, 6 }, 0xFFFFFFFF);
		}
		std::uint32_t textColour;
		int iconAlpha;
		if (isMouseOver)
		{
			g.DrawRect(Rect{ p.x + 2, p.y + 2, 12, 12 }, 0xFFFFFFFF);
			// Blended over the same square as the check mark: a checked box stays white, while an
			// unchecked one shows a fainter mark under the pointer.
			g.BlendFilledRect(Rect{ p.x + 5, p.y + 5, 6, 6 }, 0xAAFFFFFF);
			textColour = 0xFFFFFFFF;
			iconAlpha = 255;
		}
		else
		{
			g.BlendRect(Rect{ p.x + 2, p.y + 2, 12, 12 }, 0xC8FFFFFF);
			textColour = 0xC8FFFFFF;
			iconAlpha = 200;
		}
		if (style.icon != Icon::none)
		{
			auto icon = p + iconPosition;
			g.DrawIcon(icon.x, icon.y, style.icon, iconAlpha, false);
		}
		else
		{
			// The text is drawn only without an icon; the tool tip can still name a box that has
			// one.
			g.BlendText(p + Vec2<int>(18, 4), text, textColour);
		}
	}

	void Checkbox::OnMouseHover(int, int)
	{
		if (!toolTip.empty() && parentWindow)
		{
			parentWindow->ToolTip(position, toolTip);
		}
	}

	void Checkbox::OnMouseEnter(int, int)
	{
		isMouseOver = true;
	}

	void Checkbox::OnMouseLeave(int, int)
	{
		isMouseOver = false;
	}

	void Checkbox::OnMouseClick(int, int, unsigned)
	{
		// Flipped first, so that the callback reads the new value.
		isChecked = !isChecked;
		if (actionCallback)
		{
			actionCallback();
		}
	}
}
