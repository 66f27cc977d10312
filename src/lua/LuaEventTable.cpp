// The script table event (also evt): handlers for the game's events and the modifier state.
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include <SDL.h>

namespace
{
	// The kind of argument 1, after the interface check and the type checks of both
	// arguments.
	int CheckedKind(lua_State *L)
	{
		CheckInterfaceEvent(L);
		int kind = CheckInt(L, 1);
		CheckFunction(L, 2);
		// The kind later indexes eventHandlers without another check, so this test keeps a
		// script's number inside it; eventKinds itself is already refused.
		if (kind < 0 || kind >= LuaScriptInterface::eventKinds)
		{
			luaL_error(L, "Invalid event type: %d", kind);
		}
		return kind;
	}

	// register(kind, handler) -> handler
	int Register(lua_State *L)
	{
		int kind = CheckedKind(L);
		LuaScriptInterface::Ref().AddEventHandler(L, kind, 2);
		// Handing the function back lets a script keep a handler it wrote inline, which it needs
		// for unregister, where entries are found by equality.
		lua_pushvalue(L, 2);
		return 1;
	}

	// unregister(kind, handler)
	int Unregister(lua_State *L)
	{
		int kind = CheckedKind(L);
		// A handler that is not in the list is no error: the list stays as it is.
		LuaScriptInterface::Ref().RemoveEventHandler(L, kind, 2);
		return 0;
	}

	// getModifiers() -> the keyboard modifier bits
	int GetModifiers(lua_State *L)
	{
		CheckInterfaceEvent(L);
		// The state at the time of the call as one bit mask, whereas key events pass separate
		// booleans.
		lua_pushinteger(L, SDL_GetModState());
		return 1;
	}
}

void LuaScriptInterface::InitEventTable()
{
	lua_State *L = luaState;
	static const luaL_Reg functions[] = {
		{ "register", Register },
		{ "unregister", Unregister },
		{ "getModifiers", GetModifiers },
		{ nullptr, nullptr },
	};
	lua_newtable(L);
	SetFunctions(L, functions);
	// Scripts hand these numbers back to register, while HandleEvent picks the list by the event's
	// variant index, so the two must agree. A new event kind needs a line here before scripts can
	// name it.
	SetIntField(L, "TEXTINPUT", ScriptEventKind<TextInputEvent>);
	SetIntField(L, "TEXTEDITING", ScriptEventKind<TextEditingEvent>);
	SetIntField(L, "KEYPRESS", ScriptEventKind<KeyPressEvent>);
	SetIntField(L, "KEYRELEASE", ScriptEventKind<KeyReleaseEvent>);
	SetIntField(L, "MOUSEDOWN", ScriptEventKind<MouseDownEvent>);
	SetIntField(L, "MOUSEUP", ScriptEventKind<MouseUpEvent>);
	SetIntField(L, "MOUSEMOVE", ScriptEventKind<MouseMoveEvent>);
	SetIntField(L, "MOUSEWHEEL", ScriptEventKind<MouseWheelEvent>);
	SetIntField(L, "TICK", ScriptEventKind<TickEvent>);
	SetIntField(L, "BLUR", ScriptEventKind<BlurEvent>);
	SetIntField(L, "CLOSE", ScriptEventKind<CloseEvent>);
	SetIntField(L, "BEFORESIM", ScriptEventKind<BeforeSimEvent>);
	SetIntField(L, "AFTERSIM", ScriptEventKind<AfterSimEvent>);
	SetIntField(L, "BEFORESIMDRAW", ScriptEventKind<BeforeSimDrawEvent>);
	SetIntField(L, "AFTERSIMDRAW", ScriptEventKind<AfterSimDrawEvent>);
	PublishTable(L, { "event", "evt" });
}
