/*
 * Forwards a window's events to Lua functions. Each hook names a callback slot, a set of context
 * flags and a small callable that pushes the arguments, and hands all three to Run, which puts the
 * function on the Lua stack first and its arguments after it before making the call. When the
 * owner is null or the slot is empty, nothing reaches Lua.
 */
#include "lua/ScriptWindow.h"
#include "interface/Dialogue.h"
#include "lua/LuaBindings.h"
#include "lua/LuaComponent.h"
#include "lua/LuaScriptInterface.h"
#include "lua/LuaWindow.h"

namespace
{
	constexpr int hookFlags = ScriptContext::interfaceEvent;
	// Ticks and drawing may also draw into the window buffer.
	constexpr int drawingHookFlags = ScriptContext::interfaceEvent | ScriptContext::interfaceGraphics;

	int PushNothing(lua_State *)
	{
		return 0;
	}

	// Captures the values by copy and pushes them from left to right, so Integers(x, y, d) gives
	// the script three integers in that order and returns 3 as the argument count.
	template<class... Values>
	auto Integers(Values... values)
	{
		return [=](lua_State *L) {
			(lua_pushinteger(L, values), ...);
			return int(sizeof...(values));
		};
	}

	auto KeyArguments(int key, int scan, bool shift, bool ctrl, bool alt)
	{
		return [=](lua_State *L) {
			lua_pushinteger(L, key);
			lua_pushinteger(L, scan);
			lua_pushboolean(L, shift);
			lua_pushboolean(L, ctrl);
			lua_pushboolean(L, alt);
			return 5;
		};
	}
}

ScriptWindow::ScriptWindow(LuaWindow *owner, Vec2<int> position, Vec2<int> size) : ui::Window(position, size), owner(owner)
{
}

template<class PushArguments>
void ScriptWindow::Run(int slot, int flags, PushArguments pushArguments)
{
	// The null test must come first, because the slot is read through owner.
	if (!owner || !owner->callbacks[slot])
	{
		return;
	}
	// The call may collect the window object: only locals and this window (which outlives
	// its running hooks) from here on.
	LuaScriptInterface &host = *owner->host;
	lua_State *L = MainState(host);
	owner->callbacks[slot].Push(L);
	int argumentCount = pushArguments(L);
	// A count rather than a flag, because a hook's script may set off another hook of the same
	// window: the value then goes 1, 2, 1, 0.
	hooksRunning++;
	CallScriptCallback(host, L, argumentCount, flags);
	hooksRunning--;
}

void ScriptWindow::OnInitialized()
{
	Run(LuaWindow::onInitialized, hookFlags, PushNothing);
}

void ScriptWindow::OnExit()
{
	Run(LuaWindow::onExit, hookFlags, PushNothing);
}

void ScriptWindow::OnTick()
{
	Run(LuaWindow::onTick, drawingHookFlags, [](lua_State *L) {
		lua_pushnumber(L, 1.0);
		return 1;
	});
}

void ScriptWindow::OnDraw()
{
	// Drawn before the callback, so the script paints over the frame, and a window without a draw
	// callback still shows it.
	ui::DrawStandardFrame(*this);
	Run(LuaWindow::onDraw, drawingHookFlags, PushNothing);
}

void ScriptWindow::OnFocus()
{
	Run(LuaWindow::onFocus, hookFlags, PushNothing);
}

void ScriptWindow::OnBlur()
{
	Run(LuaWindow::onBlur, hookFlags, PushNothing);
}

// The reason is dropped; the script function is called without arguments.
void ScriptWindow::OnTryExit(ui::TryExitReason)
{
	Run(LuaWindow::onTryExit, hookFlags, PushNothing);
}

void ScriptWindow::OnTryOkay(int)
{
	Run(LuaWindow::onTryOkay, hookFlags, PushNothing);
}

void ScriptWindow::OnMouseMove(int x, int y, int dx, int dy)
{
	Run(LuaWindow::onMouseMove, hookFlags, Integers(x, y, dx, dy));
}

void ScriptWindow::OnMouseDown(int x, int y, unsigned button)
{
	Run(LuaWindow::onMouseDown, hookFlags, Integers(x, y, int(button)));
}

void ScriptWindow::OnMouseUp(int x, int y, unsigned button)
{
	Run(LuaWindow::onMouseUp, hookFlags, Integers(x, y, int(button)));
}

void ScriptWindow::OnMouseWheel(int x, int y, int d)
{
	Run(LuaWindow::onMouseWheel, hookFlags, Integers(x, y, d));
}

void ScriptWindow::OnKeyPress(int key, int scan, bool, bool shift, bool ctrl, bool alt)
{
	Run(LuaWindow::onKeyPress, hookFlags, KeyArguments(key, scan, shift, ctrl, alt));
}

void ScriptWindow::OnKeyRelease(int key, int scan, bool, bool shift, bool ctrl, bool alt)
{
	Run(LuaWindow::onKeyRelease, hookFlags, KeyArguments(key, scan, shift, ctrl, alt));
}
