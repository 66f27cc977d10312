/*
 * Makes a ui::Label from script arguments, passes it to the LuaComponent base and keeps a typed
 * pointer to it, through which scripts read and change the text.
 */
#include "lua/LuaLabel.h"
#include "interface/Label.h"

namespace
{
	std::unique_ptr<ui::Label> MakeLabel(lua_State *L)
	{
		auto placement = ReadPlacement(L);
		String text = OptString(L, 5, String());
		return std::make_unique<ui::Label>(placement.position, placement.size, text);
	}
}

const std::vector<LuaClassMethod<LuaLabel>> LuaLabel::methods = {
	{ "text", &LuaLabel::Text },
	{ "position", &LuaLabel::Position },
	{ "size", &LuaLabel::Size },
	{ "visible", &LuaLabel::Visible },
};

// The base is initialised first, so GetComponent() already gives the label made here and the cast
// is exact.
LuaLabel::LuaLabel(lua_State *L) : LuaComponent(MakeLabel(L)), label(static_cast<ui::Label *>(GetComponent()))
{
}

int LuaLabel::Text(lua_State *L)
{
	return TextProperty(L, label->GetText(), [this](const String &text) { label->SetText(text); });
}
