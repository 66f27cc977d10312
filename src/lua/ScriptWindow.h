// The interface window of a script window object: every hook calls the script function
// its LuaWindow holds for it.
#pragma once
#include "interface/Window.h"
#include <lua.hpp>

class LuaWindow;

class ScriptWindow : public ui::Window
{
public:
	ScriptWindow(LuaWindow *owner, Vec2<int> position, Vec2<int> size);

	void OnInitialized() override;
	void OnExit() override;
	void OnTick() override;
	// The standard frame, then the script's drawing.
	void OnDraw() override;
	void OnFocus() override;
	void OnBlur() override;
	void OnTryExit(ui::TryExitReason reason) override;
	void OnTryOkay(int reason) override;
	void OnMouseMove(int x, int y, int dx, int dy) override;
	void OnMouseDown(int x, int y, unsigned button) override;
	void OnMouseUp(int x, int y, unsigned button) override;
	void OnMouseWheel(int x, int y, int d) override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

	// Cleared when the script object is collected; the hooks then do nothing.
	LuaWindow *owner;
	// Hooks of this window running now; the window must outlive them.
	int hooksRunning = 0;

private:
	// Calls the callback of the slot, when set, with what pushArguments pushes.
	template<class PushArguments>
	void Run(int slot, int flags, PushArguments pushArguments);
};
