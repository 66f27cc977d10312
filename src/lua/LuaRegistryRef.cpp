/*
 * Ties one registry entry to one holder: taking a value creates the entry, moving hands over its
 * number and empties the source, and releasing frees it once.
 */
#include "lua/LuaRegistryRef.h"
#include "lua/LuaScriptInterface.h"
#include <utility>

LuaRegistryRef::LuaRegistryRef(LuaRegistryRef &&other) noexcept : ref(std::exchange(other.ref, LUA_REFNIL))
{
}

LuaRegistryRef &LuaRegistryRef::operator=(LuaRegistryRef &&other) noexcept
{
	// Without this test a self-move would release the very reference it is meant to keep.
	if (this != &other)
	{
		Release();
		ref = std::exchange(other.ref, LUA_REFNIL);
	}
	return *this;
}

LuaRegistryRef::~LuaRegistryRef()
{
	Release();
}

void LuaRegistryRef::Take(lua_State *L, int index)
{
	// Makes a relative index absolute: with 3 values on the stack, -1 becomes 3. The registry and
	// upvalue pseudo-indices are not stack positions and pass unchanged.
	if (index < 0 && index > LUA_REGISTRYINDEX)
	{
		index = lua_gettop(L) + index + 1;
	}
	Release();
	lua_pushvalue(L, index);
	ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

void LuaRegistryRef::Release() noexcept
{
	if (ref == LUA_REFNIL || ref == LUA_NOREF)
	{
		return;
	}
	// The registry went with the state: nothing is left to free.
	if (LuaScriptInterface::Exists())
	{
		if (lua_State *L = LuaScriptInterface::Ref().luaState)
		{
			luaL_unref(L, LUA_REGISTRYINDEX, ref);
		}
	}
	ref = LUA_REFNIL;
}

void LuaRegistryRef::Push(lua_State *L) const
{
	if (*this)
	{
		lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
	}
	else
	{
		lua_pushnil(L);
	}
}
