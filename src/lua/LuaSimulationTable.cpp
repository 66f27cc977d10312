// The script table simulation (also sim): the world's particles, maps and settings.
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"

void LuaScriptInterface::InitSimulationTable()
{
	lua_State *L = luaState;
	lua_newtable(L);
	PublishTable(L, { "simulation", "sim" });
}
