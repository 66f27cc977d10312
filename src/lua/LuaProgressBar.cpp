/*
 * Makes a ui::ProgressBar from script arguments, passes it to the LuaComponent base and lets
 * scripts read and change its progress and status through a typed pointer.
 */
#include "lua/LuaProgressBar.h"
#include "interface/ProgressBar.h"

namespace
{
	std::unique_ptr<ui::ProgressBar> MakeProgressBar(lua_State *L)
	{
		auto placement = ReadPlacement(L);
		// Arguments 1 to 4 are the placement, so the bar's own values start at 5.
		int progress = OptInt(L, 5, 0);
		String status = OptString(L, 6, String());
		return std::make_unique<ui::ProgressBar>(placement.position, placement.size, progress, status);
	}
}

const std::vector<LuaClassMethod<LuaProgressBar>> LuaProgressBar::methods = {
	{ "position", &LuaProgressBar::Position },
	{ "size", &LuaProgressBar::Size },
	{ "visible", &LuaProgressBar::Visible },
	{ "progress", &LuaProgressBar::Progress },
	{ "status", &LuaProgressBar::Status },
};

LuaProgressBar::LuaProgressBar(lua_State *L) : LuaComponent(MakeProgressBar(L)), progressBar(static_cast<ui::ProgressBar *>(GetComponent()))
{
}

// Reading takes the field directly, while writing goes through SetProgress so that the bar handles
// the new value itself.
int LuaProgressBar::Progress(lua_State *L)
{
	return LooseIntProperty(L, progressBar->progress, [this](int progress) { progressBar->SetProgress(progress); });
}

int LuaProgressBar::Status(lua_State *L)
{
	return TextProperty(L, progressBar->progressStatus, [this](const String &text) { progressBar->SetStatus(text); });
}
