/*
 * Implements what script components share: leaving their windows on destruction, the common
 * properties, and the storing and calling of script callbacks.
 */
#include "lua/LuaComponent.h"
#include "interface/Component.h"
#include "interface/Window.h"
#include "lua/LuaComponentClass.h"
#include "lua/LuaScriptInterface.h"
#include "lua/LuaWindow.h"

LuaComponent::LuaComponent(std::unique_ptr<ui::Component> component) :
	host(&LuaScriptInterface::Ref()), component(std::move(component))
{
}

LuaComponent::~LuaComponent()
{
	if (ownerWindow)
	{
		auto &map = ownerWindow->components;
		auto it = map.Find(this);
		if (it != map.end())
		{
			// Erasing releases the registry reference, so the number in selfRef is dead afterwards
			// and is reset.
			map.Erase(it);
			selfRef = LUA_REFNIL;
			ownerWindow = nullptr;
		}
	}
	if (component->parentWindow)
	{
		// This has to come before the hand-over below, which requires a component that is in no
		// window.
		component->parentWindow->RemoveComponent(component.get());
	}
	host->deferredDeletions.Delete(std::move(component));
}

int LuaComponent::Position(lua_State *L)
{
	if (NoArguments(L))
	{
		return PushPair(L, component->position);
	}
	// Both values must be real numbers; numeric strings are refused.
	component->position = CheckPairArguments(L);
	return 0;
}

int LuaComponent::Size(lua_State *L)
{
	if (NoArguments(L))
	{
		return PushPair(L, component->size);
	}
	component->size = CheckPairArguments(L);
	// Buttons place their text at their first draw.
	component->drawn = false;
	return 0;
}

int LuaComponent::Visible(lua_State *L)
{
	return BoolProperty(L, component->visible);
}

ComponentPlacement ReadPlacement(lua_State *L)
{
	// Each default applies separately: a lone first argument of 5 gives position 5, 0 and size 10,
	// 10.
	return { { OptInt(L, 1, 0), OptInt(L, 2, 0) }, { OptInt(L, 3, 10), OptInt(L, 4, 10) } };
}

lua_State *MainState(LuaScriptInterface &host)
{
	return host.luaState;
}

void CallScriptCallback(LuaScriptInterface &host, lua_State *L, int argumentCount, int flags)
{
	if (host.CallProtected(argumentCount, 0, flags) != 0)
	{
		// The error value is on top of the stack and must be popped after logging to keep the
		// stack balanced.
		host.Log(0, LooseString(L, -1));
		lua_pop(L, 1);
	}
}

int SetScriptCallback(lua_State *L, LuaRegistryRef &callback)
{
	// An absent argument is not nil to lua_isnil, so it reaches the type check and raises the
	// error. A refused value leaves the old callback in place.
	if (!lua_isnil(L, firstArgument))
	{
		luaL_checktype(L, firstArgument, LUA_TFUNCTION);
	}
	callback.Take(L, firstArgument);
	return 0;
}
