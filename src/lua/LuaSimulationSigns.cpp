// sim.signs and the sim functions for stamps and saves: the sign proxies and their
// accessors, saving, pasting, deleting and listing stamps, and opening, reloading and
// naming the current online save.
#include "lua/LuaBindings.h"
#include "lua/LuaSimulation.h"
#include "client/Client.h"
#include "client/save/GameSave.h"
#include "client/save/SaveFile.h"
#include "client/SaveInfo.h"
#include "client/StampId.h"
#include "common/Mat2.h"
#include "screens/game/GameController.h"
#include "screens/game/GameModel.h"
#include "screens/game/GameViewObserver.h"
#include "simulation/Sign.h"
#include "simulation/Simulation.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	using LuaSimulation::Controller;
	using LuaSimulation::Model;
	using LuaSimulation::World;

	// A sign property change is a change of the world.
	void CheckSignChange(lua_State *L)
	{
		CheckInterfaceEvent(L);
		CheckMutableSimulation(L);
	}

	// The list position a proxy stands for: its raw "id" less one, read without
	// metamethods.
	int ProxyPosition(lua_State *L)
	{
		lua_pushstring(L, "id");
		lua_rawget(L, 1);
		int position = LooseInt(L, -1) - 1;
		lua_pop(L, 1);
		return position;
	}

	int CheckJustification(lua_State *L, int value)
	{
		if (value < 0 || value >= NUM_JUSTMODES)
		{
			luaL_error(L, "Invalid justification");
		}
		return value;
	}

	int CheckSignX(lua_State *L, int value)
	{
		if (value < 0 || value >= XRES)
		{
			luaL_error(L, "Invalid X coordinate");
		}
		return value;
	}

	int CheckSignY(lua_State *L, int value)
	{
		if (value < 0 || value >= YRES)
		{
			luaL_error(L, "Invalid Y coordinate");
		}
		return value;
	}

	// -- proxy.key -> the property of the sign at the proxy's position, or nil
	int SignIndex(lua_State *L)
	{
		CheckInterfaceEvent(L);
		ByteString key = CheckByteString(L, 2);
		int position = ProxyPosition(L);
		if (position < 0 || position >= MAX_SIGNS)
		{
			luaL_error(L, "Invalid sign ID (stop messing with things): %d", position);
		}
		auto &sim = World();
		if (position >= int(sim.signs.size()))
		{
			lua_pushnil(L);
			return 1;
		}
		const Sign &sign = sim.signs[position];
		if (key == "text")
		{
			PushString(L, sign.text);
		}
		else if (key == "justification")
		{
			lua_pushinteger(L, sign.ju);
		}
		else if (key == "x")
		{
			lua_pushinteger(L, sign.x);
		}
		else if (key == "y")
		{
			lua_pushinteger(L, sign.y);
		}
		else if (key == "displayText" || key == "screenX" || key == "screenY" || key == "width" || key == "height")
		{
			int x0, y0, width, height;
			String shown = sign.GetDisplayText(&sim, x0, y0, width, height);
			if (key == "displayText")
			{
				PushString(L, shown);
			}
			else
			{
				lua_pushinteger(L, key == "screenX" ? x0 : key == "screenY" ? y0 : key == "width" ? width : height);
			}
		}
		else
		{
			lua_pushnil(L);
		}
		return 1;
	}

	// -- proxy.key = value : changes the sign at the proxy's position
	int SignNewIndex(lua_State *L)
	{
		CheckSignChange(L);
		ByteString key = CheckByteString(L, 2);
		int position = ProxyPosition(L);
		if (position < 0 || position >= MAX_SIGNS)
		{
			luaL_error(L, "Invalid sign ID (stop messing with things)");
		}
		auto &sim = World();
		if (position >= int(sim.signs.size()))
		{
			luaL_error(L, "Sign doesn't exist");
		}
		Sign &sign = sim.signs[position];
		if (key == "text")
		{
			String text = CleanSignText(CheckString(L, 3));
			if (text.empty())
			{
				luaL_error(L, "Text is empty");
			}
			sign.text = text;
		}
		else if (key == "justification")
		{
			sign.ju = CheckJustification(L, CheckInt(L, 3));
		}
		else if (key == "x")
		{
			sign.x = CheckSignX(L, CheckInt(L, 3));
		}
		else if (key == "y")
		{
			sign.y = CheckSignY(L, CheckInt(L, 3));
		}
		else if (key == "displayText" || key == "screenX" || key == "screenY" || key == "width" || key == "height")
		{
			luaL_error(L, "That property can't be directly set");
		}
		return 0;
	}

	// -- signs.new(text, x, y [, justification]) -> id, or nil when the list is full
	int SignNew(lua_State *L)
	{
		CheckSignChange(L);
		auto &sim = World();
		if (int(sim.signs.size()) >= MAX_SIGNS)
		{
			lua_pushnil(L);
			return 1;
		}
		String text = CleanSignText(CheckString(L, 1));
		int x = CheckInt(L, 2);
		int y = CheckInt(L, 3);
		int justification = CheckJustification(L, OptInt(L, 4, JUSTMODE_MIDDLE));
		CheckSignX(L, x);
		CheckSignY(L, y);
		sim.signs.emplace_back(text, x, y, justification);
		lua_pushinteger(L, lua_Integer(sim.signs.size()));
		return 1;
	}

	// -- signs.delete(id)
	int SignDelete(lua_State *L)
	{
		CheckSignChange(L);
		int id = CheckInt(L, 1);
		auto &signs = World().signs;
		if (id < 1 || id > int(signs.size()))
		{
			luaL_error(L, "Sign doesn't exist");
		}
		signs.erase(signs.begin() + (id - 1));
		return 0;
	}

	// -- saveStamp([x, y, width, height, includePressure]) -> the stamp's name, empty when none
	int SaveStamp(lua_State *L)
	{
		CheckInterfaceEvent(L);
		int x = OptInt(L, 1, 0);
		int y = OptInt(L, 2, 0);
		int width = OptInt(L, 3, XRES - 1);
		int height = OptInt(L, 4, YRES - 1);
		bool includePressure = OptInt(L, 5, 1) != 0;
		// The corners clamp to the world in the capture; kept in range here so the sum
		// cannot overflow.
		auto corner = [](int start, int size, int limit) {
			return int(std::clamp<std::int64_t>(std::int64_t(start) + size, -1, limit));
		};
		ByteString name = Controller().SaveStamp(
			{ int(std::clamp(x, -1, XRES)), int(std::clamp(y, -1, YRES)) }, { corner(x, width, XRES), corner(y, height, YRES) },
			includePressure);
		PushByteString(L, name);
		return 1;
	}

	// The stamp name argument 1 gives as text, or none for a value that is no string or
	// number. The argument keeps its type: a number may still be a list position.
	std::optional<ByteString> StampNameArgument(lua_State *L)
	{
		if (lua_type(L, 1) == LUA_TSTRING)
		{
			return LooseByteString(L, 1);
		}
		if (lua_type(L, 1) == LUA_TNUMBER)
		{
			lua_pushvalue(L, 1);
			ByteString name = LooseByteString(L, -1);
			lua_pop(L, 1);
			return name;
		}
		return std::nullopt;
	}

	// The stamp's file when the name is a stamp id the store may read. Names that are no
	// valid id (empty, a leading ".", a path separator) would reach files outside the
	// stamp folder through the store's path fallback; they find nothing.
	std::unique_ptr<SaveFile> StampFile(const ByteString &name)
	{
		if (!IsValidStampId(name))
		{
			return nullptr;
		}
		return Client::Ref().GetStamp(name);
	}

	// The stamp at a list position, counted from 0, or a script error.
	ByteString StampAtPosition(lua_State *L, const std::vector<ByteString> &stamps)
	{
		int position = LooseInt(L, 1);
		if (position < 0 || position >= int(stamps.size()))
		{
			luaL_error(L, "Invalid stamp ID: %d", position);
		}
		return stamps[position];
	}

	// -- loadStamp(stamp [, x, y, flip, turns, includePressure]) -> 1, or nil and a reason
	int LoadStamp(lua_State *L)
	{
		CheckInterfaceEvent(L);
		LuaSimulation::CheckParticleChange(L);
		int x = OptInt(L, 2, 0);
		int y = OptInt(L, 3, 0);
		bool flip = ToBool(L, 4);
		int turns = OptInt(L, 5, 0) & 3;
		bool includePressure = OptInt(L, 6, 1) != 0;
		std::unique_ptr<SaveFile> file;
		if (auto name = StampNameArgument(L))
		{
			file = StampFile(*name);
		}
		if ((!file || !file->GetGameSave()) && lua_type(L, 1) == LUA_TNUMBER)
		{
			file = StampFile(StampAtPosition(L, Client::Ref().GetStamps()));
		}
		if (!file || !file->GetGameSave())
		{
			lua_pushnil(L);
			if (file)
			{
				PushString(L, file->GetError());
			}
			else
			{
				lua_pushliteral(L, "does not exist");
			}
			return 2;
		}
		GameSave &save = *file->GetGameSave();
		// A stamp is at most as large as the world: from farther out than this none of it
		// lands, and the block offset times the block size stays an int.
		x = std::clamp(x, -4 * XRES, 4 * XRES);
		y = std::clamp(y, -4 * XRES, 4 * XRES);
		int blockX = int(std::floor(double(x) / CELL));
		int blockY = int(std::floor(double(y) / CELL));
		Vec2<int> nudge{ int(std::int64_t(x) - std::int64_t(blockX) * CELL), int(std::int64_t(y) - std::int64_t(blockY) * CELL) };
		if (nudge.x || nudge.y || flip || turns)
		{
			Mat2<int> matrix = flip ? Mat2<int>{ -1, 0, 0, 1 } : Mat2<int>::Identity();
			for (int turn = 0; turn < turns; turn++)
			{
				matrix = Mat2<int>{ 0, 1, -1, 0 } * matrix;
			}
			save.Transform(matrix, nudge);
		}
		auto &model = Model();
		if (model.GetView())
		{
			model.GetView()->WaitForRenderThread();
		}
		World().PasteSave(save, includePressure, { blockX, blockY });
		lua_pushinteger(L, 1);
		if (save.authors.isObject() && !save.authors.empty())
		{
			save.authors["type"] = "luastamp";
			Client::Ref().MergeAuthorInfo(save.authors);
		}
		return 1;
	}

	// -- deleteStamp(stamp) -> nothing, or -1 for an argument that names no stamp
	int DeleteStamp(lua_State *L)
	{
		CheckInterfaceEvent(L);
		auto &client = Client::Ref();
		std::vector<ByteString> stamps = client.GetStamps();
		if (auto name = StampNameArgument(L))
		{
			if (std::find(stamps.begin(), stamps.end(), *name) != stamps.end())
			{
				client.DeleteStamp(*name);
				return 0;
			}
		}
		if (lua_type(L, 1) != LUA_TNUMBER)
		{
			lua_pushinteger(L, -1);
			return 1;
		}
		client.DeleteStamp(StampAtPosition(L, stamps));
		return 0;
	}

	// -- listStamps() -> sequence of stamp names, most recently used first
	int ListStamps(lua_State *L)
	{
		lua_newtable(L);
		int position = 1;
		for (const ByteString &name : Client::Ref().GetStamps())
		{
			PushByteString(L, name);
			lua_rawseti(L, -2, position++);
		}
		return 1;
	}

	// -- loadSave([id, instant, date]) : opens the save's preview, at once when instant
	int LoadSave(lua_State *L)
	{
		CheckInterfaceEvent(L);
		int id = OptInt(L, 1, 0);
		bool instant = OptInt(L, 2, 0) != 0;
		int date = OptInt(L, 3, 0);
		Controller().OpenSavePreview(id, date, instant ? SavePreviewType::openAtOnce : SavePreviewType::preview);
		return 0;
	}

	// -- reloadSave()
	int ReloadSave(lua_State *L)
	{
		CheckInterfaceEvent(L);
		LuaSimulation::CheckParticleChange(L);
		Controller().ReloadSave();
		return 0;
	}

	// -- getSaveID() -> id, version of the current online save, or nothing
	int GetSaveID(lua_State *L)
	{
		CheckInterfaceEvent(L);
		SaveInfo *save = Model().GetSave();
		if (!save)
		{
			return 0;
		}
		lua_pushinteger(L, save->id);
		lua_pushinteger(L, save->version);
		return 2;
	}

	// -- adjustCoords([x, y]) -> the world cell under the window point
	int AdjustCoords(lua_State *L)
	{
		CheckInterfaceEvent(L);
		int x = std::clamp(OptInt(L, 1, 0), 0, XRES - 1);
		int y = std::clamp(OptInt(L, 2, 0), 0, YRES - 1);
		Vec2<int> cell = AdjustCoordsForZoom(Vec2<int>{ x, y });
		lua_pushinteger(L, cell.x);
		lua_pushinteger(L, cell.y);
		return 2;
	}

	const luaL_Reg stampFunctions[] = {
		{ "saveStamp", SaveStamp },
		{ "loadStamp", LoadStamp },
		{ "deleteStamp", DeleteStamp },
		{ "listStamps", ListStamps },
		{ "loadSave", LoadSave },
		{ "reloadSave", ReloadSave },
		{ "getSaveID", GetSaveID },
		{ "adjustCoords", AdjustCoords },
		{ nullptr, nullptr },
	};

	const luaL_Reg signFunctions[] = {
		{ "new", SignNew },
		{ "delete", SignDelete },
		{ nullptr, nullptr },
	};
}

void LuaSimulation::AddSignAndStampFunctions(lua_State *L)
{
	SetFunctions(L, stampFunctions);
	lua_newtable(L);
	SetFunctions(L, signFunctions);
	SetConstants(L, {
		{ "JUSTMODE_LEFT", JUSTMODE_LEFT },
		{ "JUSTMODE_MIDDLE", JUSTMODE_MIDDLE },
		{ "JUSTMODE_RIGHT", JUSTMODE_RIGHT },
		{ "JUSTMODE_NONE", JUSTMODE_NONE },
		{ "NUM_JUSTMODES", NUM_JUSTMODES },
		{ "MAX_SIGNS", MAX_SIGNS },
	});
	for (int id = 1; id <= MAX_SIGNS; id++)
	{
		lua_newtable(L);
		lua_pushinteger(L, id);
		lua_setfield(L, -2, "id");
		lua_newtable(L);
		lua_pushcfunction(L, SignIndex);
		lua_setfield(L, -2, "__index");
		lua_pushcfunction(L, SignNewIndex);
		lua_setfield(L, -2, "__newindex");
		lua_setmetatable(L, -2);
		lua_rawseti(L, -2, id);
	}
	lua_setfield(L, -2, "signs");
}
