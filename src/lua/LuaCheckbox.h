// The script class "checkbox": a two-state box whose toggling calls a script function.
#pragma once
#include "lua/LuaComponent.h"
#include "lua/LuaComponentClass.h"

namespace ui
{
	class Checkbox;
}

class LuaCheckbox : public LuaComponent
{
public:
	static constexpr const char *className = "checkbox";
	static const std::vector<LuaClassMethod<LuaCheckbox>> methods;

	// checkbox(x 0, y 0, w 10, h 10, text)
	explicit LuaCheckbox(lua_State *L);

	// action(function or nil)
	int Action(lua_State *L);
	// text() -> text; text(text), not laid out again
	int Text(lua_State *L);
	// checked() -> bool; checked(value): the truth of value, without calling the action
	int Checked(lua_State *L);

	ui::Checkbox *checkbox;
	// Called with the checkbox and its new state after a click toggled it.
	LuaRegistryRef actionRef;
};
