// The script table tools: the game's tools by identifier (index) and custom tools.
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"

void LuaScriptInterface::InitToolsTable()
{
	lua_State *L = luaState;
	lua_newtable(L);
	// tools.index[identifier] is the tool's position in the game's tool list, kept up to
	// date through SetToolIndex.
	lua_newtable(L);
	lua_setfield(L, -2, "index");
	PublishTable(L, { "tools" });
}
