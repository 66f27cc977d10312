/*
 * Binds a push button to scripts: the constructor builds it from the script's arguments and routes
 * its action to the stored script function, and the methods read or change the button directly.
 */
#include "lua/LuaButton.h"
#include "interface/Button.h"

namespace
{
	std::unique_ptr<ui::Button> MakeButton(lua_State *L)
	{
		auto placement = ReadPlacement(L);
		String text = OptString(L, 5, String());
		String toolTip = OptString(L, 6, String());
		return std::make_unique<ui::Button>(placement.position, placement.size, text, toolTip);
	}
}

// Registered methods find their entry here by its index.
const std::vector<LuaClassMethod<LuaButton>> LuaButton::methods = {
	{ "action", &LuaButton::Action },
	{ "text", &LuaButton::Text },
	{ "position", &LuaButton::Position },
	{ "size", &LuaButton::Size },
	{ "visible", &LuaButton::Visible },
	{ "enabled", &LuaButton::Enabled },
};

// The base class owns the button, and this pointer is only a typed view of it.
LuaButton::LuaButton(lua_State *L) : LuaComponent(MakeButton(L)), button(static_cast<ui::Button *>(GetComponent()))
{
	button->SetActionCallback({ [this] {
		// Nothing is added to the button's own script value, so the function gets one argument.
		RunCallback(actionRef, [](lua_State *) { return 0; });
	} });
}

int LuaButton::Action(lua_State *L)
{
	return SetScriptCallback(L, actionRef);
}

int LuaButton::Text(lua_State *L)
{
	return TextProperty(L, button->buttonText, [this](const String &text) { button->SetText(text); });
}

int LuaButton::Enabled(lua_State *L)
{
	return BoolProperty(L, button->enabled);
}
