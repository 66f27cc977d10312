// The seven script component classes as one group: their registration and the lookup of
// "any component" that window and game-view placement use.
#pragma once
#include <lua.hpp>

class LuaComponent;

// Registers window, button, label, textbox, checkbox, slider and progressBar, in this
// order, with their constructors in the interface table.
void RegisterComponentClasses(lua_State *L);
// The wrapper of the component at the index, tested as button, label, textbox, checkbox,
// slider and progressBar in this order; anything else raises the standard type error for
// that argument with the expected type "Component". Null when the object holds no wrapper.
LuaComponent *CheckAnyComponent(lua_State *L, int index);
