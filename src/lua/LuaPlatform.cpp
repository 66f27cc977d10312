// The script table platform (also plat): the build's identity, the executable, a restart,
// links and the system's text clipboard.
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include "interface/Engine.h"
#include "platform/system/BuildInfo.h"
#include "platform/system/Platform.h"

namespace
{
	// platform() -> "LIN64"
	int PlatformName(lua_State *L)
	{
		lua_pushstring(L, BuildInfo::platform);
		return 1;
	}

	// ident() -> the build identity
	int Ident(lua_State *L)
	{
		lua_pushstring(L, BuildInfo::identity);
		return 1;
	}

	// releaseType() -> "R"
	int ReleaseType(lua_State *L)
	{
		lua_pushstring(L, BuildInfo::releaseType);
		return 1;
	}

	// exeName() -> the executable's full path
	int ExeName(lua_State *L)
	{
		ByteString name = Platform::ExecutableName();
		if (name.empty())
		{
			return luaL_error(L, "Error, could not get executable name");
		}
		PushByteString(L, name);
		return 1;
	}

	// restart(): does not return
	int Restart(lua_State *L)
	{
		CheckInterfaceEvent(L);
		Platform::Restart();
	}

	// openLink(uri): a link the opener refuses does nothing
	int OpenLink(lua_State *L)
	{
		CheckInterfaceEvent(L);
		Platform::OpenURI(CheckByteString(L, 1));
		return 0;
	}

	// clipboardCopy() -> the clipboard's text
	int ClipboardCopy(lua_State *L)
	{
		CheckInterfaceEvent(L);
		auto &clipboard = ui::Engine::Ref().clipboard;
		PushByteString(L, clipboard ? clipboard->GetText() : ByteString());
		return 1;
	}

	// clipboardPaste(text): only a string value, not a number
	int ClipboardPaste(lua_State *L)
	{
		CheckInterfaceEvent(L);
		luaL_checktype(L, 1, LUA_TSTRING);
		ByteString text = CheckByteString(L, 1);
		if (auto &clipboard = ui::Engine::Ref().clipboard)
		{
			clipboard->SetText(text);
		}
		return 0;
	}
}

void LuaScriptInterface::InitPlatformTable()
{
	lua_State *L = luaState;
	static const luaL_Reg functions[] = {
		{ "platform", PlatformName },
		{ "ident", Ident },
		{ "releaseType", ReleaseType },
		{ "exeName", ExeName },
		{ "restart", Restart },
		{ "openLink", OpenLink },
		{ "clipboardCopy", ClipboardCopy },
		{ "clipboardPaste", ClipboardPaste },
		{ nullptr, nullptr },
	};
	lua_newtable(L);
	SetFunctions(L, functions);
	PublishTable(L, { "platform", "plat" });
}
