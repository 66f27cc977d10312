/*
 * Holds what the toolkit's components share: place, parent, text layout and event handlers that do
 * nothing, so that a subclass overrides just those it needs. A component sits either directly in a
 * window or in a panel, and SetParent moves it between them while keeping both sides' records in
 * step. Text layout depends on the size, margins, alignment and icon at the time of the call, so
 * it must be repeated when one of them changes.
 */
#include "interface/Component.h"
#include "common/Rect.h"
#include "graphics/Graphics.h"
#include "interface/ContextMenu.h"
#include "interface/Panel.h"
#include "interface/Window.h"

namespace ui
{
	Component::Component(Vec2<int> position, Vec2<int> size) : position(position), size(size)
	{
	}

	Component::~Component()
	{
		// The component owns its menu; deleting null does nothing.
		delete menu;
	}

	// Takes the component out of its present holder before adding it to the panel, so that it is
	// not listed twice. Null moves it from its panel back to that panel's window; for a component
	// in no panel, null just clears the mouse flags.
	void Component::SetParent(Panel *panel)
	{
		if (panel)
		{
			if (parentWindow && !parentPanel)
			{
				parentWindow->RemoveComponent(this);
			}
			else if (parentPanel)
			{
				parentPanel->RemoveChild(this);
			}
			panel->children.push_back(this);
		}
		else if (parentPanel)
		{
			parentPanel->RemoveChild(this);
			// Kept in a local because parentWindow is cleared before the window takes the
			// component back.
			auto *window = parentWindow;
			parentWindow = nullptr;
			if (window)
			{
				window->AddComponent(this);
			}
		}
		parentPanel = panel;
		if (panel)
		{
			parentWindow = panel->parentWindow;
		}
		// Both flags describe the pointer at the old place and would be stale at the new one.
		mouseInside = false;
		mouseDownInside = false;
	}

	void Component::TextPosition(const String &text)
	{
		textPosition = Vec2<int>(0, 0);
		textSize = Graphics::TextSize(text);
		bool hasIcon = style.icon != Icon::none;
		// Icon and text are aligned as one block. Centred in a width of 100 without margins, a
		// text measured at 41 counts 40 + 13 = 53, so the block starts at 23: the icon goes there
		// and the text moves 15 on, to 38.
		int textWidth = textSize.x - 1 + (hasIcon ? 13 : 0);
		int textHeight = textSize.y - 3;
		auto &margin = style.margin;
		switch (style.verticalAlign)
		{
		case ComponentStyle::VerticalAlign::top:
			textPosition.y = margin.top + 2;
			break;
		case ComponentStyle::VerticalAlign::middle:
			textPosition.y = margin.top + (size.y - margin.top - margin.bottom - textHeight) / 2;
			break;
		case ComponentStyle::VerticalAlign::bottom:
			textPosition.y = size.y - margin.bottom - textHeight;
			break;
		}
		switch (style.horizontalAlign)
		{
		case ComponentStyle::HorizontalAlign::left:
			textPosition.x = margin.left;
			break;
		case ComponentStyle::HorizontalAlign::centre:
			textPosition.x = margin.left + (size.x - margin.left - margin.right - textWidth) / 2;
			break;
		case ComponentStyle::HorizontalAlign::right:
			textPosition.x = size.x - margin.right - textWidth;
			break;
		}
		if (hasIcon)
		{
			iconPosition = textPosition + Vec2<int>(0, -1);
			textPosition.x += 15;
		}
	}

	// The screen point that position is relative to; without a parent it is the default Vec2.
	Vec2<int> Component::ParentOrigin() const
	{
		if (parentPanel)
		{
			return parentPanel->ContentScreenOrigin();
		}
		return parentWindow ? parentWindow->position : Vec2<int>();
	}

	// The point is in the same coordinates as position, the parent's, not the screen's.
	bool Component::Contains(Vec2<int> point) const
	{
		return Rect(position, size).Contains(point);
	}

	void Component::OnContextMenuAction(int)
	{
	}

	void Component::Tick()
	{
	}

	void Component::Draw(Vec2<int>)
	{
		// Overrides that skip this base call must set the flag themselves if they rely on it, as
		// Button does.
		drawn = true;
	}

	void Component::OnMouseHover(int, int)
	{
	}

	void Component::OnMouseMoved(int, int)
	{
	}

	void Component::OnMouseEnter(int, int)
	{
	}

	void Component::OnMouseLeave(int, int)
	{
	}

	void Component::OnMouseDown(int, int, unsigned)
	{
	}

	void Component::OnMouseUp(int, int, unsigned)
	{
	}

	void Component::OnMouseClick(int, int, unsigned)
	{
	}

	void Component::OnMouseWheel(int, int, int)
	{
	}

	void Component::OnMouseWheelInside(int, int, int)
	{
	}

	void Component::OnKeyPress(int, int, bool, bool, bool, bool)
	{
	}

	void Component::OnKeyRelease(int, int, bool, bool, bool, bool)
	{
	}

	void Component::OnTextInput(const String &)
	{
	}

	void Component::OnTextEditing(const String &)
	{
	}

	void Component::OnFocus()
	{
	}

	void Component::OnDefocus()
	{
	}
}
