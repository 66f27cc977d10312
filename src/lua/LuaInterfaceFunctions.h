// The 21 functions of the script table interface (also ui): dialogues, the console,
// brushes, the pointer, active tools, menus, the window size, text input, and the showing
// and placing of script windows and components.
#pragma once
#include <lua.hpp>

class LuaScriptInterface;

// Sets the functions into the table on top of the stack, in table order.
void SetInterfaceFunctions(lua_State *L);
// Takes every script component off the game view and releases the references that kept
// them alive: before the game view goes.
void TakeComponentsOffGameView(LuaScriptInterface &host);
