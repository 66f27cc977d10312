// The script class "textbox": an editable line of text whose changes call a script
// function.
#pragma once
#include "lua/LuaComponent.h"
#include "lua/LuaComponentClass.h"

namespace ui
{
	class Textbox;
}

class LuaTextbox : public LuaComponent
{
public:
	static constexpr const char *className = "textbox";
	static const std::vector<LuaClassMethod<LuaTextbox>> methods;

	// textbox(x 0, y 0, w 10, h 10, text, placeholder), its text aligned left
	explicit LuaTextbox(lua_State *L);

	// text() -> text; text(text)
	int Text(lua_State *L);
	// readonly() -> bool; readonly(bool)
	int Readonly(lua_State *L);
	// onTextChanged(function or nil)
	int OnTextChanged(lua_State *L);

	// Called with the text box when the user changes its text.
	LuaRegistryRef onTextChangedRef;
	ui::Textbox *textbox;
};
