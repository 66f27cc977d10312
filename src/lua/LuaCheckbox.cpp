/*
 * Binds a checkbox to scripts: a toggle passes the new state to the stored script function, while
 * the methods read and write the checkbox's fields directly.
 */
#include "lua/LuaCheckbox.h"
#include "interface/Checkbox.h"

namespace
{
	std::unique_ptr<ui::Checkbox> MakeCheckbox(lua_State *L)
	{
		// Arguments 1 to 4 give the rectangle, so the text starts at 5.
		auto placement = ReadPlacement(L);
		String text = OptString(L, 5, String());
		return std::make_unique<ui::Checkbox>(placement.position, placement.size, text, String());
	}
}

const std::vector<LuaClassMethod<LuaCheckbox>> LuaCheckbox::methods = {
	{ "action", &LuaCheckbox::Action },
	{ "text", &LuaCheckbox::Text },
	{ "position", &LuaCheckbox::Position },
	{ "size", &LuaCheckbox::Size },
	{ "visible", &LuaCheckbox::Visible },
	{ "checked", &LuaCheckbox::Checked },
};

LuaCheckbox::LuaCheckbox(lua_State *L) : LuaComponent(MakeCheckbox(L)), checkbox(static_cast<ui::Checkbox *>(GetComponent()))
{
	checkbox->actionCallback = [this] {
		// The state is copied before the script runs, so the argument pusher does not need the
		// component.
		bool checked = checkbox->isChecked;
		RunCallback(actionRef, [checked](lua_State *L) {
			lua_pushboolean(L, checked);
			return 1;
		});
	};
}

int LuaCheckbox::Action(lua_State *L)
{
	return SetScriptCallback(L, actionRef);
}

int LuaCheckbox::Text(lua_State *L)
{
	return TextProperty(L, checkbox->text, [this](const String &text) { checkbox->text = text; });
}

int LuaCheckbox::Checked(lua_State *L)
{
	if (NoArguments(L))
	{
		lua_pushboolean(L, checkbox->isChecked);
		return 1;
	}
	// Lua's truth rule applies: checked(0) ticks the box, and an explicit nil counts as an
	// argument and clears it.
	checkbox->isChecked = ToBool(L, firstArgument);
	return 0;
}
