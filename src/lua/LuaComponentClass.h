// The binding of a script component class: a userdata type holding one pointer to its
// wrapper, a metatable registered under the class name whose "__index" and "__metatable"
// are the method table, the constructor in the interface table, method dispatch under the
// interface-event check, "__tostring" and "__gc".
//
// A wrapper class provides:
//   static constexpr const char *className;
//   static const std::vector<LuaClassMethod<Wrapper>> methods;  (in table order)
//   Wrapper(lua_State *L);  reading the constructor's arguments from the stack
// Methods read their arguments from firstArgument on.
#pragma once
#include "common/Vec2.h"
#include "lua/LuaBindings.h"
#include <cstdio>
#include <lua.hpp>
#include <vector>

// A method finds its object at stack position 1 and its first argument here, so that the
// script engine's argument errors count the arguments as the script wrote them.
inline constexpr int firstArgument = 2;

// Whether a method was called with nothing after its object: the getter form.
inline bool NoArguments(lua_State *L)
{
	return lua_gettop(L) < firstArgument;
}

// The getter and setter halves of a method on a pair of integers (a position, a size): the
// two arguments must be numbers (the standard type error otherwise).
inline int PushPair(lua_State *L, Vec2<int> value)
{
	lua_pushinteger(L, value.x);
	lua_pushinteger(L, value.y);
	return 2;
}

inline Vec2<int> CheckPairArguments(lua_State *L)
{
	luaL_checktype(L, firstArgument, LUA_TNUMBER);
	luaL_checktype(L, firstArgument + 1, LUA_TNUMBER);
	return { CheckInt(L, firstArgument), CheckInt(L, firstArgument + 1) };
}

// The getter and setter forms of a method on one value: without arguments it returns the
// value, with one it reads it (a boolean, a text, a loosely read integer) and hands it to
// set.
inline int BoolProperty(lua_State *L, bool &value)
{
	if (NoArguments(L))
	{
		lua_pushboolean(L, value);
		return 1;
	}
	value = CheckBool(L, firstArgument);
	return 0;
}

template<class Set>
int TextProperty(lua_State *L, const String &current, Set set)
{
	if (NoArguments(L))
	{
		PushString(L, current);
		return 1;
	}
	set(CheckString(L, firstArgument));
	return 0;
}

template<class Set>
int LooseIntProperty(lua_State *L, int current, Set set)
{
	if (NoArguments(L))
	{
		lua_pushinteger(L, current);
		return 1;
	}
	set(LooseInt(L, firstArgument));
	return 0;
}

template<class Wrapper>
struct LuaClassMethod
{
	const char *name;
	int (Wrapper::*method)(lua_State *L);
};

template<class Wrapper>
class LuaComponentClass
{
public:
	// Registers the class and sets its constructor into the global interface table; the
	// stack is left as found.
	static void Register(lua_State *L)
	{
		lua_getglobal(L, "interface");
		lua_newtable(L);
		int methodTable = lua_gettop(L);
		luaL_newmetatable(L, Wrapper::className);
		int metatable = lua_gettop(L);
		lua_pushvalue(L, methodTable);
		lua_setfield(L, metatable, "__metatable");
		lua_pushvalue(L, methodTable);
		lua_setfield(L, metatable, "__index");
		lua_pushcfunction(L, ToString);
		lua_setfield(L, metatable, "__tostring");
		lua_pushcfunction(L, Collect);
		lua_setfield(L, metatable, "__gc");
		for (int i = 0; i < int(Wrapper::methods.size()); i++)
		{
			lua_pushinteger(L, i);
			lua_pushcclosure(L, Dispatch, 1);
			lua_setfield(L, methodTable, Wrapper::methods[i].name);
		}
		lua_pop(L, 2);
		lua_pushcfunction(L, Construct);
		lua_setfield(L, -2, Wrapper::className);
		lua_pop(L, 1);
	}

	// The wrapper of the value at the index when it is a userdata of this class (null when
	// it holds none), else nothing; raises no error.
	static Wrapper **Test(lua_State *L, int index)
	{
		void *block = lua_touserdata(L, index);
		if (!block || !lua_getmetatable(L, index))
		{
			return nullptr;
		}
		luaL_getmetatable(L, Wrapper::className);
		bool same = lua_rawequal(L, -1, -2);
		lua_pop(L, 2);
		return same ? static_cast<Wrapper **>(block) : nullptr;
	}

	// The wrapper of a userdata of this class at the index (the standard type error
	// otherwise); null when it holds none.
	static Wrapper *Check(lua_State *L, int index)
	{
		return *static_cast<Wrapper **>(luaL_checkudata(L, index, Wrapper::className));
	}

private:
	static int Construct(lua_State *L)
	{
		CheckInterfaceEvent(L);
		if (lua_gettop(L) == 0)
		{
			return 0;
		}
		auto *wrapper = new Wrapper(L);
		auto **block = static_cast<Wrapper **>(lua_newuserdata(L, sizeof(Wrapper *)));
		*block = wrapper;
		luaL_getmetatable(L, Wrapper::className);
		lua_setmetatable(L, -2);
		return 1;
	}

	static int Dispatch(lua_State *L)
	{
		CheckInterfaceEvent(L);
		Wrapper *wrapper = Check(L, 1);
		if (!wrapper)
		{
			return luaL_error(L, "%s is no longer valid", Wrapper::className);
		}
		auto &entry = Wrapper::methods[lua_tointeger(L, lua_upvalueindex(1))];
		return (wrapper->*entry.method)(L);
	}

	static int ToString(lua_State *L)
	{
		auto **block = static_cast<Wrapper **>(luaL_checkudata(L, 1, Wrapper::className));
		char address[32];
		std::snprintf(address, sizeof(address), "%p", static_cast<void *>(*block));
		lua_pushfstring(L, "%s (%s)", Wrapper::className, address);
		return 1;
	}

	static int Collect(lua_State *L)
	{
		auto **block = static_cast<Wrapper **>(luaL_checkudata(L, 1, Wrapper::className));
		if (auto *wrapper = *block)
		{
			*block = nullptr;
			delete wrapper;
		}
		return 0;
	}
};
