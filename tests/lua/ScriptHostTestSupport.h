// The game screen with its script host, on a clock the test steps, and helpers that run
// script text in a chosen call context.
#pragma once
#include "../screens/game/GameScreenTestSupport.h"
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include <string>

namespace script_test
{
	class ScriptHostTest : public game_test::GameScreenTest
	{
	protected:
		void SetUp() override
		{
			GameScreenTest::SetUp();
			StartHost("{}");
		}

		// The game screen with its host on the given preferences.
		void StartHost(const std::string &prefsText)
		{
			Start(prefsText.c_str(), [this](GameController &controller, GameModel &model) {
				return std::make_unique<LuaScriptInterface>(&controller, &model, [this] {
					scriptNow += scriptClockStep;
					return scriptNow;
				});
			});
			host = &LuaScriptInterface::Ref();
			L = host->luaState;
		}

		// Runs the text as a chunk under the flags; the error text, empty on success. The
		// stack is as it was either way.
		std::string Run(const std::string &code, int flags = ScriptContext::interfaceEvent)
		{
			int top = lua_gettop(L);
			int status = luaL_loadbuffer(L, code.data(), code.size(), "=test");
			if (status == 0)
			{
				status = host->CallProtected(0, 0, flags);
			}
			std::string error;
			if (status != 0)
			{
				error = StringToUtf8(ErrorText(L));
				lua_pop(L, 1);
			}
			EXPECT_EQ(lua_gettop(L), top);
			return error;
		}

		// The value of a global after Run, as the script's tostring gives it.
		std::string Global(const char *name)
		{
			lua_getglobal(L, name);
			std::string text = StringToUtf8(LooseString(L, -1));
			if (lua_isboolean(L, -1))
			{
				text = lua_toboolean(L, -1) ? "true" : "false";
			}
			else if (lua_isnil(L, -1))
			{
				text = "nil";
			}
			lua_pop(L, 1);
			return text;
		}

		// The game log, oldest first.
		std::vector<std::string> LogLines()
		{
			std::vector<std::string> lines;
			for (auto &line : Model().GetLog())
			{
				lines.insert(lines.begin(), StringToUtf8(line));
			}
			return lines;
		}

		std::uint32_t scriptNow = 0;
		// Each read of the script clock moves it on by this many milliseconds.
		std::uint32_t scriptClockStep = 0;
		LuaScriptInterface *host = nullptr;
		lua_State *L = nullptr;
	};
}
