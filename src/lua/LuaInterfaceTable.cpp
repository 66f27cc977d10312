// The script table interface (also ui): the game screen's interface, the mouse-release
// reasons, the key and button names and the constructors of the component classes.
#include "lua/LuaBindings.h"
#include "lua/LuaComponentClasses.h"
#include "lua/LuaInterfaceFunctions.h"
#include "lua/LuaKeyConstants.h"
#include "lua/LuaScriptInterface.h"

void LuaScriptInterface::InitInterfaceTable()
{
	lua_State *L = luaState;
	lua_newtable(L);
	SetInterfaceFunctions(L);
	SetIntField(L, "MOUSEUP_NORMAL", 0);
	SetIntField(L, "MOUSEUP_BLUR", 1);
	SetIntField(L, "MOUSEUP_DRAWEND", 2);
	SetIntField(L, "NUM_TOOLINDICES", 4);
	SetKeyConstants(L);
	PublishTable(L, { "interface", "ui" });
	RegisterComponentClasses(L);
}
