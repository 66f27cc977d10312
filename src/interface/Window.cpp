/*
 * Turns window-buffer events into calls on the components and then on the window's own hooks.
 * Mouse events search the component list from the top, while keys and text go to the focused
 * component. Two shared flags steer this: halt ends passes over the list once a component has been
 * taken off, and stopEvents holds back the window's hooks; DoTick clears both. A handler that
 * wants the window gone sets destruct, and the deletion waits for FinishEvent, after which no
 * member may be touched.
 */
#include "interface/Window.h"
#include "interface/Button.h"
#include "interface/Component.h"
#include "interface/Engine.h"
#include "interface/Keys.h"
#include <algorithm>

namespace ui
{
	Window::Window(Vec2<int> position, Vec2<int> size) : position(position), size(size)
	{
	}

	Window::~Window()
	{
		if (selfOwned && Engine::Exists())
		{
			Engine::Ref().ForgetWindow(this);
		}
		for (auto *c : components)
		{
			delete c;
		}
	}

	void Window::AddComponent(Component *c)
	{
		if (c->parentWindow)
		{
			return;
		}
		c->parentWindow = this;
		// Both flags start afresh, since a component taken from another window may still carry the
		// state it had there.
		c->mouseInside = false;
		c->mouseDownInside = false;
		components.push_back(c);
		auto &engine = Engine::Ref();
		// With the window at x 10 and the component at x 5 this gives 15: a pointer at 15 is
		// outside, one at 16 enters with local x 1.
		auto topLeft = position + c->position;
		// A pointer on the left or top edge counts as outside.
		if (engine.mouseX > topLeft.x && engine.mouseX < topLeft.x + c->size.x &&
		    engine.mouseY > topLeft.y && engine.mouseY < topLeft.y + c->size.y)
		{
			// Set before the call, so that the next mouse move doesn't report the same entry
			// again.
			c->mouseInside = true;
			c->OnMouseEnter(engine.mouseX - topLeft.x, engine.mouseY - topLeft.y);
		}
	}

	void Window::RemoveComponent(Component *c)
	{
		auto it = std::find(components.begin(), components.end(), c);
		if (it == components.end())
		{
			return;
		}
		// Erasing shifts the later indices and the caller may delete c, so passes in progress have
		// to stop. A component that isn't in the list leaves the flag alone.
		halt = true;
		// Focus is dropped without OnDefocus; the pointer must not outlive the component's stay in
		// the window.
		if (focusedComponent == c)
		{
			focusedComponent = nullptr;
		}
		if (hoveredComponent == c)
		{
			hoveredComponent = nullptr;
		}
		components.erase(it);
		c->parentWindow = nullptr;
	}

	void Window::FocusComponent(Component *c)
	{
		if (focusedComponent == c)
		{
			return;
		}
		if (focusedComponent)
		{
			// Runs while focusedComponent still points to the old component; the new one is stored
			// before its own OnFocus.
			focusedComponent->OnDefocus();
		}
		focusedComponent = c;
		if (c)
		{
			c->OnFocus();
		}
	}

	Vec2<int> Window::RelativePoint(int x, int y) const
	{
		return Vec2<int>(x, y) - position;
	}

	Component *Window::FindFromTop(const std::function<bool(const Component &)> &test) const
	{
		// The signed index lets an empty list start at -1 and skip the loop. When halt is already
		// set the result is null, as if nothing matched.
		for (auto i = int(components.size()) - 1; i >= 0 && !halt; i--)
		{
			if (test(*components[i]))
			{
				return components[i];
			}
		}
		return nullptr;
	}

	void Window::ForEachUsableFromTop(const std::function<void(Component &)> &visit)
	{
		for (auto i = int(components.size()) - 1; i >= 0 && !halt; i--)
		{
			auto *c = components[i];
			if (c->enabled && c->visible)
			{
				visit(*c);
			}
		}
	}

	bool Window::FinishEvent()
	{
		if (destruct)
		{
			delete this;
			return true;
		}
		return false;
	}

	void Window::DoInitialized()
	{
		OnInitialized();
	}

	void Window::DoExit()
	{
		OnExit();
	}

	void Window::DoTick()
	{
		auto &engine = Engine::Ref();
		bool textInputWanted = wantsTextInput ||
			(focusedComponent && focusedComponent->visible && focusedComponent->enabled && focusedComponent->wantsTextInput);
		// The system's text input is switched only when the wanted state differs from the engine's
		// flag, so Start and Stop aren't repeated every tick.
		if (textInputWanted)
		{
			if (!engine.textInputActive)
			{
				engine.textInputControl->Start();
				engine.textInputActive = true;
			}
		}
		else if (engine.textInputActive)
		{
			engine.textInputControl->Stop();
			engine.textInputActive = false;
		}

		auto pointer = RelativePoint(engine.mouseX, engine.mouseY);
		if (auto *c = FindFromTop([pointer](const Component &candidate) { return candidate.enabled && candidate.Contains(pointer); }))
		{
			auto local = pointer - c->position;
			c->OnMouseHover(local.x, local.y);
		}

		// Ticks run from the bottom up, and the size is read again each round, so a component
		// appended by a Tick is ticked in the same pass.
		for (size_t i = 0; i < components.size() && !halt; i++)
		{
			components[i]->Tick();
		}

		halt = false;
		// Cleared before OnTick, so a stopEvents set by the hook lasts through the events up to
		// the next tick.
		stopEvents = false;
		OnTick();
		// A component the hook took off (a list rebuilt as a reply came in) stopped no pass,
		// since none runs here: the events of the next frame, a click among them, still
		// reach the components.
		halt = false;
		FinishEvent();
	}

	void Window::DoSimTick()
	{
		OnSimTick();
	}

	void Window::DoDraw()
	{
		OnDraw();
		// The hook may have asked for deletion, and the drawing below would then read freed
		// members.
		if (FinishEvent())
		{
			return;
		}
		auto drawnLater = [](Component *c) {
			return c && !c->parentPanel;
		};
		for (auto *c : components)
		{
			// The hovered and focused components are held back to be drawn over their neighbours,
			// unless they lie in a panel.
			if ((c == focusedComponent && drawnLater(c)) || (c == hoveredComponent && drawnLater(c)))
			{
				continue;
			}
			if (c->visible)
			{
				c->Draw(position + c->position);
			}
		}
		if (drawnLater(hoveredComponent) && hoveredComponent->visible)
		{
			hoveredComponent->Draw(position + hoveredComponent->position);
		}
		// When one component is both hovered and focused, it has already been drawn just above.
		if (focusedComponent != hoveredComponent && drawnLater(focusedComponent) && focusedComponent->visible)
		{
			focusedComponent->Draw(position + focusedComponent->position);
		}
	}

	void Window::DoFocus()
	{
		OnFocus();
	}

	void Window::DoBlur()
	{
		OnBlur();
	}

	void Window::DoFileDrop(const ByteString &path)
	{
		OnFileDrop(path);
	}

	void Window::DoMouseMove(int x, int y, int dx, int dy)
	{
		auto point = RelativePoint(x, y);
		for (auto i = int(components.size()) - 1; i >= 0 && !halt; i--)
		{
			auto *c = components[i];
			if (!c->enabled || !c->visible)
			{
				continue;
			}
			auto local = point - c->position;
			// Every usable component hears the move, even with the pointer elsewhere, so a drag
			// can go on outside its bounds.
			c->OnMouseMoved(local.x, local.y);
			// The handler may have removed c, and its new owner may have deleted it, so c must not
			// be read again.
			if (halt)
			{
				break;
			}
			if (c->Contains(point))
			{
				if (!c->mouseInside)
				{
					c->mouseInside = true;
					c->OnMouseEnter(local.x, local.y);
				}
				// Tested again because the enter or move handler may have disabled the component.
				if (c->enabled)
				{
					// Overwritten at every hit of this pass from the top, so the lowest
					// component under the pointer wins.
					hoveredComponent = c;
				}
			}
			else if (c->mouseInside)
			{
				c->mouseInside = false;
				c->OnMouseLeave(local.x, local.y);
			}
		}
		if (!stopEvents)
		{
			OnMouseMove(x, y, dx, dy);
		}
		FinishEvent();
	}

	void Window::DoMouseDown(int x, int y, unsigned button)
	{
		auto point = RelativePoint(x, y);
		auto *hit = FindFromTop([point](const Component &candidate) { return candidate.enabled && candidate.visible && candidate.Contains(point); });
		if (hit)
		{
			FocusComponent(hit);
			hit->mouseDownInside = true;
		}
		else
		{
			if (focusedComponent)
			{
				focusedComponent->OnDefocus();
			}
			focusedComponent = nullptr;
		}

		// Unlike moves, presses carry window-relative coordinates and reach all usable components,
		// so each must work out for itself whether it was hit. Focus has already changed by now.
		ForEachUsableFromTop([&](Component &c) { c.OnMouseDown(point.x, point.y, button); });

		if (!stopEvents)
		{
			OnMouseDown(x, y, button);
		}
		// The right and bottom edge lines count as inside.
		bool outside = x < position.x || y < position.y || x > position.x + size.x || y > position.y + size.y;
		// A component may stick out of the window, so a press on it doesn't count as outside. With
		// position.x 10 and size.x 100, x 110 is still inside and 111 is outside.
		if (!hit && outside && !stopEvents)
		{
			OnTryExit(TryExitReason::clickedOutside);
		}
		FinishEvent();
	}

	void Window::DoMouseUp(int x, int y, unsigned button)
	{
		auto point = RelativePoint(x, y);
		// A click is a press and a release on the same component.
		auto clicked = [point](const Component &candidate) {
			return candidate.enabled && candidate.visible && candidate.mouseDownInside && candidate.Contains(point);
		};
		if (auto *c = FindFromTop(clicked))
		{
			auto local = point - c->position;
			c->OnMouseClick(local.x, local.y, button);
		}
		// Cleared on all components, hit or not: after a press on one and a release on another, a
		// later release over the first must not count as a click.
		for (auto *c : components)
		{
			c->mouseDownInside = false;
		}
		ForEachUsableFromTop([&](Component &c) { c.OnMouseUp(point.x, point.y, button); });
		if (!stopEvents)
		{
			OnMouseUp(x, y, button);
		}
		FinishEvent();
	}

	void Window::DoMouseWheel(int x, int y, int d)
	{
		auto point = RelativePoint(x, y);
		// The topmost component under the pointer takes the wheel, or swallows it when it
		// cannot be used.
		auto *under = FindFromTop([point](const Component &candidate) { return candidate.Contains(point); });
		if (under && under->enabled && under->visible)
		{
			auto local = point - under->position;
			under->OnMouseWheelInside(local.x, local.y, d);
		}
		// This goes to all usable components, so the one under the pointer gets both wheel calls.
		ForEachUsableFromTop([&](Component &c) {
			auto local = point - c.position;
			c.OnMouseWheel(local.x, local.y, d);
		});
		if (!stopEvents)
		{
			OnMouseWheel(x, y, d);
		}
		FinishEvent();
	}

	void Window::PassToFocused(const std::function<void(Component &)> &toComponent, const std::function<void()> &toWindow)
	{
		// The focused component hears keys and text only while it can be used.
		if (focusedComponent && focusedComponent->enabled && focusedComponent->visible)
		{
			toComponent(*focusedComponent);
		}
		// Read after the component's handler, which can therefore keep the key or text from the
		// window by setting stopEvents.
		if (!stopEvents)
		{
			toWindow();
		}
	}

	void Window::DoKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
	{
		PassToFocused(
			[&](Component &c) { c.OnKeyPress(key, scan, repeat, shift, ctrl, alt); },
			[&] { OnKeyPress(key, scan, repeat, shift, ctrl, alt); });
		// Comes after the component and the hook, so either can claim the key through stopEvents.
		// A destruct set by them takes effect only in FinishEvent, so the window still exists
		// here.
		if ((key == KeyEscape || key == KeyApplicationBack) && !stopEvents)
		{
			OnTryExit(TryExitReason::escapeKey);
		}
		if ((key == KeyReturn || key == KeyKeypadEnter) && !stopEvents)
		{
			OnTryOkay(0);
		}
		FinishEvent();
	}

	void Window::DoKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
	{
		PassToFocused(
			[&](Component &c) { c.OnKeyRelease(key, scan, repeat, shift, ctrl, alt); },
			[&] { OnKeyRelease(key, scan, repeat, shift, ctrl, alt); });
		FinishEvent();
	}

	void Window::DoTextInput(const String &text)
	{
		PassToFocused([&](Component &c) { c.OnTextInput(text); }, [&] { OnTextInput(text); });
		FinishEvent();
	}

	void Window::DoTextEditing(const String &text)
	{
		PassToFocused([&](Component &c) { c.OnTextEditing(text); }, [&] { OnTextEditing(text); });
		FinishEvent();
	}

	void Window::ToolTip(Vec2<int>, const String &)
	{
	}

	void Window::OnTryExit(TryExitReason reason)
	{
		// A press outside does nothing by default; a window that should close on it overrides
		// this.
		if (cancelButton && reason != TryExitReason::clickedOutside && cancelButton->enabled && cancelButton->actionCallback.action)
		{
			cancelButton->actionCallback.action();
		}
	}

	void Window::OnTryOkay(int)
	{
		if (okayButton && okayButton->enabled && okayButton->actionCallback.action)
		{
			okayButton->actionCallback.action();
		}
	}

	void Window::OnInitialized()
	{
	}

	void Window::OnExit()
	{
	}

	void Window::OnTick()
	{
	}

	void Window::OnSimTick()
	{
	}

	void Window::OnDraw()
	{
	}

	void Window::OnFocus()
	{
	}

	void Window::OnBlur()
	{
	}

	void Window::OnFileDrop(const ByteString &)
	{
	}

	void Window::OnMouseMove(int, int, int, int)
	{
	}

	void Window::OnMouseDown(int, int, unsigned)
	{
	}

	void Window::OnMouseUp(int, int, unsigned)
	{
	}

	void Window::OnMouseWheel(int, int, int)
	{
	}

	void Window::OnKeyPress(int, int, bool, bool, bool, bool)
	{
	}

	void Window::OnKeyRelease(int, int, bool, bool, bool, bool)
	{
	}

	void Window::OnTextInput(const String &)
	{
	}

	void Window::OnTextEditing(const String &)
	{
	}
}
