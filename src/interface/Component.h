// The base of every interface element: a rectangle of its window (or of a panel's
// content) with a style and the event handlers the window's dispatch calls.
#pragma once
#include "common/String.h"
#include "common/Vec2.h"
#include "interface/ComponentStyle.h"

namespace ui
{
	class Window;
	class Panel;
	class ContextMenu;

	// Pointer handlers receive component-local points, except OnMouseDown and OnMouseUp,
	// which receive window-relative points (panel-content points inside a panel) so that
	// every component can judge a press that did not land on it. Buttons are SDL's
	// numbers (1 left, 2 middle, 3 right); keys are SDL key codes and scan codes.
	class Component
	{
	public:
		Component(Vec2<int> position, Vec2<int> size);
		// Deletes the context menu.
		virtual ~Component();
		Component(const Component &) = delete;
		Component &operator=(const Component &) = delete;

		// Places text inside the component by the style's alignment and margins; sets
		// textPosition, textSize and iconPosition.
		virtual void TextPosition(const String &text);
		// itemId is the chosen item of the component's context menu.
		virtual void OnContextMenuAction(int itemId);
		virtual void Tick();
		// screenPosition is the component's top-left corner in the window buffer.
		virtual void Draw(Vec2<int> screenPosition);
		virtual void OnMouseHover(int x, int y);
		virtual void OnMouseMoved(int x, int y);
		virtual void OnMouseEnter(int x, int y);
		virtual void OnMouseLeave(int x, int y);
		virtual void OnMouseDown(int x, int y, unsigned button);
		virtual void OnMouseUp(int x, int y, unsigned button);
		virtual void OnMouseClick(int x, int y, unsigned button);
		virtual void OnMouseWheel(int x, int y, int d);
		virtual void OnMouseWheelInside(int x, int y, int d);
		virtual void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
		virtual void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
		virtual void OnTextInput(const String &text);
		virtual void OnTextEditing(const String &text);
		virtual void OnFocus();
		virtual void OnDefocus();

		// Whether a point in the coordinates of position (window-relative, or relative to
		// the panel's content) lies on the component; right and bottom edges exclusive.
		bool Contains(Vec2<int> point) const;

		// Moves the component into panel (out of its window's own list), or with null back
		// from its panel into its window. Add a panel to its window before its children.
		void SetParent(Panel *panel);
		// Where the origin of the space position is given in lies in the window buffer:
		// the window's position, or the content origin of the panel holding the component.
		Vec2<int> ParentOrigin() const;

		// The window the component belongs to, also for a component inside a panel.
		Window *parentWindow = nullptr;
		// The panel holding the component; null when it belongs to the window directly.
		Panel *parentPanel = nullptr;
		// Set by the first draw; buttons lay out their text then.
		bool drawn = false;
		// Where the text starts and where the icon is drawn, relative to position.
		Vec2<int> textPosition;
		// Pixel size of the text last laid out.
		Vec2<int> textSize;
		Vec2<int> iconPosition;
		// Owned; shown on a right press by the components that offer one.
		ContextMenu *menu = nullptr;
		Vec2<int> position;
		Vec2<int> size;
		bool enabled = true;
		bool visible = true;
		// While this component has focus its window keeps the system's text input on.
		bool wantsTextInput = false;
		// Kept by the window's (or panel's) enter and leave tracking.
		bool mouseInside = false;
		// The last press landed on this component; cleared on every release.
		bool mouseDownInside = false;
		ComponentStyle style;
	};
}
