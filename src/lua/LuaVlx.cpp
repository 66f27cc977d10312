// The script table vlx: the user name, log lines, screenshots and recording, the debug
// flags, the frame-rate and draw caps, the built-in chunk's text, version information and
// the start of the script-manager installation.
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include "lua/CompatChunk.h"
#include "interface/Engine.h"
#include "platform/system/BuildInfo.h"
#include "screens/game/GameController.h"
#include "screens/game/GameModel.h"
#include "screens/game/GameView.h"
#include <algorithm>

namespace
{
	// Runs CheckInterfaceEvent before handing out the interface, so functions that start with this
	// call make that check before they read an argument or change anything. compatChunk and log do
	// not go through it.
	LuaScriptInterface &Host(lua_State *L)
	{
		CheckInterfaceEvent(L);
		return LuaScriptInterface::Ref();
	}

	// getUserName() -> the logged-in user's name, or ""
	int GetUserName(lua_State *L)
	{
		auto &user = Host(L).gameModel->GetUser();
		// A user ID of 0 counts as not logged in and gives an empty string rather than nil.
		PushByteString(L, user.UserID ? user.Username : ByteString());
		return 1;
	}

	// installScriptManager()
	int StartInstall(lua_State *L)
	{
		Host(L).StartScriptManagerInstall();
		return 0;
	}

	// screenshot([worldOnly [, format]]) -> file name | nothing
	int Screenshot(lua_State *L)
	{
		auto &host = Host(L);
		// The flag is read as a number, with any nonzero value meaning world only.
		bool worldOnly = OptInt(L, 1, 0) != 0;
		int format = OptInt(L, 2, 0);
		ByteString name = host.gameView->TakeScreenshot(worldOnly, format);
		// An empty name means there is no file to report, so the script gets no value at all
		// instead of an empty string.
		if (name.empty())
		{
			return 0;
		}
		PushByteString(L, name);
		return 1;
	}

	// record(on) -> the recording's time stamp, 0 when off
	int Record(lua_State *L)
	{
		auto &host = Host(L);
		// The flag is the last argument, so record(x, true) uses true. With no arguments the index
		// is held at 1, because 0 is not a valid stack index.
		bool on = CheckBool(L, std::max(1, lua_gettop(L)));
		lua_pushinteger(L, host.gameView->SetRecording(on));
		return 1;
	}

	// debug([mask]) -> mask when read
	int Debug(lua_State *L)
	{
		auto &host = Host(L);
		if (lua_gettop(L) > 0)
		{
			// The whole mask is replaced. To switch on one more flag, a script has to read the
			// mask, add the flag and write the sum back.
			host.gameController->debugFlags = OptInt(L, 1, 0);
			return 0;
		}
		lua_pushinteger(L, host.gameController->debugFlags);
		return 1;
	}

	// fpsCap([cap]) -> cap when read, 2 for none
	int FpsCap(lua_State *L)
	{
		auto &view = *Host(L).gameView;
		if (lua_gettop(L) > 0)
		{
			auto cap = float(CheckNumber(L, 1));
			// Written as a negated comparison so that NaN is rejected too; cap < 2 would be false
			// for it and let it through.
			if (!(cap >= 2))
			{
				return luaL_error(L, "fps cap too small");
			}
			// Exactly 2 stands for no cap, while 2.5 is a real one. Reading reports 2 for an empty
			// cap, so a value read can be written back unchanged.
			view.fpsCap = cap == 2 ? std::nullopt : std::optional<float>(cap);
			view.ApplyFpsCap();
			return 0;
		}
		lua_pushnumber(L, view.fpsCap ? *view.fpsCap : 2.0f);
		return 1;
	}

	// drawCap([cap | "display"]) -> "display", 0 for none, or the rate when read
	int DrawCap(lua_State *L)
	{
		// The comma operator runs Host for its check alone and drops its result, since the limit
		// lives in the engine.
		auto &engine = (Host(L), ui::Engine::Ref());
		using Kind = ui::DrawLimit::Kind;
		if (lua_gettop(L) > 0)
		{
			size_t size = 0;
			// Testing the type first matters because lua_tolstring would turn a number argument
			// into a string in place. Strings other than "display" go on to CheckInt.
			const char *text = lua_type(L, 1) == LUA_TSTRING ? lua_tolstring(L, 1, &size) : nullptr;
			if (text && ByteString(text, size) == "display")
			{
				engine.drawLimit = { Kind::displayRefreshRate, 0 };
				return 0;
			}
			int cap = CheckInt(L, 1);
			if (cap < 0)
			{
				return luaL_error(L, "draw cap too small");
			}
			// A cap of 0 removes the limit, and 60 becomes an explicit rate of 60. The read branch
			// below maps each kind back to the value that sets it.
			engine.drawLimit = cap == 0 ? ui::DrawLimit{ Kind::none, 0 } : ui::DrawLimit{ Kind::explicitRate, cap };
			return 0;
		}
		switch (engine.drawLimit.kind)
		{
		case Kind::displayRefreshRate:
			lua_pushliteral(L, "display");
			break;
		case Kind::none:
			lua_pushinteger(L, 0);
			break;
		case Kind::explicitRate:
			lua_pushinteger(L, engine.drawLimit.rate);
			break;
		}
		return 1;
	}

	// compatChunk() -> the built-in chunk's text
	int CompatChunkText(lua_State *L)
	{
		auto chunk = CompatChunk();
		lua_pushlstring(L, chunk.data(), chunk.size());
		return 1;
	}

	// log(...): the value texts joined with ", "
	int LogValues(lua_State *L)
	{
		// Counted before the loop, because every round pushes a text above the arguments. The pop
		// at the end of the round restores the stack, so the text is at -1 each time.
		int count = lua_gettop(L);
		String text;
		for (int i = 1; i <= count; i++)
		{
			PushValueText(L, i);
			if (i > 1)
			{
				text += StringFromLiteral(", ");
			}
			text += LooseString(L, -1);
			lua_pop(L, 1);
		}
		LuaScriptInterface::Ref().Log(2, text);
		return 0;
	}

	// Expects the table that receives the "version" field on top of the stack. The new table is
	// filled above it, and the last lua_setfield pops it into the field, leaving the stack as it
	// was.
	void SetVersionTable(lua_State *L)
	{
		lua_newtable(L);
		SetIntField(L, "major", BuildInfo::versionMajor);
		SetIntField(L, "minor", BuildInfo::versionMinor);
		SetIntField(L, "build", BuildInfo::versionBuild);
		SetIntField(L, "upstreamMajor", BuildInfo::upstreamMajor);
		SetIntField(L, "upstreamMinor", BuildInfo::upstreamMinor);
		SetIntField(L, "upstreamBuild", BuildInfo::upstreamBuild);
		SetIntField(L, "modid", BuildInfo::modification);
		lua_pushboolean(L, false);
		lua_setfield(L, -2, "snapshot");
		lua_pushboolean(L, false);
		lua_setfield(L, -2, "beta");
		// Without a source tag the field is left out, so a script reads nil.
		if (BuildInfo::hasSourceTag)
		{
			lua_pushstring(L, BuildInfo::sourceTag);
			lua_setfield(L, -2, "vcstag");
		}
		lua_pushliteral(L, "default");
		lua_setfield(L, -2, "packagemode");
		lua_setfield(L, -2, "version");
	}
}

void LuaScriptInterface::InitVlxTable()
{
	lua_State *L = luaState;
	static const luaL_Reg functions[] = {
		{ "getUserName", GetUserName },
		{ "installScriptManager", StartInstall },
		{ "screenshot", Screenshot },
		{ "record", Record },
		{ "debug", Debug },
		{ "fpsCap", FpsCap },
		{ "drawCap", DrawCap },
		{ "compatChunk", CompatChunkText },
		{ "log", LogValues },
		{ nullptr, nullptr },
	};
	lua_newtable(L);
	SetFunctions(L, functions);
	// Each flag is a separate bit, so they can be added for debug(): DEBUG_PARTS and DEBUG_LINES
	// together are 1 + 4 = 5.
	SetIntField(L, "DEBUG_PARTS", 1);
	SetIntField(L, "DEBUG_ELEMENTPOP", 2);
	SetIntField(L, "DEBUG_LINES", 4);
	SetIntField(L, "DEBUG_PARTICLE", 8);
	SetIntField(L, "DEBUG_SURFNORM", 16);
	SetIntField(L, "DEBUG_SIMHUD", 32);
	SetIntField(L, "DEBUG_RENHUD", 64);
	SetIntField(L, "DEBUG_AIRVEL", 128);
	// Must run while the new table is still on top of the stack, before PublishTable.
	SetVersionTable(L);
	PublishTable(L, { "vlx" });
}
