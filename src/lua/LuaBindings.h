// What every script binding shares: the one reader family for arguments, the pushers, the
// value text of any script value, the call-context checks and the helper that publishes a
// table of functions under its global names.
#pragma once
#include "common/String.h"
#include <cstdint>
#include <initializer_list>
#include <lua.hpp>

// Call-context flags: what the script call in progress may do. Set for the length of each
// call by LuaScriptInterface::CallProtected and the event dispatch, restored afterwards.
namespace ScriptContext
{
	inline constexpr int simulationEvent = 0x01;     // math.random draws from the world's generator
	inline constexpr int simulationGraphics = 0x02;  // drawing goes into the renderer's frame
	inline constexpr int interfaceEvent = 0x08;      // interface functions may run
	inline constexpr int interfaceGraphics = 0x10;   // drawing goes into the window buffer
	inline constexpr int immutableSimulation = 0x20; // the world must not change
	inline constexpr int immutableTools = 0x40;      // element and tool definitions must not change
	inline constexpr int particleRestricted = 0x80;  // particle management only on the current particle
}

// Argument readers. Each raises the script engine's standard argument error on a value of
// the wrong type; none of them returns on failure.

// The script integer rule: a number of 2^31 or more first has 2^32 taken off, then it is
// truncated toward zero; what still does not fit in 32 bits, NaN included, is -2^31. So
// unsigned 32-bit values round-trip through scripts.
int NumberToInt(double value);
// A required number (or numeric string) read by the integer rule.
int CheckInt(lua_State *L, int index);
// The default when the argument is nil or absent, else CheckInt.
int OptInt(lua_State *L, int index, int defaultValue);
// A number read by the integer rule, 0 for anything that is not a number.
int LooseInt(lua_State *L, int index);
double CheckNumber(lua_State *L, int index);
double OptNumber(lua_State *L, int index, double defaultValue);
// A required boolean; anything else raises "boolean expected".
bool CheckBool(lua_State *L, int index);
// The truth value: only nil, false and absent are false.
bool ToBool(lua_State *L, int index);
// A required function; anything else raises "function expected".
void CheckFunction(lua_State *L, int index);

// Texts. Scripts pass UTF-8; String arguments are decoded, ByteString ones are raw bytes.

// A string or number, decoded; anything else raises the bad-argument error.
String CheckString(lua_State *L, int index);
// The default for nil or absent, else CheckString.
String OptString(lua_State *L, int index, const String &defaultValue);
// The default for every value that is not a string (numbers included) and for absence:
// the reader of the dialogue functions.
String OptStringArg(lua_State *L, int index, const String &defaultValue);
// The text of a string or number, empty for anything else.
String LooseString(lua_State *L, int index);
ByteString CheckByteString(lua_State *L, int index);
ByteString OptByteString(lua_State *L, int index, const ByteString &defaultValue);
ByteString LooseByteString(lua_State *L, int index);
// Pushes the text as UTF-8; a unit above U+10FFFF throws ConversionError.
void PushString(lua_State *L, const String &text);
void PushByteString(lua_State *L, const ByteString &text);

// Pushes a text for any value without calling metamethods: "nil", "true" or "false", a
// number's usual text, a string itself, otherwise the type name, ": " and the address. An
// absent value raises the standard "value expected" argument error.
void PushValueText(lua_State *L, int index);
// The value text of the top of the stack; the value itself stays, the text does not.
String ErrorText(lua_State *L);

// Context checks: each raises its fixed script error when the call in progress may not do
// what the binding is about to do. They read the host's flags.
void CheckInterfaceEvent(lua_State *L);
void CheckGraphicsEvent(lua_State *L);
void CheckMutableSimulation(lua_State *L);
void CheckMutableTools(lua_State *L);
// For making, removing, moving or retyping particles: refuses whenever particle management
// is restricted and the host has a current particle.
void CheckParticleManagement(lua_State *L);

// Registers the metatable of a userdata type under its name: the collector as "__gc" and
// the methods as the table of "__index". Leaves the stack as it was.
void RegisterObjectType(lua_State *L, const char *typeName, lua_CFunction collect, const luaL_Reg *methods);
// Sets each function of the list into the table on top of the stack.
void SetFunctions(lua_State *L, const luaL_Reg *functions);
// Sets an integer field of the table on top of the stack.
void SetIntField(lua_State *L, const char *name, lua_Integer value);
// Publishes the table on top of the stack under every name (one table object) and pops it.
void PublishTable(lua_State *L, std::initializer_list<const char *> names);

// The C-function wrapper the host installs in its state (LuaJIT's wrapper mode): a
// std::exception thrown by a binding becomes a script error with its what() text. Nothing
// else is caught, so script errors raised by the binding unwind through it untouched and
// the binding's destructors run.
int WrapCFunction(lua_State *L, lua_CFunction function);
