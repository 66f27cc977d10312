/*
 * Registers the component classes with Lua and finds the wrapper behind a script value whose class
 * is not known beforehand. CheckAnyComponent tries TestAs for one class after another and stops at
 * the first match, which leaves the wrapper in its out parameter.
 */
#include "lua/LuaComponentClasses.h"
#include "lua/LuaButton.h"
#include "lua/LuaCheckbox.h"
#include "lua/LuaLabel.h"
#include "lua/LuaProgressBar.h"
#include "lua/LuaSlider.h"
#include "lua/LuaTextbox.h"
#include "lua/LuaWindow.h"

namespace
{
	// The block of a component class is a pointer to the wrapper, whose LuaComponent part
	// the caller needs.
	template<class Wrapper>
	bool TestAs(lua_State *L, int index, LuaComponent *&component)
	{
		auto **block = LuaComponentClass<Wrapper>::Test(L, index);
		if (!block)
		{
			return false;
		}
		// The stored pointer may itself be null; the match still counts.
		component = *block;
		return true;
	}
}

void RegisterComponentClasses(lua_State *L)
{
	LuaComponentClass<LuaWindow>::Register(L);
	LuaComponentClass<LuaButton>::Register(L);
	LuaComponentClass<LuaLabel>::Register(L);
	LuaComponentClass<LuaTextbox>::Register(L);
	LuaComponentClass<LuaCheckbox>::Register(L);
	LuaComponentClass<LuaSlider>::Register(L);
	LuaComponentClass<LuaProgressBar>::Register(L);
}

LuaComponent *CheckAnyComponent(lua_State *L, int index)
{
	LuaComponent *component = nullptr;
	// A window is registered but not tried here, so it ends in the type error.
	if (TestAs<LuaButton>(L, index, component) || TestAs<LuaLabel>(L, index, component) || TestAs<LuaTextbox>(L, index, component) ||
	    TestAs<LuaCheckbox>(L, index, component) || TestAs<LuaSlider>(L, index, component) || TestAs<LuaProgressBar>(L, index, component))
	{
		return component;
	}
	luaL_typerror(L, index, "Component");
	return nullptr;
}
