// The script class "button": a push button whose action calls a script function.
#pragma once
#include "lua/LuaComponent.h"
#include "lua/LuaComponentClass.h"

namespace ui
{
	class Button;
}

class LuaButton : public LuaComponent
{
public:
	static constexpr const char *className = "button";
	static const std::vector<LuaClassMethod<LuaButton>> methods;

	// button(x 0, y 0, w 10, h 10, text, toolTip)
	explicit LuaButton(lua_State *L);

	// action(function or nil)
	int Action(lua_State *L);
	// text() -> text; text(text), laid out again
	int Text(lua_State *L);
	// enabled() -> bool; enabled(bool)
	int Enabled(lua_State *L);

	ui::Button *button;
	// Called with the button when it is pressed.
	LuaRegistryRef actionRef;
};
