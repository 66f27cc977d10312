// The built program with a start-up script: a hung handler is stopped by the time-out,
// and os.exit ends the program through its exit callbacks with the script's status.
#include "ProgramSupport.h"
#include "platform/TestDirectory.h"
#include <gtest/gtest.h>
#include <json/json.h>
#include <sstream>

namespace
{
	using namespace e2e;

	TEST(ScriptExitTest, AHungHandlerIsStoppedAndOsExitEndsTheProgramWithItsStatus)
	{
		setenv("SDL_VIDEODRIVER", "dummy", 1);
		TestDirectory data;
		TestDirectory work;
		ByteString log = work / "program.log";
		PutFile(data / "vorlix.pref", R"({"LuaHookTimeout": 300, "AutoStartupRequest": false})");
		PutFile(data / "autorun.lua", R"(
			event.register(event.TICK, function() while true do end end)
			local ticks = 0
			event.register(event.TICK, function()
				ticks = ticks + 1
				if ticks == 3 then os.exit(7) end
			end)
		)");
		Program program(data.Path(), log);
		ASSERT_GT(program.pid, 0);
		auto status = program.Wait(60s);
		auto output = TakeFile(log);
		EXPECT_EQ(status, 7) << output;
		EXPECT_NE(output.find("Error: Script not responding\n"), std::string::npos) << output;
		// The exit callbacks ran: the shutdown stored the window position.
		Json::Value stored;
		std::istringstream in(TakeFile(data / "vorlix.pref"));
		in >> stored;
		EXPECT_EQ(stored["LuaHookTimeout"].asInt(), 300);
		EXPECT_TRUE(stored["WindowX"].isInt()) << TakeFile(data / "vorlix.pref");
	}
}
