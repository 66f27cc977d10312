// The base of every screen and dialogue: a rectangle of the window buffer holding an
// ordered list of components, with the dispatch rules that decide which component an
// event reaches.
#pragma once
#include "common/String.h"
#include "common/Vec2.h"
#include <functional>
#include <vector>

namespace ui
{
	class Component;
	class Button;

	enum class TryExitReason
	{
		clickedOutside = 0,
		escapeKey = 1,
	};

	// When the window wants simulation ticks.
	struct TickCap
	{
		enum class Kind
		{
			everyIteration = 0,
			explicitRate = 1,
			withEachFrame = 2,
		};
		Kind kind = Kind::withEachFrame;
		// Ticks per second, for explicitRate.
		float rate = 0;
	};

	// The engine calls the Do operations with window-buffer coordinates; they dispatch to
	// the components and then call the On hooks that subclasses override. Any Do
	// operation may delete the window (the destruct flag): nothing of it may be touched
	// after the call returns when the window closed itself.
	class Window
	{
	public:
		Window(Vec2<int> position, Vec2<int> size);
		virtual ~Window();
		Window(const Window &) = delete;
		Window &operator=(const Window &) = delete;

		// Takes ownership of c unless it already belongs to a window.
		void AddComponent(Component *c);
		// Hands ownership of c back to the caller; stops the current event pass.
		void RemoveComponent(Component *c);

		// Makes c the focused component: the old one gets OnDefocus, c OnFocus; nothing
		// when c already has focus; null takes the focus away. c may lie in one of the
		// window's panels.
		void FocusComponent(Component *c);

		// Components ask for a tool tip here from their hover handler.
		virtual void ToolTip(Vec2<int> origin, const String &text);

		virtual void DoInitialized();
		virtual void DoExit();
		virtual void DoTick();
		virtual void DoSimTick();
		virtual void DoDraw();
		virtual void DoFocus();
		virtual void DoBlur();
		virtual void DoFileDrop(const ByteString &path);
		virtual void DoMouseMove(int x, int y, int dx, int dy);
		virtual void DoMouseDown(int x, int y, unsigned button);
		virtual void DoMouseUp(int x, int y, unsigned button);
		virtual void DoMouseWheel(int x, int y, int d);
		virtual void DoKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
		virtual void DoKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
		virtual void DoTextInput(const String &text);
		virtual void DoTextEditing(const String &text);

		virtual void OnInitialized();
		virtual void OnExit();
		virtual void OnTick();
		virtual void OnSimTick();
		virtual void OnDraw();
		virtual void OnFocus();
		virtual void OnBlur();
		virtual void OnFileDrop(const ByteString &path);
		// Escape or a press outside the window; the default runs the cancel button's
		// action, but only for Escape.
		virtual void OnTryExit(TryExitReason reason);
		// Enter; the reason is always 0. The default runs the okay button's action.
		virtual void OnTryOkay(int reason);
		virtual void OnMouseMove(int x, int y, int dx, int dy);
		virtual void OnMouseDown(int x, int y, unsigned button);
		virtual void OnMouseUp(int x, int y, unsigned button);
		virtual void OnMouseWheel(int x, int y, int d);
		virtual void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
		virtual void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
		virtual void OnTextInput(const String &text);
		virtual void OnTextEditing(const String &text);

		// The front end counts this window's simulation ticks in its rate only while this
		// and the window of the previous tick both have it set.
		bool measureTickRate = false;
		// In buffer coordinates; -1 on an axis asks the engine to centre the window.
		Vec2<int> position;
		Vec2<int> size;
		// The window wants the system's text input on whatever has focus.
		bool wantsTextInput = false;
		// The buttons that Enter and Escape act on; they also belong to components.
		Button *okayButton = nullptr;
		Button *cancelButton = nullptr;
		// Owned; index order is drawing order, later ones lie on top.
		std::vector<Component *> components;
		// Receives keys and text; may be a component inside one of this window's panels.
		Component *focusedComponent = nullptr;
		// Drawn after the other components and before the focused one.
		Component *hoveredComponent = nullptr;
		// Stops the current pass over the components; cleared by the next DoTick.
		bool halt = false;
		// Delete this window at the end of the current Do operation.
		bool destruct = false;
		// The window belongs to nobody but itself: it deletes itself when it closes
		// (destruct), and the engine deletes it when it leaves the stack because a window
		// below it was closed, or at shutdown. Windows that an owner holds and deletes leave
		// it false, and the engine never deletes those on its own.
		bool selfOwned = false;
		// Skip this window's own On hooks; cleared by the next DoTick.
		bool stopEvents = false;
		// Measured simulation ticks per second, written by the front end.
		float fps = 1.0f;
		TickCap tickCap;

	private:
		// Deletes the window when it asked for it; true when it did, and then the caller
		// must return at once.
		bool FinishEvent();
		Vec2<int> RelativePoint(int x, int y) const;
		// Passes from the top of the list stop as soon as halt is set.
		Component *FindFromTop(const std::function<bool(const Component &)> &test) const;
		void ForEachUsableFromTop(const std::function<void(Component &)> &visit);
		// Keys and text: to the focused component, then to the window's own hook.
		void PassToFocused(const std::function<void(Component &)> &toComponent, const std::function<void()> &toWindow);
	};
}
