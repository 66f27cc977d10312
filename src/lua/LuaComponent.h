// What every script component shares: the interface component it owns, its place in a
// script window or on the game view, the three methods every class has and the setter of
// its script callbacks.
#pragma once
#include "common/Vec2.h"
#include "lua/LuaBindings.h"
#include "lua/LuaRegistryRef.h"
#include <lua.hpp>
#include <memory>

namespace ui
{
	class Component;
}
class LuaScriptInterface;
class LuaWindow;

class LuaComponent
{
public:
	LuaComponent(const LuaComponent &) = delete;
	LuaComponent &operator=(const LuaComponent &) = delete;
	// Leaves the window map that holds it, takes the interface component out of whatever
	// window shows it and deletes it, after the toolkit has finished dispatching to it.
	virtual ~LuaComponent();

	// position() -> x, y; position(x, y)
	int Position(lua_State *L);
	// size() -> w, h; size(w, h): the text is laid out again at the next draw.
	int Size(lua_State *L);
	// visible() -> bool; visible(bool)
	int Visible(lua_State *L);

	ui::Component *GetComponent() const
	{
		return component.get();
	}

	// The script window whose map holds this component, null when none (also while it is
	// on the game view).
	LuaWindow *ownerWindow = nullptr;
	LuaScriptInterface *host;
	// The number of the registry reference a container holds to this component's script
	// value, -1 when none; callbacks pass that value as their first argument.
	int selfRef = LUA_REFNIL;

protected:
	// Takes ownership of component.
	explicit LuaComponent(std::unique_ptr<ui::Component> component);

	// Calls the function of callback with this component's script value (nil while no
	// container holds it) and the arguments pushArguments pushes, under the interface-event
	// context; an error goes to the game log. The component may be collected during the call.
	template<class PushArguments>
	void RunCallback(const LuaRegistryRef &callback, PushArguments pushArguments);

private:
	std::unique_ptr<ui::Component> component;
};

// The rectangle of a component constructor's arguments 1 to 4: x 0, y 0, w 10, h 10 for
// those absent or nil.
struct ComponentPlacement
{
	Vec2<int> position;
	Vec2<int> size;
};
ComponentPlacement ReadPlacement(lua_State *L);

// The host's own script state, on which every callback runs: the state that made a
// component may be a coroutine that is suspended or collected by the time it is used.
lua_State *MainState(LuaScriptInterface &host);

// Calls the function below the arguments on the stack through the host's protected call
// with the flags; a failure is logged as an error line (a string or a number as its text,
// anything else as the empty text) and popped.
void CallScriptCallback(LuaScriptInterface &host, lua_State *L, int argumentCount, int flags);

// The setter of every script callback: the method's first argument must be a function or
// nil (an absent argument is an error); the callback then references it, nil leaving it
// empty.
int SetScriptCallback(lua_State *L, LuaRegistryRef &callback);

template<class PushArguments>
void LuaComponent::RunCallback(const LuaRegistryRef &callback, PushArguments pushArguments)
{
	if (!callback)
	{
		return;
	}
	// Only locals from here on: the call may collect this component.
	LuaScriptInterface &callHost = *host;
	lua_State *L = MainState(callHost);
	callback.Push(L);
	if (selfRef >= 0)
	{
		lua_rawgeti(L, LUA_REGISTRYINDEX, selfRef);
	}
	else
	{
		lua_pushnil(L);
	}
	int argumentCount = 1 + pushArguments(L);
	CallScriptCallback(callHost, L, argumentCount, ScriptContext::interfaceEvent);
}
