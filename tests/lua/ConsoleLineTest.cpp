// Console lines of script code: expression first, then statement, continued while
// incomplete, with what the line logs collected into its result.
#include "ScriptHostTestSupport.h"
#include "screens/console/ConsoleController.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Simulation.h"
#include <cstring>
#include <regex>

using namespace script_test;

namespace
{
	class ConsoleLineTest : public ScriptHostTest
	{
	protected:
		void SetUp() override
		{
			ScriptHostTest::SetUp();
			// testlog(text): a script log line, as the printing functions write them.
			lua_register(L, "testlog", [](lua_State *L) {
				LuaScriptInterface::Ref().Log(2, CheckString(L, 1));
				return 0;
			});
			// probe(): what the host says while a line runs.
			lua_register(L, "probe", [](lua_State *L) {
				auto &host = LuaScriptInterface::Ref();
				lua_pushboolean(L, host.RunningConsoleLine());
				lua_setglobal(L, "probedRunning");
				lua_pushinteger(L, host.contextFlags);
				lua_setglobal(L, "probedFlags");
				return 0;
			});
		}

		struct Outcome
		{
			int status;
			std::string output;
		};

		// Runs the line through the console's entry; the stack must be as it was.
		Outcome Line(const std::string &line)
		{
			int top = lua_gettop(L);
			int status = host->Command(StringFromUtf8(line));
			EXPECT_EQ(lua_gettop(L), top) << "after " << line;
			return { status, StringToUtf8(host->outputText) };
		}

		void ExpectLine(const std::string &line, const std::string &output, int status)
		{
			auto outcome = Line(line);
			EXPECT_EQ(outcome.output, output) << "line " << line;
			EXPECT_EQ(outcome.status, status) << "line " << line;
		}
	};

	TEST_F(ConsoleLineTest, ExpressionsShowTheirValuesAndStatementsRun)
	{
		ExpectLine("1 + 1", "2", 0);
		ExpectLine("x = 5", "", 0);
		EXPECT_EQ(Global("x"), "5");
		ExpectLine("", "", 0);
		ExpectLine("return 1, nil, 'a'", "1, nil, a", 0);
		ExpectLine("true, 2.5", "true, 2.5", 0);
		auto table = Line("{}");
		EXPECT_TRUE(std::regex_match(table.output, std::regex("table: 0x[0-9a-f]+"))) << table.output;
		EXPECT_EQ(table.status, 0);
		// Values are shown without their metamethods.
		auto dressed = Line("setmetatable({}, { __tostring = function() return 'nice' end })");
		EXPECT_TRUE(std::regex_match(dressed.output, std::regex("table: 0x[0-9a-f]+"))) << dressed.output;
	}

	TEST_F(ConsoleLineTest, LoggedLinesComeFirstJoinedWithSemicolons)
	{
		ExpectLine("testlog('a') testlog('b')", "a; b", 0);
		ExpectLine("testlog('a') return 3", "a; 3", 0);
		ExpectLine("testlog('a') return 3, 4", "a; 3, 4", 0);
		// A failure shows only its error.
		auto failed = Line("testlog('a') error('boom')");
		EXPECT_EQ(failed.output, "console:1: boom");
		EXPECT_EQ(failed.status, LUA_ERRRUN);
		// The log is the game's own again after each line, whatever became of it.
		auto logged = LogLines().size();
		ASSERT_EQ(Run("testlog('to the log')"), "");
		ASSERT_EQ(LogLines().size(), logged + 1);
		EXPECT_EQ(LogLines().back(), "to the log");
		EXPECT_EQ(StringToUtf8(host->outputText), "console:1: boom");
	}

	TEST_F(ConsoleLineTest, AnIncompleteStatementContinuesOnTheNextLines)
	{
		ExpectLine("for i = 1, 3 do", "...", -1);
		ExpectLine("testlog(i)", "...", -1);
		ExpectLine("end", "1; 2; 3", 0);
		ExpectLine("s = 'abc", "...", -1);
		ExpectLine("'", "console:1: unfinished string near ''abc'", -1);
		// The pending text was dropped.
		ExpectLine("1", "1", 0);

		// A command-language line neither completes nor drops what is pending.
		ExpectLine("function f()", "...", -1);
		ExpectLine("!1 2", "1", 0);
		ExpectLine("return 7 end", "", 0);
		ExpectLine("f()", "7", 0);

		// An error that is not the end of the input drops the pending text.
		ExpectLine("function g()", "...", -1);
		ExpectLine("end end", "console:2: '<eof>' expected near 'end'", -1);
		ExpectLine("1", "1", 0);
	}

	TEST_F(ConsoleLineTest, TheCompilerTextsTheContinuationReliesOn)
	{
		auto compile = [this](const char *code) {
			EXPECT_NE(luaL_loadbuffer(L, code, std::strlen(code), "@console"), 0);
			std::string text = StringToUtf8(ErrorText(L));
			lua_pop(L, 1);
			return text;
		};
		EXPECT_EQ(compile("for i = 1, 3 do"), "console:1: 'end' expected near '<eof>'");
		EXPECT_EQ(compile("s = 'abc"), "console:1: unfinished string near '<eof>'");
		EXPECT_EQ(compile("function g()\nend end"), "console:2: '<eof>' expected near 'end'");
	}

	TEST_F(ConsoleLineTest, LinesRunInTheInterfaceContextAndSayTheyAreRunning)
	{
		ExpectLine("probe()", "", 0);
		EXPECT_EQ(Global("probedRunning"), "true");
		EXPECT_EQ(Global("probedFlags"), std::to_string(ScriptContext::interfaceEvent));
		EXPECT_FALSE(host->RunningConsoleLine());
		ASSERT_EQ(Run("probe()", ScriptContext::simulationEvent), "");
		EXPECT_EQ(Global("probedRunning"), "false");
	}

	TEST_F(ConsoleLineTest, AnEndlessLoopIsStopped)
	{
		scriptClockStep = 50;
		auto outcome = Line("while true do end");
		EXPECT_TRUE(outcome.output.ends_with("Error: Script not responding")) << outcome.output;
		EXPECT_EQ(outcome.status, LUA_ERRRUN);
		scriptClockStep = 0;
		ExpectLine("1 + 1", "2", 0);
	}

	TEST_F(ConsoleLineTest, CommandLanguageLinesGoToTheLanguage)
	{
		host->outputText = "stale";
		ExpectLine("!", "", -1);
		ExpectLine("!get type 5,5", "Invalid particle", -1);
		ExpectLine("!create dust 5,5", "0", 0);
		EXPECT_EQ(TYP(Model().GetSimulation().pmap[5][5]), PT_DUST);
	}

	TEST_F(ConsoleLineTest, ACommandLineNestedTooDeepIsAnErrorLine)
	{
		std::string line = "!";
		for (int i = 0; i < 30000; i++)
		{
			line += "get life ";
		}
		ExpectLine(line + "1", "Too many commands inside one another (at most 200)", -1);
		ExpectLine("!create dust 5,5", "0", 0);
		ExpectLine("1 + 1", "2", 0);
	}

	TEST_F(ConsoleLineTest, ScriptsOpenAndCloseTheConsole)
	{
		RegisterConsole(controller->screens);
		ASSERT_EQ(Run("before = ui.console() ui.console(true) during = ui.console()"), "");
		EXPECT_EQ(Global("before"), "false");
		EXPECT_EQ(Global("during"), "true");
		ASSERT_TRUE(controller->consoleController);
		auto *console = controller->consoleController->GetView();
		EXPECT_EQ(engine.activeWindow, console);
		ASSERT_EQ(Run("ui.console(false) after = ui.console()"), "");
		EXPECT_EQ(Global("after"), "false");
		EXPECT_EQ(engine.activeWindow, &View());

		// A line typed into the console may close it.
		controller->ShowConsole();
		ExpectLine("ui.console(false)", "", 0);
		EXPECT_EQ(engine.activeWindow, &View());
	}
}
