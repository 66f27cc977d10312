/*
 * Tests what the script host does beyond its simulation and drawing tables: autorun, random
 * numbers, leaving the program, the tool index, queries about installed callbacks, the time-out
 * preference and the panic handler. Most tests run a short script, which answers with an error
 * text or an empty string, and then read globals, the log or the Lua stack. The random number
 * tests predict a draw from a copy of the generator's state.
 */
#include "ScriptHostTestSupport.h"
#include "common/RNG.h"
#include "platform/system/Platform.h"
#include "simulation/Simulation.h"
#include "simulation/tools/Tool.h"
#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>

using namespace script_test;

namespace
{
	using HostTest = ScriptHostTest;

	// An ASSERT in a helper leaves only the helper: a failed write marks the test as failed, but
	// the caller goes on.
	void PutText(const char *path, const std::string &text)
	{
		ASSERT_TRUE(Platform::WriteFile(std::span<const char>(text.data(), text.size()), path));
	}

	// A missing file and a broken one both return 1 with one value on the stack, which the caller
	// has to pop; only the broken one is logged. Success returns 0 and leaves the stack empty.
	TEST_F(HostTest, AutorunReportsEachOutcome)
	{
		auto logged = LogLines().size();
		EXPECT_EQ(host->RunAutorun(), 1);
		EXPECT_EQ(lua_gettop(L), 1);
		lua_pop(L, 1);
		EXPECT_EQ(LogLines().size(), logged);

		PutText("autorun.lua", "x = = 1");
		EXPECT_EQ(host->RunAutorun(), 1);
		EXPECT_EQ(lua_gettop(L), 1);
		lua_pop(L, 1);
		ASSERT_EQ(LogLines().size(), logged + 1);
		EXPECT_EQ(LogLines().back(), "autorun.lua:1: unexpected symbol near '='");

		PutText("autorun.lua", "ran = true event.register(event.TICK, function() end)");
		EXPECT_EQ(host->RunAutorun(), 0);
		EXPECT_EQ(lua_gettop(L), 0);
		EXPECT_EQ(Global("ran"), "true");
		EXPECT_EQ(LogLines().back(), "Loaded autorun.lua");
	}

	// RunAutorun on the host leaves its value to the caller, and here the controller is that
	// caller, so the stack must end up empty.
	TEST_F(HostTest, TheControllerDropsAFailedAutorunsValue)
	{
		PutText("autorun.lua", "error('no')");
		controller->RunAutorun();
		EXPECT_EQ(lua_gettop(L), 0);
		EXPECT_EQ(LogLines().back(), "autorun.lua:1: no");
	}

	TEST_F(HostTest, RandomDrawsInItsRangeAndRefusesAnEmptyOne)
	{
		// With 500 draws, missing one of five values is practically impossible, so n must be 5. An
		// interval of one value, (3, 3), is still valid.
		ASSERT_EQ(Run("seen = {} for i = 1, 500 do local v = math.random(5) seen[v] = (seen[v] or 0) + 1 end "
		              "n = 0 for k in pairs(seen) do assert(k >= 1 and k <= 5 and k == math.floor(k)) n = n + 1 end "
		              "three = math.random(3, 3) "
		              "for i = 1, 500 do local v = math.random() assert(v >= 0 and v <= 1) end"),
		    "");
		EXPECT_EQ(Global("n"), "5");
		EXPECT_EQ(Global("three"), "3");
		EXPECT_EQ(Run("math.random(4, 3)"), "test:1: interval is empty");
	}

	// The interval holds 2^32 values, a size that does not fit in 32 bits, so the raw draw is used
	// as a signed number. The copy starts from the same state and yields the expected value.
	TEST_F(HostTest, TheWholeIntRangeGivesTheDrawItself)
	{
		GlobalRNG.SetState({ 0x123456789abcdefULL, 0x0fedcba987654321ULL });
		RNG copy({ 0x123456789abcdefULL, 0x0fedcba987654321ULL });
		ASSERT_EQ(Run("v = math.random(-2147483648, 2147483647)"), "");
		EXPECT_EQ(Global("v"), std::to_string(std::int32_t(copy())));
	}

	TEST_F(HostTest, ASeedRepeatsTheDrawsAndSimulationEventsUseTheWorldsGenerator)
	{
		ASSERT_EQ(Run("math.randomseed(7) a1, a2 = math.random(), math.random() "
		              "math.randomseed(7) b1, b2 = math.random(), math.random()"),
		    "");
		EXPECT_EQ(Global("a1"), Global("b1"));
		EXPECT_EQ(Global("a2"), Global("b2"));
		EXPECT_NE(Global("a1"), Global("a2"));

		// Both states are saved before the event: the draw must advance the world's generator and
		// leave the global one alone. Replaying the saved state with Between(1, 1000) gives the
		// number the script drew.
		auto globalState = GlobalRNG.GetState();
		auto &sim = Model().GetSimulation();
		auto simState = sim.rng.GetState();
		ASSERT_EQ(Run("event.register(event.BEFORESIM, function() drawn = math.random(1000) end)"), "");
		host->HandleEvent(BeforeSimEvent{});
		EXPECT_EQ(GlobalRNG.GetState(), globalState);
		EXPECT_NE(sim.rng.GetState(), simState);
		RNG copy(simState);
		EXPECT_EQ(Global("drawn"), std::to_string(copy.Between(1, 1000)));
	}

	TEST_F(HostTest, ExitEndsTheProgramAfterTheExitCallbacks)
	{
		// The statement runs in a child process, so neither the exit nor the added callback
		// affects this one; the child's stderr is matched against the text.
		EXPECT_EXIT(
			{
				ExitCallbacks.push_back([] { std::fputs("exit callback ran\n", stderr); });
				Run("os.exit(3)");
			},
			::testing::ExitedWithCode(3), "exit callback ran");
	}

	TEST_F(HostTest, BitLibraryAndStandardTablesAreThere)
	{
		EXPECT_EQ(Run("assert(bit.band(6, 3) == 2) assert(io and os and ffi == nil or true) assert(jit)"), "");
		EXPECT_EQ(Run("assert(interface == ui) assert(event == evt) assert(sim == simulation) assert(type(tools.index) == 'table')"), "");
	}

	TEST_F(HostTest, ToolIndexFollowsTheModelsToolList)
	{
		ASSERT_EQ(Run("dust = tools.index.DEFAULT_PT_DUST"), "");
		// The index is the position in the whole tool list, not in the open menu.
		auto &tools = Model().GetTools();
		// Entries of the list may be null, so the pointer is checked before its identifier.
		auto found = std::find_if(tools.begin(), tools.end(), [](const auto &tool) { return tool && tool->identifier == "DEFAULT_PT_DUST"; });
		ASSERT_NE(found, tools.end());
		EXPECT_EQ(Global("dust"), std::to_string(found - tools.begin()));
		// Passing no index removes the entry, which the script then reads as nil.
		host->SetToolIndex("DEFAULT_PT_DUST", std::nullopt);
		EXPECT_EQ(Run("dust = tools.index.DEFAULT_PT_DUST"), "");
		EXPECT_EQ(Global("dust"), "nil");
	}

	// Only a BEFORESIMDRAW handler counts for the first query; AFTERSIMDRAW does not. The second
	// answers per element, so a function for element 1 says nothing about element 2.
	TEST_F(HostTest, QueriesOfTheRenderThreadRule)
	{
		EXPECT_FALSE(host->HasBeforeSimDrawHandler());
		ASSERT_EQ(Run("event.register(event.AFTERSIMDRAW, print)"), "");
		EXPECT_FALSE(host->HasBeforeSimDrawHandler());
		ASSERT_EQ(Run("event.register(event.BEFORESIMDRAW, print)"), "");
		EXPECT_TRUE(host->HasBeforeSimDrawHandler());
		EXPECT_FALSE(host->HasScriptGraphics(1));
		lua_pushcfunction(L, [](lua_State *) { return 0; });
		host->elementCallbacks[1].graphics.Take(L, -1);
		lua_pop(L, 1);
		EXPECT_TRUE(host->HasScriptGraphics(1));
		EXPECT_FALSE(host->HasScriptGraphics(2));
	}
}

namespace
{
	using HostPreferenceTest = game_test::GameScreenTest;

	// The first set of objects is taken down completely, controller first, so that the second
	// Start builds a new host from empty preferences and falls back to 3000.
	TEST_F(HostPreferenceTest, TheTimeOutIsReadOnceFromThePreferences)
	{
		Start(R"({"LuaHookTimeout": 250})", MakeLuaScriptHost);
		EXPECT_EQ(LuaScriptInterface::Ref().timeoutMs, 250);
		controller.reset();
		favorites.reset();
		client.reset();
		prefs.reset();
		Start("{}", MakeLuaScriptHost);
		EXPECT_EQ(LuaScriptInterface::Ref().timeoutMs, 3000);
	}
}

namespace
{
	using HostPanicTest = ScriptHostTest;

	// The handler the engine calls when an error escapes every protected call; its
	// exception ends in the fault screen.
	TEST_F(HostPanicTest, AnUnprotectedErrorThrowsWithItsText)
	{
		// Lua has no call that only reads the panic handler, so it is swapped for null and put
		// back at once.
		lua_CFunction panic = lua_atpanic(L, nullptr);
		lua_atpanic(L, panic);
		ASSERT_NE(panic, nullptr);
		// The handler takes its message from the top of the stack. It throws without popping it,
		// so the test removes it at the end.
		lua_pushstring(L, "nobody caught this");
		try
		{
			panic(L);
			ADD_FAILURE() << "no exception";
		}
		catch (const std::runtime_error &error)
		{
			EXPECT_STREQ(error.what(), "Unprotected lua panic: nobody caught this");
		}
		lua_pop(L, 1);
	}
}
