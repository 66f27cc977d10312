/*
 * Passes ticks, drawing and pointer events from a container down to its children, converting
 * coordinates on the way. Press and release points arrive in the coordinates of the panel's own
 * position and go on in content coordinates; hover, move, wheel and click points are already local
 * to the panel and become local to the child. The children's press and hover flags are kept here:
 * UpdateChildrenHover follows the pointer, OnMouseDown marks the child that was hit and gives it
 * the focus, and OnMouseUp turns the mark into a click and clears it.
 */
#include "interface/Panel.h"
#include "graphics/Graphics.h"
#include "interface/Engine.h"
#include "interface/Window.h"
#include <algorithm>

namespace ui
{
	Panel::Panel(Vec2<int> position, Vec2<int> size) : Component(position, size), innerSize(size)
	{
	}

	Panel::~Panel()
	{
		for (auto *c : children)
		{
			delete c;
		}
	}

	void Panel::RemoveChild(Component *c)
	{
		auto it = std::find(children.begin(), children.end(), c);
		if (it == children.end())
		{
			return;
		}
		children.erase(it);
		// The child is told while the window still points at it; then the pointer is cleared, so
		// the window keeps no reference to a component the caller may delete.
		if (parentWindow && parentWindow->focusedComponent == c)
		{
			c->OnDefocus();
			parentWindow->focusedComponent = nullptr;
		}
	}

	Component *Panel::ChildAt(Vec2<int> panelPoint, bool needsPressInside) const
	{
		// Backwards, because later children are drawn over earlier ones: where two overlap, the
		// upper one gets the point.
		for (auto i = int(children.size()) - 1; i >= 0; i--)
		{
			auto *c = children[i];
			if (c->enabled && (!needsPressInside || c->mouseDownInside) && Rect(c->position + viewportPosition, c->size).Contains(panelPoint))
			{
				return c;
			}
		}
		return nullptr;
	}

	// The visitor must not add or remove children, which would invalidate the running iteration.
	void Panel::ForEachEnabledChild(const std::function<void(Component &)> &visit)
	{
		for (auto *c : children)
		{
			if (c->enabled)
			{
				visit(*c);
			}
		}
	}

	Vec2<int> Panel::ContentScreenOrigin() const
	{
		// With a parent origin of 10, a position of 20 and a viewport of -50, content starts at
		// -20.
		return ParentOrigin() + position + viewportPosition;
	}

	void Panel::UpdateChildrenHover()
	{
		auto &engine = Engine::Ref();
		auto pointer = Vec2<int>(engine.mouseX, engine.mouseY) - ContentScreenOrigin();
		for (auto *c : children)
		{
			if (!c->enabled)
			{
				continue;
			}
			auto local = pointer - c->position;
			if (c->Contains(pointer))
			{
				// A child being entered gets this move before its mouseInside is set.
				c->OnMouseMoved(local.x, local.y);
				if (!c->mouseInside)
				{
					c->mouseInside = true;
					c->OnMouseEnter(local.x, local.y);
				}
			}
			else if (c->mouseInside)
			{
				c->mouseInside = false;
				c->OnMouseLeave(local.x, local.y);
			}
		}
	}

	void Panel::Tick()
	{
		PanelTick();
		for (auto *c : children)
		{
			c->Tick();
		}
	}

	void Panel::Draw(Vec2<int> screenPosition)
	{
		Component::Draw(screenPosition);
		PanelDraw(screenPosition);
		auto &graphics = *Engine::Ref().graphics;
		// Children that stick out are cut at the panel's edge; the previous clip is put back below
		// for whatever is drawn next.
		auto previousClip = graphics.SwapClipRect(Rect(screenPosition, size));
		auto panelArea = size.OriginRect();
		for (auto *c : children)
		{
			auto shown = Rect(c->position + viewportPosition, c->size);
			// A child scrolled fully out gets no Draw call, which a child can use to tell that it
			// is off screen.
			if (c->visible && shown.Intersects(panelArea))
			{
				c->Draw(screenPosition + shown.Position());
			}
		}
		graphics.SwapClipRect(previousClip);
	}

	void Panel::OnMouseHover(int x, int y)
	{
		if (auto *c = ChildAt({ x, y }, false))
		{
			auto local = Vec2<int>(x, y) - viewportPosition - c->position;
			c->OnMouseHover(local.x, local.y);
		}
		PanelMouseHover(x, y);
	}

	void Panel::OnMouseMoved(int x, int y)
	{
		UpdateChildrenHover();
		PanelMouseMoved(x, y);
		auto content = Vec2<int>(x, y) - viewportPosition;
		// Every enabled child hears of the move, even away from the pointer. The flags are settled
		// by now, so an entered child can rely on mouseInside here.
		ForEachEnabledChild([content](Component &c) {
			auto local = content - c.position;
			c.OnMouseMoved(local.x, local.y);
		});
	}

	void Panel::OnMouseEnter(int x, int y)
	{
		PanelMouseEnter(x, y);
	}

	void Panel::OnMouseLeave(int x, int y)
	{
		PanelMouseLeave(x, y);
	}

	void Panel::OnMouseDown(int x, int y, unsigned button)
	{
		// A press that did not land on the panel concerns none of its children.
		if (!mouseDownInside)
		{
			return;
		}
		auto panelPoint = Vec2<int>(x, y) - position;
		if (auto *hit = ChildAt(panelPoint, false))
		{
			if (parentWindow)
			{
				parentWindow->FocusComponent(hit);
			}
			// Set before the handlers below run, as children test it to see whether the press was
			// theirs.
			hit->mouseDownInside = true;
		}
		PanelMouseDown(x, y, button);
		auto content = panelPoint - viewportPosition;
		// The child's position is not subtracted: a child at 30 pressed 10 pixels in receives 40.
		ForEachEnabledChild([content, button](Component &c) { c.OnMouseDown(content.x, content.y, button); });
	}

	void Panel::OnMouseUp(int x, int y, unsigned button)
	{
		auto panelPoint = Vec2<int>(x, y) - position;
		// A click needs press and release on the same child, so this lookup must come before the
		// flags are cleared.
		if (auto *c = ChildAt(panelPoint, true))
		{
			auto local = panelPoint - viewportPosition - c->position;
			c->OnMouseClick(local.x, local.y, button);
		}
		// Disabled children are included, so no press mark outlasts the release.
		for (auto *c : children)
		{
			c->mouseDownInside = false;
		}
		PanelMouseUp(x, y, button);
		auto content = panelPoint - viewportPosition;
		ForEachEnabledChild([content, button](Component &c) { c.OnMouseUp(content.x, content.y, button); });
	}

	void Panel::OnMouseClick(int x, int y, unsigned button)
	{
		PanelMouseClick(x, y, button);
	}

	void Panel::OnMouseWheel(int x, int y, int d)
	{
		PanelMouseWheel(x, y, d);
		auto content = Vec2<int>(x, y) - viewportPosition;
		ForEachEnabledChild([content, d](Component &c) {
			auto local = content - c.position;
			c.OnMouseWheel(local.x, local.y, d);
		});
	}

	void Panel::OnMouseWheelInside(int x, int y, int d)
	{
		PanelMouseWheelInside(x, y, d);
		if (auto *c = ChildAt({ x, y }, false))
		{
			auto local = Vec2<int>(x, y) - viewportPosition - c->position;
			c->OnMouseWheelInside(local.x, local.y, d);
		}
	}

	void Panel::OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
	{
		PanelKeyPress(key, scan, repeat, shift, ctrl, alt);
	}

	void Panel::OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
	{
		PanelKeyRelease(key, scan, repeat, shift, ctrl, alt);
	}

	void Panel::PanelTick()
	{
	}

	void Panel::PanelDraw(Vec2<int>)
	{
	}

	void Panel::PanelMouseHover(int, int)
	{
	}

	void Panel::PanelMouseMoved(int, int)
	{
	}

	void Panel::PanelMouseEnter(int, int)
	{
	}

	void Panel::PanelMouseLeave(int, int)
	{
	}

	void Panel::PanelMouseDown(int, int, unsigned)
	{
	}

	void Panel::PanelMouseUp(int, int, unsigned)
	{
	}

	void Panel::PanelMouseClick(int, int, unsigned)
	{
	}

	void Panel::PanelMouseWheel(int, int, int)
	{
	}

	void Panel::PanelMouseWheelInside(int, int, int)
	{
	}

	void Panel::PanelKeyPress(int, int, bool, bool, bool, bool)
	{
	}

	void Panel::PanelKeyRelease(int, int, bool, bool, bool, bool)
	{
	}
}
