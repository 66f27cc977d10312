// The script table renderer (also ren): the game model's render settings, the game view's
// heads-up display flags and the interface buffer's zoom. Each function reads its value
// when called without arguments and sets it, returning nothing, when called with any.
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include "graphics/Graphics.h"
#include "graphics/renderer/RenderSettings.h"
#include "screens/game/GameController.h"
#include "screens/game/GameModel.h"
#include "screens/game/GameView.h"
#include "simulation/ElementDefs.h"
#include "simulation/SimulationConfig.h"
#include <algorithm>
#include <cstdint>

namespace
{
	// Every function of the table goes through here first, so the context check comes before any
	// setting is read or changed.
	LuaScriptInterface &Host(lua_State *L)
	{
		CheckInterfaceEvent(L);
		return LuaScriptInterface::Ref();
	}

	// Gives a reference, so an assignment through it changes the model's own settings and nothing
	// has to be copied back.
	RenderSettings &Settings(LuaScriptInterface &host)
	{
		return host.gameModel->GetRenderSettings();
	}

	// Counts arguments and ignores their values: grid() reads, while grid(nil) sets.
	bool Setting(lua_State *L)
	{
		return lua_gettop(L) > 0;
	}

	// Modes are bit sets; scripts see them as signed 32-bit numbers like the constants.
	int ModeAccess(lua_State *L, std::uint32_t RenderSettings::*mode)
	{
		// The member pointer picks which of the mode fields is meant, so the render, display and
		// colour modes share one conversion.
		auto &settings = Settings(Host(L));
		if (Setting(L))
		{
			// The conversion keeps all 32 bits: a mode with only the top bit set reads as
			// -2147483648, and writing that number back restores the same bits.
			settings.*mode = std::uint32_t(CheckInt(L, 1));
			return 0;
		}
		lua_pushinteger(L, std::int32_t(settings.*mode));
		return 1;
	}

	// renderMode([mode]) -> mode
	int RenderMode(lua_State *L)
	{
		return ModeAccess(L, &RenderSettings::renderMode);
	}

	// displayMode([mode]) -> mode
	int DisplayMode(lua_State *L)
	{
		return ModeAccess(L, &RenderSettings::displayMode);
	}

	// colorMode([mode]) -> mode
	int ColorMode(lua_State *L)
	{
		return ModeAccess(L, &RenderSettings::colourMode);
	}

	// decorations([on]) -> shown
	int Decorations(lua_State *L)
	{
		auto &host = Host(L);
		if (Setting(L))
		{
			host.gameModel->SetDecorationsEnabled(ToBool(L, 1));
			// Follows the change, so that the quick options are updated from the new value.
			host.gameModel->UpdateQuickOptions();
			return 0;
		}
		lua_pushboolean(L, host.gameModel->GetDecorationsEnabled());
		return 1;
	}

	// grid([size]) -> size; nil stores -1
	int Grid(lua_State *L)
	{
		auto &settings = Settings(Host(L));
		if (Setting(L))
		{
			// The renderer steps by four times the size: that product must stay a 32-bit
			// integer.
			double size = lua_isnil(L, 1) ? -1 : CheckNumber(L, 1);
			// The limits are 2^29: four times -536870912 is exactly -2^31 and still fits, while
			// four times 536870912 is 2^31 and does not, hence the open upper end. Written as a
			// negated range, the test also refuses NaN, for which both comparisons are false.
			if (!(size >= -536870912.0 && size < 536870912.0))
			{
				return luaL_error(L, "Invalid grid size");
			}
			settings.gridSize = NumberToInt(size);
			return 0;
		}
		lua_pushinteger(L, settings.gridSize);
		return 1;
	}

	// debugHud([on]) -> shown
	int DebugHud(lua_State *L)
	{
		auto &host = Host(L);
		if (Setting(L))
		{
			bool on = ToBool(L, 1);
			// The view's flag and the render setting are set together and must stay equal, because
			// reading reports only the view's flag.
			host.gameView->debugShown = on;
			Settings(host).debugMode = on;
			return 0;
		}
		lua_pushboolean(L, host.gameView->debugShown);
		return 1;
	}

	// hud([on]) -> shown
	int Hud(lua_State *L)
	{
		auto &host = Host(L);
		if (Setting(L))
		{
			host.gameView->hudShown = ToBool(L, 1);
			return 0;
		}
		lua_pushboolean(L, host.gameView->hudShown);
		return 1;
	}

	// showBrush([n]) -> 0 or 1; nil stores -1, which shows the outline
	int ShowBrush(lua_State *L)
	{
		auto &host = Host(L);
		if (Setting(L))
		{
			// Only zero hides the outline. The number itself is not kept: after showBrush(5) the
			// function reads back 1.
			host.gameView->brushOutlineShown = OptInt(L, 1, -1) != 0;
			return 0;
		}
		lua_pushinteger(L, host.gameView->brushOutlineShown ? 1 : 0);
		return 1;
	}

	// depth3d(...)
	int Depth3d(lua_State *L)
	{
		Host(L);
		// With the name still in the table, a script that calls it gets this message instead of
		// Lua's error about calling a nil value.
		return luaL_error(L, "This feature is no longer supported");
	}

	// zoomEnabled([on]) -> shown
	int ZoomEnabled(lua_State *L)
	{
		auto &graphics = *Host(L).interfaceGraphics;
		if (Setting(L))
		{
			// The last argument counts, not the first: zoomEnabled(false, true) turns the zoom on.
			graphics.zoomEnabled = CheckBool(L, std::max(1, lua_gettop(L)));
			return 0;
		}
		lua_pushboolean(L, graphics.zoomEnabled);
		return 1;
	}

	// Whether a square at the position with the side (all 64-bit, so nothing overflows)
	// lies inside the world.
	bool InsideWorld(std::int64_t x, std::int64_t y, std::int64_t side)
	{
		// The far edges are inclusive: a square of side 60 fits at x = XRES - 60 and no longer at
		// XRES - 59.
		return x >= 0 && y >= 0 && x + side <= XRES && y + side <= YRES;
	}

	// zoomWindow([x, y, factor]) -> x, y, factor, window size
	int ZoomWindow(lua_State *L)
	{
		auto &graphics = *Host(L).interfaceGraphics;
		if (Setting(L))
		{
			int x = OptInt(L, 1, 0);
			int y = OptInt(L, 2, 0);
			int factor = OptInt(L, 3, 0);
			// A missing factor reads as 0 and is refused here, so zoomWindow(10, 20) is an error
			// and does not keep the present factor.
			if (factor <= 0)
			{
				return luaL_error(L, "Zoom factor must be greater than 0");
			}
			// The window's side is the factor times the scope size: factor 8 with a scope of 32
			// covers 256 pixels. The factor is widened before multiplying, so a huge one is
			// refused instead of wrapping round to a small product.
			if (!InsideWorld(x, y, std::int64_t(factor) * graphics.zoomScopeSize))
			{
				return luaL_error(L, "Zoom window outside of bounds");
			}
			// Stored only after both checks, so a refused call leaves the old window in place.
			graphics.zoomWindowPosition = { x, y };
			graphics.zoomFactor = factor;
			return 0;
		}
		lua_pushinteger(L, graphics.zoomWindowPosition.x);
		lua_pushinteger(L, graphics.zoomWindowPosition.y);
		lua_pushinteger(L, graphics.zoomFactor);
		// Both setters check this product against the world's size before storing, so what they
		// leave behind fits an int.
		lua_pushinteger(L, graphics.zoomFactor * graphics.zoomScopeSize);
		return 4;
	}

	// zoomScope([x, y, size]) -> x, y, size
	int ZoomScope(lua_State *L)
	{
		auto &graphics = *Host(L).interfaceGraphics;
		if (Setting(L))
		{
			int x = OptInt(L, 1, 0);
			int y = OptInt(L, 2, 0);
			int size = OptInt(L, 3, 0);
			if (size <= 0)
			{
				return luaL_error(L, "Zoom scope size must be greater than 0");
			}
			if (!InsideWorld(x, y, size))
			{
				return luaL_error(L, "Zoom scope outside of bounds");
			}
			// The factor stays, so a new scope size resizes the window as well and it must still
			// fit where it stands. At factor 8, going from 32 to 64 makes it grow from 256 to 512
			// pixels. A script that wants a larger scope may have to move the window or lower the
			// factor first.
			auto window = graphics.zoomWindowPosition;
			if (!InsideWorld(window.x, window.y, std::int64_t(size) * graphics.zoomFactor))
			{
				return luaL_error(L, "Zoom window outside of bounds");
			}
			graphics.zoomScopePosition = { x, y };
			graphics.zoomScopeSize = size;
			return 0;
		}
		lua_pushinteger(L, graphics.zoomScopePosition.x);
		lua_pushinteger(L, graphics.zoomScopePosition.y);
		lua_pushinteger(L, graphics.zoomScopeSize);
		return 3;
	}

	// fireSize([intensity]) -> intensity
	int FireSize(lua_State *L)
	{
		auto &settings = Settings(Host(L));
		if (Setting(L))
		{
			settings.fireSize = float(CheckNumber(L, 1));
			return 0;
		}
		lua_pushnumber(L, settings.fireSize);
		return 1;
	}

	// useDisplayPreset([n]): n 0 to 9 picks presets 1 to 10, 10 or -1 preset 0
	int UseDisplayPreset(lua_State *L)
	{
		auto &host = Host(L);
		// Held in 64 bits so that adding 1 to the largest int cannot overflow. Without an argument
		// n is 3 and picks preset 4; -2 gives -1 and 11 gives 12, and both are refused.
		std::int64_t n = OptInt(L, 1, 3);
		std::int64_t preset = n == 10 ? 0 : n + 1;
		if (preset < 0 || preset > 10)
		{
			return luaL_error(L, "Invalid display mode");
		}
		host.gameController->UseDisplayPreset(int(preset));
		return 0;
	}

	// separateThread([on]) -> the preference
	int SeparateThread(lua_State *L)
	{
		auto &host = Host(L);
		if (Setting(L))
		{
			host.gameModel->SetSeparateThread(ToBool(L, 1));
			return 0;
		}
		lua_pushboolean(L, host.gameModel->GetSeparateThread());
		return 1;
	}

	// Reads one limit, where an empty optional stands for "auto". Any other value goes to
	// CheckNumber.
	HeatDisplayLimit ReadHeatLimit(lua_State *L, int index)
	{
		size_t size = 0;
		// The type is tested first because lua_tolstring turns a number on the stack into a string
		// in place. The length is kept so that text with an embedded zero after "auto" does not
		// match.
		const char *text = lua_type(L, index) == LUA_TSTRING ? lua_tolstring(L, index, &size) : nullptr;
		if (text && ByteString(text, size) == "auto")
		{
			return std::nullopt;
		}
		return float(CheckNumber(L, index));
	}

	// The reverse of ReadHeatLimit: what a script reads here can be passed back to set the same
	// limit.
	void PushHeatLimit(lua_State *L, const HeatDisplayLimit &limit)
	{
		if (limit)
		{
			lua_pushnumber(L, *limit);
		}
		else
		{
			lua_pushliteral(L, "auto");
		}
	}

	// heatDisplayLimits([low, high]) -> low, high; each "auto" or a number
	int HeatLimits(lua_State *L)
	{
		auto &settings = Settings(Host(L));
		if (Setting(L))
		{
			// Both limits are read before either is stored, so an error in the second leaves the
			// old pair whole.
			auto low = ReadHeatLimit(L, 1);
			auto high = ReadHeatLimit(L, 2);
			settings.heatDisplayLimits = { low, high };
			return 0;
		}
		PushHeatLimit(L, settings.heatDisplayLimits.minimum);
		PushHeatLimit(L, settings.heatDisplayLimits.maximum);
		return 2;
	}

	// heatDisplayAutoArea([x, y, w, h]) -> x, y, w, h
	int HeatAutoArea(lua_State *L)
	{
		auto &settings = Settings(Host(L));
		if (Setting(L))
		{
			// The rectangle is complete before it is assigned; an argument that raises an error
			// leaves the old area.
			settings.heatDisplayAutoArea = Rect(CheckInt(L, 1), CheckInt(L, 2), CheckInt(L, 3), CheckInt(L, 4));
			return 0;
		}
		auto &area = settings.heatDisplayAutoArea;
		for (int value : { area.x, area.y, area.w, area.h })
		{
			lua_pushinteger(L, value);
		}
		return 4;
	}

	// Expects the table on top of the stack.
	void SetModeConstants(lua_State *L)
	{
		// Uses the same signed conversion as ModeAccess, so a constant with the top bit set equals
		// the mode a script reads back.
		auto set = [L](const char *name, std::uint32_t value) {
			SetIntField(L, name, std::int32_t(value));
		};
		set("PMODE", PMODE);
		set("PMODE_NONE", PMODE_NONE);
		set("PMODE_FLAT", PMODE_FLAT);
		set("PMODE_BLOB", PMODE_BLOB);
		set("PMODE_BLUR", PMODE_BLUR);
		set("PMODE_GLOW", PMODE_GLOW);
		set("PMODE_SPARK", PMODE_SPARK);
		set("PMODE_FLARE", PMODE_FLARE);
		set("PMODE_LFLARE", PMODE_LFLARE);
		set("PMODE_ADD", PMODE_ADD);
		set("PMODE_BLEND", PMODE_BLEND);
		set("PSPEC_STICKMAN", PSPEC_STICKMAN);
		set("OPTIONS", OPTIONS);
		set("NO_DECO", NO_DECO);
		set("DECO_FIRE", DECO_FIRE);
		set("FIREMODE", FIREMODE);
		set("FIRE_ADD", FIRE_ADD);
		set("FIRE_BLEND", FIRE_BLEND);
		set("FIRE_SPARK", FIRE_SPARK);
		set("EFFECT", EFFECT);
		set("EFFECT_GRAVIN", EFFECT_GRAVIN);
		set("EFFECT_GRAVOUT", EFFECT_GRAVOUT);
		set("EFFECT_LINES", EFFECT_LINES);
		set("EFFECT_DBGLINES", EFFECT_DBGLINES);
		set("RENDER_EFFE", RENDER_EFFE);
		set("RENDER_FIRE", RENDER_FIRE);
		set("RENDER_GLOW", RENDER_GLOW);
		set("RENDER_BLUR", RENDER_BLUR);
		set("RENDER_BLOB", RENDER_BLOB);
		set("RENDER_BASC", RENDER_BASC);
		set("RENDER_NONE", RENDER_NONE);
		set("COLOUR_HEAT", COLOUR_HEAT);
		set("COLOUR_LIFE", COLOUR_LIFE);
		set("COLOUR_GRAD", COLOUR_GRAD);
		set("COLOUR_BASC", COLOUR_BASC);
		set("COLOUR_DEFAULT", COLOUR_DEFAULT);
		set("DISPLAY_AIRC", DISPLAY_AIRC);
		set("DISPLAY_AIRP", DISPLAY_AIRP);
		set("DISPLAY_AIRV", DISPLAY_AIRV);
		set("DISPLAY_AIRH", DISPLAY_AIRH);
		set("DISPLAY_AIR", DISPLAY_AIR);
		set("DISPLAY_WARP", DISPLAY_WARP);
		set("DISPLAY_PERS", DISPLAY_PERS);
		set("DISPLAY_EFFE", DISPLAY_EFFE);
	}
}

void LuaScriptInterface::InitRendererTable()
{
	lua_State *L = luaState;
	// The null pair ends the list, so new functions go before it.
	static const luaL_Reg functions[] = {
		{ "renderMode", RenderMode },
		{ "displayMode", DisplayMode },
		{ "colorMode", ColorMode },
		{ "decorations", Decorations },
		{ "grid", Grid },
		{ "debugHud", DebugHud },
		{ "hud", Hud },
		{ "showBrush", ShowBrush },
		{ "depth3d", Depth3d },
		{ "zoomEnabled", ZoomEnabled },
		{ "zoomWindow", ZoomWindow },
		{ "zoomScope", ZoomScope },
		{ "fireSize", FireSize },
		{ "useDisplayPreset", UseDisplayPreset },
		{ "separateThread", SeparateThread },
		{ "heatDisplayLimits", HeatLimits },
		{ "heatDisplayAutoArea", HeatAutoArea },
		{ nullptr, nullptr },
	};
	// The table is created first and published last, with its functions and constants already in
	// place.
	lua_newtable(L);
	SetFunctions(L, functions);
	SetModeConstants(L);
	PublishTable(L, { "renderer", "ren" });
}
