/*
 * Converts script values to C++ ones and back, checks what the running call may do, and fills
 * function tables. The strict readers raise a script error on a bad argument, while the loose ones
 * fall back to zero or an empty text. The context checks test flags held by the script host and
 * leave by a script error, so a binding has to call them before it changes anything.
 */
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include <cmath>
#include <exception>

int NumberToInt(double value)
{
	constexpr double twoTo31 = 2147483648.0;
	constexpr double twoTo32 = 4294967296.0;
	// Unsigned values keep their 32 bits this way: 4294967295 becomes -1 and 2147483648 becomes
	// -2147483648.
	if (value >= twoTo31)
	{
		value -= twoTo32;
	}
	// Truncating before the range test lets -2147483648.5 through as -2147483648. The test itself
	// is needed because converting a double that does not fit into an int is undefined.
	value = std::trunc(value);
	// NaN fails both comparisons and so lands here too.
	if (!(value >= -twoTo31 && value < twoTo31))
	{
		return int(-2147483647 - 1);
	}
	return int(value);
}

int CheckInt(lua_State *L, int index)
{
	return NumberToInt(luaL_checknumber(L, index));
}

int OptInt(lua_State *L, int index, int defaultValue)
{
	return lua_isnoneornil(L, index) ? defaultValue : CheckInt(L, index);
}

int LooseInt(lua_State *L, int index)
{
	// A numeric string counts as a number here, so the text 12 gives 12.
	return lua_isnumber(L, index) ? NumberToInt(lua_tonumber(L, index)) : 0;
}

double CheckNumber(lua_State *L, int index)
{
	return luaL_checknumber(L, index);
}

double OptNumber(lua_State *L, int index, double defaultValue)
{
	return lua_isnoneornil(L, index) ? defaultValue : luaL_checknumber(L, index);
}

bool CheckBool(lua_State *L, int index)
{
	luaL_checktype(L, index, LUA_TBOOLEAN);
	return lua_toboolean(L, index);
}

bool ToBool(lua_State *L, int index)
{
	return lua_toboolean(L, index);
}

void CheckFunction(lua_State *L, int index)
{
	luaL_checktype(L, index, LUA_TFUNCTION);
}

String CheckString(lua_State *L, int index)
{
	return StringFromUtf8(CheckByteString(L, index));
}

String OptString(lua_State *L, int index, const String &defaultValue)
{
	return lua_isnoneornil(L, index) ? defaultValue : CheckString(L, index);
}

String OptStringArg(lua_State *L, int index, const String &defaultValue)
{
	// Testing the exact type keeps numbers out: the number 5 gives the default here, but its text
	// in OptString.
	if (lua_type(L, index) != LUA_TSTRING)
	{
		return defaultValue;
	}
	size_t size;
	const char *data = lua_tolstring(L, index, &size);
	return StringFromUtf8(std::string_view(data, size));
}

String LooseString(lua_State *L, int index)
{
	return StringFromUtf8(LooseByteString(L, index));
}

ByteString CheckByteString(lua_State *L, int index)
{
	size_t size;
	const char *data = luaL_checklstring(L, index, &size);
	// Passing the length keeps zero bytes inside the string.
	return ByteString(data, size);
}

ByteString OptByteString(lua_State *L, int index, const ByteString &defaultValue)
{
	return lua_isnoneornil(L, index) ? defaultValue : CheckByteString(L, index);
}

ByteString LooseByteString(lua_State *L, int index)
{
	size_t size = 0;
	// Numbers pass this test as well, and lua_tolstring then turns the number into a string in its
	// own stack slot.
	const char *data = lua_isstring(L, index) ? lua_tolstring(L, index, &size) : nullptr;
	return data ? ByteString(data, size) : ByteString();
}

void PushString(lua_State *L, const String &text)
{
	PushByteString(L, StringToUtf8(text));
}

void PushByteString(lua_State *L, const ByteString &text)
{
	lua_pushlstring(L, text.data(), text.size());
}

void PushValueText(lua_State *L, int index)
{
	switch (lua_type(L, index))
	{
	case LUA_TNONE:
		luaL_argerror(L, index, "value expected");
		break;
	case LUA_TNIL:
		lua_pushliteral(L, "nil");
		break;
	case LUA_TBOOLEAN:
		lua_pushstring(L, lua_toboolean(L, index) ? "true" : "false");
		break;
	case LUA_TNUMBER:
	case LUA_TSTRING:
		// Converts a number in its slot, as the script engine's own tostring does not.
		lua_pushvalue(L, index);
		lua_tostring(L, -1);
		break;
	default:
		// The arguments are evaluated before the push, so a negative index still names the
		// original value.
		lua_pushfstring(L, "%s: %p", luaL_typename(L, index), lua_topointer(L, index));
		break;
	}
}

String ErrorText(lua_State *L)
{
	// The text is made in a new slot, so reading it cannot convert an error value that is a
	// number.
	PushValueText(L, -1);
	String text = LooseString(L, -1);
	lua_pop(L, 1);
	return text;
}

namespace
{
	int ContextFlags()
	{
		return LuaScriptInterface::Ref().contextFlags;
	}
}

void CheckInterfaceEvent(lua_State *L)
{
	if (!(ContextFlags() & ScriptContext::interfaceEvent))
	{
		luaL_error(L, "this functionality is restricted to interface events");
	}
}

void CheckGraphicsEvent(lua_State *L)
{
	// Either graphics flag is enough.
	if (!(ContextFlags() & (ScriptContext::simulationGraphics | ScriptContext::interfaceGraphics)))
	{
		luaL_error(L, "this functionality is restricted to graphics events");
	}
}

void CheckMutableSimulation(lua_State *L)
{
	if (ContextFlags() & ScriptContext::immutableSimulation)
	{
		luaL_error(L, "this functionality is restricted to mutable simulation events");
	}
}

void CheckMutableTools(lua_State *L)
{
	if (ContextFlags() & ScriptContext::immutableTools)
	{
		luaL_error(L, "this functionality is restricted to mutable tool events");
	}
}

void CheckParticleManagement(lua_State *L)
{
	auto &host = LuaScriptInterface::Ref();
	// A current particle of -1 means there is none, and the restriction then does not apply.
	if ((host.contextFlags & ScriptContext::particleRestricted) && host.currentParticle != -1)
	{
		luaL_error(L, "particle management is restricted to ID %d", host.currentParticle);
	}
}

void SetFunctions(lua_State *L, const luaL_Reg *functions)
{
	// The list must end with an entry whose name is null.
	for (; functions->name; functions++)
	{
		lua_pushcfunction(L, functions->func);
		lua_setfield(L, -2, functions->name);
	}
}

void SetIntField(lua_State *L, const char *name, lua_Integer value)
{
	lua_pushinteger(L, value);
	lua_setfield(L, -2, name);
}

void PublishTable(lua_State *L, std::initializer_list<const char *> names)
{
	for (const char *name : names)
	{
		// Setting a global pops one value, so each name gets its own copy of the reference and the
		// table stays on top for the next.
		lua_pushvalue(L, -1);
		lua_setglobal(L, name);
	}
	lua_pop(L, 1);
}

int WrapCFunction(lua_State *L, lua_CFunction function)
{
	try
	{
		return function(L);
	}
	catch (const std::exception &e)
	{
		// Lua copies the text, so the message outlives the exception.
		lua_pushstring(L, e.what());
	}
	// Raised outside the handler: the script error unwinds this frame, and an exception
	// object must not be live while it does.
	return lua_error(L);
}

void RegisterObjectType(lua_State *L, const char *typeName, lua_CFunction collect, const luaL_Reg *methods)
{
	luaL_newmetatable(L, typeName);
	lua_pushcfunction(L, collect);
	lua_setfield(L, -2, "__gc");
	lua_newtable(L);
	SetFunctions(L, methods);
	// This pops the method table and leaves the metatable on top for the final pop.
	lua_setfield(L, -2, "__index");
	lua_pop(L, 1);
}
