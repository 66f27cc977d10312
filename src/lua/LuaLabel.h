// The script class "label": a piece of text.
#pragma once
#include "lua/LuaComponent.h"
#include "lua/LuaComponentClass.h"

namespace ui
{
	class Label;
}

class LuaLabel : public LuaComponent
{
public:
	static constexpr const char *className = "label";
	static const std::vector<LuaClassMethod<LuaLabel>> methods;

	// label(x 0, y 0, w 10, h 10, text); a height of -1 follows the text.
	explicit LuaLabel(lua_State *L);

	// text() -> text; text(text), laid out again
	int Text(lua_State *L);

	ui::Label *label;
};
