/*
 * Divides one button into two at splitPosition. A press records the side it fell on and the click
 * runs that side's action, so sliding over the line before letting go does not change the choice.
 * Tool tips use the same line, but only while showSplit is on.
 */
#include "screens/game/SplitButton.h"
#include "graphics/Graphics.h"
#include "interface/Engine.h"
#include "interface/Keys.h"
#include "interface/Window.h"

SplitButton::SplitButton(Vec2<int> position, Vec2<int> size, const String &text, const String &toolTip, const String &toolTip2) :
	ui::Button(position, size, text, toolTip), toolTip2(toolTip2)
{
}

void SplitButton::SetToolTips(const String &newToolTip, const String &newToolTip2)
{
	toolTip = newToolTip;
	toolTip2 = newToolTip2;
}

void SplitButton::TextPosition(const String &text)
{
	ui::Button::TextPosition(text);
	textPosition.x += 3;
}

void SplitButton::Draw(Vec2<int> screenPosition)
{
	ui::Button::Draw(screenPosition);
	if (showSplit)
	{
		auto x = screenPosition.x + splitPosition;
		ui::Engine::Ref().graphics->DrawLine(Vec2<int>(x, screenPosition.y + 1), Vec2<int>(x, screenPosition.y + size.y - 2), 0xFFB4B4B4);
	}
}

void SplitButton::ShowToolTipAt(int x)
{
	if (!parentWindow)
	{
		return;
	}
	if (showSplit && x < splitPosition)
	{
		if (!toolTip.empty())
		{
			parentWindow->ToolTip(position, toolTip);
		}
	}
	else if (!toolTip2.empty())
	{
		parentWindow->ToolTip(position, toolTip2);
	}
}

void SplitButton::OnMouseEnter(int x, int)
{
	isMouseInside = true;
	if (enabled)
	{
		ShowToolTipAt(x);
	}
}

void SplitButton::OnMouseHover(int x, int)
{
	ShowToolTipAt(x);
}

void SplitButton::OnMouseDown(int x, int y, unsigned button)
{
	if (!mouseDownInside)
	{
		return;
	}
	ui::Button::OnMouseDown(x, y, button);
	// This x shares its origin with position, unlike the local x of the tool tips. With position.x
	// 100 and splitPosition 19, 118 is left and 119 is right.
	leftPressed = x - position.x < splitPosition;
	rightPressed = !leftPressed;
}

void SplitButton::OnMouseClick(int x, int y, unsigned button)
{
	if (button == ui::MouseButtonLeft && isButtonDown && enabled)
	{
		auto &action = leftPressed ? splitActionLeft : splitActionRight;
		// A side without an action is skipped, as calling an empty std::function throws.
		if (action)
		{
			action();
		}
	}
	ui::Button::OnMouseClick(x, y, button);
}
