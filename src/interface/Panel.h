// A component that holds children in its own content space, draws them clipped to its
// rectangle and forwards pointer events to them.
#pragma once
#include "interface/Component.h"
#include <functional>
#include <vector>

namespace ui
{
	// A child at content position p is shown at panel position p + viewportPosition.
	// Children get points in content coordinates and keys only through the window's focus.
	// Subclasses override the Panel hooks, never the handlers, so that forwarding always
	// happens.
	class Panel : public Component
	{
	public:
		Panel(Vec2<int> position, Vec2<int> size);
		// Deletes the children.
		~Panel() override;

		// Hands c back to the caller (not deleted); a focused c is defocused.
		void RemoveChild(Component *c);

		void Tick() override;
		void Draw(Vec2<int> screenPosition) override;
		void OnMouseHover(int x, int y) override;
		void OnMouseMoved(int x, int y) override;
		void OnMouseEnter(int x, int y) override;
		void OnMouseLeave(int x, int y) override;
		void OnMouseDown(int x, int y, unsigned button) override;
		void OnMouseUp(int x, int y, unsigned button) override;
		void OnMouseClick(int x, int y, unsigned button) override;
		void OnMouseWheel(int x, int y, int d) override;
		void OnMouseWheelInside(int x, int y, int d) override;
		void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
		void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

		virtual void PanelTick();
		virtual void PanelDraw(Vec2<int> screenPosition);
		virtual void PanelMouseHover(int x, int y);
		virtual void PanelMouseMoved(int x, int y);
		virtual void PanelMouseEnter(int x, int y);
		virtual void PanelMouseLeave(int x, int y);
		virtual void PanelMouseDown(int x, int y, unsigned button);
		virtual void PanelMouseUp(int x, int y, unsigned button);
		virtual void PanelMouseClick(int x, int y, unsigned button);
		virtual void PanelMouseWheel(int x, int y, int d);
		virtual void PanelMouseWheelInside(int x, int y, int d);
		virtual void PanelKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
		virtual void PanelKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);

		// Where the content's origin lies in the window buffer.
		Vec2<int> ContentScreenOrigin() const;
		// Enter and leave tracking of the children against the engine's pointer; also run
		// when the content moves under a still pointer.
		void UpdateChildrenHover();

		Vec2<int> innerSize;
		Vec2<int> viewportPosition;
		// Owned, in drawing order.
		std::vector<Component *> children;

	private:
		// Children are tested for enabled only; visible matters only to drawing.
		void ForEachEnabledChild(const std::function<void(Component &)> &visit);
		// The last enabled child (drawing order) whose shown rectangle holds a point given
		// in panel coordinates.
		Component *ChildAt(Vec2<int> panelPoint, bool needsPressInside) const;
	};
}
