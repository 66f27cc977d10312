/*
 * Turns a held script value into the completion callbacks of four dialogue kinds. Each builder
 * returns lambdas that copy the shared reference, so the value stays held while the dialogue is
 * open. On completion they go through RunCallback, which pushes the value, adds the arguments and
 * makes the protected call.
 */
#include "lua/LuaDialogCallbacks.h"
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"

namespace
{
	// Calls the held value when it is a function, with the argument pushArgument pushes;
	// a failure goes to the game log as an error line.
	template<class PushArgument>
	void RunCallback(const SharedCallbackRef &callback, PushArgument pushArgument)
	{
		// Without a script host there is no Lua state to call into.
		if (!LuaScriptInterface::Exists())
		{
			return;
		}
		auto &host = LuaScriptInterface::Ref();
		lua_State *L = host.luaState;
		callback->Push(L);
		if (!lua_isfunction(L, -1))
		{
			lua_pop(L, 1);
			return;
		}
		int argumentCount = pushArgument(L);
		if (host.CallProtected(argumentCount, 0, ScriptContext::interfaceEvent) != 0)
		{
			host.Log(0, ErrorText(L));
			lua_pop(L, 1);
		}
	}

	int NoArgument(lua_State *)
	{
		return 0;
	}
}

InformationMessage::DismissCallback MessageBoxCallbacks(const SharedCallbackRef &callback)
{
	return { [callback] { RunCallback(callback, NoArgument); } };
}

ErrorMessage::DismissCallback ThrowErrorCallbacks(const SharedCallbackRef &callback)
{
	return { [callback] { RunCallback(callback, NoArgument); } };
}

ConfirmPrompt::ResultCallback ConfirmCallbacks(const SharedCallbackRef &callback)
{
	auto answer = [callback](bool confirmed) {
		RunCallback(callback, [confirmed](lua_State *L) {
			lua_pushboolean(L, confirmed);
			return 1;
		});
	};
	return { [answer] { answer(true); }, [answer] { answer(false); } };
}

TextPrompt::TextDialogueCallback InputCallbacks(const SharedCallbackRef &callback)
{
	return {
		[callback](const String &text) {
			// Capturing by reference is enough, because RunCallback pushes the argument before it
			// returns.
			RunCallback(callback, [&text](lua_State *L) {
				PushString(L, text);
				return 1;
			});
		},
		[callback] {
			RunCallback(callback, [](lua_State *L) {
				lua_pushnil(L);
				return 1;
			});
		},
	};
}
