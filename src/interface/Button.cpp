/*
 * Draws a push button and turns presses into callbacks. A press sets a pending flag, and a click
 * counts only while that flag is set; release and leaving clear it, so the click has to be
 * delivered before the release. The full text is kept apart from the drawn one, so that the text
 * can be fitted again whenever it, the icon or the style changes. Colours are picked from the
 * style at each draw according to the current state.
 */
#include "interface/Button.h"
#include "graphics/Graphics.h"
#include "interface/Engine.h"
#include "interface/Keys.h"
#include "interface/Window.h"
#include <cmath>
#include <numbers>

namespace ui
{
	Button::Button(Vec2<int> position, Vec2<int> size, const String &text, const String &toolTip) :
		Component(position, size),
		buttonText(text),
		toolTip(toolTip)
	{
		// Named with its class because a subclass's override cannot run during construction. Draw
		// repeats the placement before the first picture.
		Button::TextPosition(buttonText);
	}

	void Button::SetText(const String &text)
	{
		buttonText = text;
		TextPosition(buttonText);
	}

	void Button::SetIcon(Icon icon)
	{
		style.icon = icon;
		TextPosition(buttonText);
	}

	void Button::SetActionCallback(ButtonCallbacks callbacks)
	{
		actionCallback = std::move(callbacks);
	}

	void Button::TextPosition(const String &text)
	{
		buttonDisplayText = text;
		if (!buttonDisplayText.empty())
		{
			bool hasIcon = style.icon != Icon::none;
			// An icon takes 22 pixels from the room for the text. A button 60 wide without an icon
			// holds text up to 60; longer text is cut at 38 and gets the dots. With an icon the
			// limit is 38 and the cut is at 22.
			int limit = hasIcon ? size.x - 22 : size.x;
			if (Graphics::TextSize(buttonDisplayText).x - 1 > limit)
			{
				auto cut = Graphics::CharIndexAtX(buttonDisplayText, hasIcon ? size.x - 38 : size.x - 22);
				buttonDisplayText.erase(cut);
				buttonDisplayText += String("...");
			}
		}
		Component::TextPosition(buttonDisplayText);
	}

	static std::uint32_t WithAlpha(std::uint32_t colour, std::uint32_t alpha)
	{
		return (colour & 0x00FFFFFFU) | (alpha << 24);
	}

	void Button::Draw(Vec2<int> screenPosition)
	{
		// The style is open to change after construction, so the text is fitted once more before
		// the first draw. Later changes made directly to the style need SetText or SetIcon to take
		// effect on the placement.
		if (!drawn)
		{
			TextPosition(buttonText);
			drawn = true;
		}
		auto &engine = Engine::Ref();
		auto &g = *engine.graphics;
		std::uint32_t textColour, borderColour, backgroundColour;
		// The order decides: disabled hides a press or toggle, and these hide the hover colours.
		if (!enabled)
		{
			textColour = style.textDisabled;
			borderColour = style.borderDisabled;
			backgroundColour = style.backgroundDisabled;
		}
		else if ((isButtonDown && mouseDownInside) || (isTogglable && toggle))
		{
			textColour = style.textActive;
			borderColour = style.borderActive;
			backgroundColour = style.backgroundActive;
		}
		else if (isMouseInside)
		{
			textColour = style.textHover;
			borderColour = style.borderHover;
			backgroundColour = style.backgroundHover;
		}
		else
		{
			textColour = style.textInactive;
			borderColour = style.borderInactive;
			backgroundColour = style.backgroundInactive;
		}
		if (style.pulse)
		{
			auto alpha = backgroundColour >> 24;
			// One full wave per second, moved from -1..1 to 0..1 and scaled by the style's alpha.
			// With an alpha of 200 the background has 100 at 0 ms, 200 at 250 ms and 0 at 750 ms.
			auto phase = std::sin(2 * std::numbers::pi * double(engine.tickMs) / 1000.0);
			backgroundColour = WithAlpha(backgroundColour, std::uint32_t((phase + 1) * 0.5 * alpha));
		}

		auto p = screenPosition;
		g.BlendFilledRect(Rect{ p.x + 1, p.y + 1, size.x - 2, size.y - 2 }, backgroundColour);
		auto &border = style.border;
		// Four borders of 1 are drawn as one rectangle. Otherwise each non-zero side is a single
		// line, so a width of 3 looks like 1.
		if (border.top == 1 && border.right == 1 && border.bottom == 1 && border.left == 1)
		{
			g.BlendRect(Rect{ p.x, p.y, size.x, size.y }, borderColour);
		}
		else
		{
			auto right = p.x + size.x - 1;
			auto bottom = p.y + size.y - 1;
			if (border.top)
			{
				g.BlendLine(p, Vec2<int>(right, p.y), borderColour);
			}
			if (border.bottom)
			{
				g.BlendLine(Vec2<int>(p.x, bottom), Vec2<int>(right, bottom), borderColour);
			}
			if (border.left)
			{
				g.BlendLine(p, Vec2<int>(p.x, bottom), borderColour);
			}
			if (border.right)
			{
				g.BlendLine(Vec2<int>(right, p.y), Vec2<int>(right, bottom), borderColour);
			}
		}
		g.BlendText(p + textPosition, buttonDisplayText, textColour);
		if (style.icon != Icon::none)
		{
			auto red = int((backgroundColour >> 16) & 0xFF);
			auto green = int((backgroundColour >> 8) & 0xFF);
			auto blue = int(backgroundColour & 0xFF);
			// A weighted brightness with green counting most, from 0 to 1530; alpha is ignored. A
			// grey of 90 gives 540 and counts as dark, 91 gives 546 and counts as light.
			bool lightBackground = 3 * green + 2 * red + blue > 544;
			auto icon = p + iconPosition;
			g.DrawIcon(icon.x, icon.y, style.icon, enabled ? 255 : 180, lightBackground);
		}
	}

	void Button::OnMouseHover(int, int)
	{
		if (enabled && !toolTip.empty() && parentWindow)
		{
			parentWindow->ToolTip(position, toolTip);
		}
	}

	void Button::OnMouseEnter(int, int)
	{
		// Noted even while disabled, so that a button enabled under the pointer shows its hover
		// colours at once.
		isMouseInside = true;
		if (enabled && actionCallback.mouseEnter)
		{
			actionCallback.mouseEnter();
		}
	}

	void Button::OnMouseLeave(int, int)
	{
		isMouseInside = false;
		// Leaving cancels a pending press: coming back with the button still held and releasing
		// does not run the action.
		isButtonDown = false;
		isAltButtonDown = false;
	}

	void Button::OnMouseDown(int, int, unsigned button)
	{
		if (!mouseDownInside || !enabled)
		{
			return;
		}
		if (button == MouseButtonLeft)
		{
			isButtonDown = true;
		}
		else if (button == MouseButtonRight)
		{
			isAltButtonDown = true;
		}
	}

	void Button::OnMouseUp(int, int, unsigned)
	{
		isButtonDown = false;
		isAltButtonDown = false;
	}

	void Button::OnMouseClick(int, int, unsigned button)
	{
		// The action runs last: it may close and delete this button's window, which then
		// happens when the window's event ends.
		if (button == MouseButtonLeft)
		{
			if (!isButtonDown)
			{
				return;
			}
			if (isTogglable)
			{
				// Switched before the action runs, so that the callback sees the new state.
				toggle = !toggle;
			}
			isButtonDown = false;
			if (enabled && actionCallback.action)
			{
				actionCallback.action();
			}
		}
		else if (button == MouseButtonRight)
		{
			if (!isAltButtonDown)
			{
				return;
			}
			isAltButtonDown = false;
			if (enabled && actionCallback.altAction)
			{
				actionCallback.altAction();
			}
		}
	}
}
