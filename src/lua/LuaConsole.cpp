// Script code typed into the console: compiled as an expression first, then as a
// statement, continued over several lines while it is incomplete, run in the interface
// context with what it logs collected into the console's output.
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include "lua/console/ScopeGuard.h"
#include "screens/game/GameModel.h"

namespace
{
	// The compiler's message for input that ends inside a statement or a string.
	const String incompleteInputMark = "near '<eof>'";

	int LoadConsoleChunk(lua_State *L, const ByteString &code)
	{
		return luaL_loadbuffer(L, code.data(), code.size(), "@console");
	}
}

int LuaScriptInterface::RunScriptLine(const String &line)
{
	lua_State *L = luaState;
	logHookUsed = false;
	int height = lua_gettop(L);
	gameModel->SetLogRedirect([this](String text) {
		if (logHookUsed)
		{
			outputText += U"; ";
		}
		outputText += text;
		logHookUsed = true;
	});
	// Whatever leaves this function, the game log must not stay redirected.
	ScopeExit clearRedirect([this] { gameModel->SetLogRedirect(nullptr); });

	if (!pendingConsoleInput.empty())
	{
		pendingConsoleInput += U"\n";
	}
	pendingConsoleInput += line;
	int status = LoadConsoleChunk(L, StringToUtf8("return " + pendingConsoleInput));
	if (status != 0)
	{
		lua_pop(L, 1);
		status = LoadConsoleChunk(L, StringToUtf8(pendingConsoleInput));
	}
	if (status != 0)
	{
		outputText = ErrorText(L);
		lua_pop(L, 1);
		if (outputText.find(incompleteInputMark) != String::npos)
		{
			outputText = "...";
		}
		else
		{
			pendingConsoleInput.clear();
		}
		return -1;
	}

	pendingConsoleInput.clear();
	status = CallProtected(0, LUA_MULTRET, ScriptContext::interfaceEvent);
	if (status != 0)
	{
		outputText = ErrorText(L);
	}
	else
	{
		String values;
		lua_checkstack(L, 1);
		for (int index = height + 1; index <= lua_gettop(L); index++)
		{
			if (index > height + 1)
			{
				values += U", ";
			}
			PushValueText(L, index);
			values += LooseString(L, -1);
			lua_pop(L, 1);
		}
		if (!values.empty())
		{
			if (!outputText.empty())
			{
				outputText += U"; ";
			}
			outputText += values;
		}
	}
	lua_settop(L, height);
	return status;
}
