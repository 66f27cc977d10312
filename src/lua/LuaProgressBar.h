// The script class "progressBar": a bar from 0 to 100 with a status text.
#pragma once
#include "lua/LuaComponent.h"
#include "lua/LuaComponentClass.h"

namespace ui
{
	class ProgressBar;
}

class LuaProgressBar : public LuaComponent
{
public:
	static constexpr const char *className = "progressBar";
	static const std::vector<LuaClassMethod<LuaProgressBar>> methods;

	// progressBar(x 0, y 0, w 10, h 10, progress 0, status)
	explicit LuaProgressBar(lua_State *L);

	// progress() -> n; progress(n): a non-number is 0, above 100 is 100, -1 is busy
	int Progress(lua_State *L);
	// status() -> text; status(text)
	int Status(lua_State *L);

	ui::ProgressBar *progressBar;
};
