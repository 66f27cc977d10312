#include "ScriptHostTestSupport.h"
#include "platform/system/Platform.h"

using namespace script_test;

namespace
{
	// Every read of the script clock is a millisecond later, so an endless loop is overdue
	// after about 300 hooks.
	class TimeoutTest : public ScriptHostTest
	{
	protected:
		void SetUp() override
		{
			ScriptHostTest::SetUp();
			host->timeoutMs = 300;
			scriptClockStep = 1;
		}

		// How often the handler registered for the kind was entered.
		int Entered()
		{
			return std::stoi(Global("entered"));
		}
	};

	TEST_F(TimeoutTest, TheCompilerIsOffSoTheHookRuns)
	{
		ASSERT_EQ(Run("status = jit.status()"), "");
		EXPECT_EQ(Global("status"), "false");
	}

	TEST_F(TimeoutTest, AnEndlessHandlerIsStoppedLoggedAndRemovedInEveryKindOfEvent)
	{
		struct Case
		{
			const char *kind;
			ScriptEvent event;
		};
		const Case cases[] = {
			{ "TICK", TickEvent{} },
			{ "BEFORESIM", BeforeSimEvent{} },
			{ "MOUSEMOVE", MouseMoveEvent{ 1, 1, 0, 0 } },
		};
		for (auto &c : cases)
		{
			ASSERT_EQ(Run(std::string("entered = 0 event.register(event.") + c.kind + ", function() entered = entered + 1 while true do end end)"), "");
			host->HandleEvent(c.event);
			EXPECT_EQ(LogLines().back(), "Error: Script not responding") << c.kind;
			host->HandleEvent(c.event);
			EXPECT_EQ(Entered(), 1) << c.kind;
			EXPECT_TRUE(host->eventHandlers[c.event.index()].empty()) << c.kind;
		}
	}

	TEST_F(TimeoutTest, ALongRunBeforeTheLoopIsStoppedToo)
	{
		ASSERT_EQ(Run("entered = 0 event.register(event.TICK, function() entered = entered + 1 "
		              "local n = 0 for i = 1, 100000 do n = n + i end while true do end end)"),
		    "");
		host->HandleEvent(TickEvent{});
		host->HandleEvent(TickEvent{});
		EXPECT_EQ(Entered(), 1);
		EXPECT_EQ(LogLines().back(), "Error: Script not responding");
	}

	// Only the bare message removes a handler: a time-out inside a coroutine comes back
	// with the position of the code that resumed it, and that handler stays.
	TEST_F(TimeoutTest, ACoroutineThatLoopsForeverIsStopped)
	{
		ASSERT_EQ(Run("entered = 0 event.register(event.TICK, function() entered = entered + 1 "
		              "coroutine.wrap(function() while true do end end)() end)"),
		    "");
		host->HandleEvent(TickEvent{});
		auto text = LogLines().back();
		EXPECT_NE(text.find("Error: Script not responding"), std::string::npos) << text;
		host->HandleEvent(TickEvent{});
		bool bare = text == "Error: Script not responding";
		EXPECT_EQ(Entered(), bare ? 1 : 2) << text;
	}

	int RaiseMouseMove(lua_State *)
	{
		LuaScriptInterface::Ref().HandleEvent(MouseMoveEvent{ 0, 0, 1, 1 });
		return 0;
	}

	// Each inner dispatch starts its own clock; when it returns the outer start is back,
	// so the outer loop is overdue after its own time however often it calls in.
	TEST_F(TimeoutTest, ALoopThatRaisesAnEventEachRoundIsStillStopped)
	{
		lua_register(L, "raiseMouseMove", RaiseMouseMove);
		ASSERT_EQ(Run("moves = 0 entered = 0 event.register(event.MOUSEMOVE, function() moves = moves + 1 end) "
		              "event.register(event.TICK, function() entered = entered + 1 while true do raiseMouseMove() end end)"),
		    "");
		host->HandleEvent(TickEvent{});
		EXPECT_EQ(LogLines().back(), "Error: Script not responding");
		EXPECT_GT(std::stoi(Global("moves")), 0);
		host->HandleEvent(TickEvent{});
		EXPECT_EQ(Entered(), 1);
		// The inner handler was never overdue and stays.
		EXPECT_EQ(host->eventHandlers[ScriptEventKind<MouseMoveEvent>].size(), 1u);
	}

	// However many instructions a round takes and wherever the count stands when the loop
	// begins, the hook must not always land inside the nested call: a round that fits the
	// hook period would hide the loop from it.
	TEST_F(TimeoutTest, ALoopOverNestedCallsIsStoppedWhateverTheLengthOfItsRounds)
	{
		lua_register(L, "raiseMouseMove", RaiseMouseMove);
		ASSERT_EQ(Run("event.register(event.MOUSEMOVE, function() end)"), "");
		std::string padding;
		for (int extra = 0; extra < 8; extra++, padding += "local _ = 1 ")
		{
			std::string preamble;
			for (int shift = 0; shift < 8; shift++, preamble += "local _ = 2 ")
			{
				ASSERT_EQ(Run("event.register(event.TICK, function() " + preamble + "while true do " + padding + "raiseMouseMove() end end)"), "");
				host->HandleEvent(TickEvent{});
				EXPECT_EQ(LogLines().back(), "Error: Script not responding") << extra << " " << shift;
				EXPECT_TRUE(host->eventHandlers[ScriptEventKind<TickEvent>].empty()) << extra << " " << shift;
			}
		}
	}

	TEST_F(TimeoutTest, CallProtectedPutsTheCallersStartAndFlagsBack)
	{
		host->timeoutStartTick = 17;
		host->contextFlags = ScriptContext::simulationEvent;
		lua_pushcfunction(L, [](lua_State *L) {
			auto &host = LuaScriptInterface::Ref();
			lua_pushinteger(L, host.contextFlags);
			lua_pushinteger(L, host.timeoutStartTick);
			return 2;
		});
		ASSERT_EQ(host->CallProtected(0, 2, ScriptContext::interfaceEvent), 0);
		EXPECT_EQ(lua_tointeger(L, -2), ScriptContext::interfaceEvent);
		EXPECT_NE(lua_tointeger(L, -1), 17);
		lua_pop(L, 2);
		EXPECT_EQ(host->timeoutStartTick, 17u);
		EXPECT_EQ(host->contextFlags, ScriptContext::simulationEvent);
	}

	TEST_F(TimeoutTest, AnEndlessAutorunIsStoppedAndLogged)
	{
		std::string code = "while true do end";
		ASSERT_TRUE(Platform::WriteFile(std::span<const char>(code.data(), code.size()), "autorun.lua"));
		EXPECT_EQ(host->RunAutorun(), 1);
		EXPECT_EQ(lua_gettop(L), 1);
		lua_pop(L, 1);
		EXPECT_EQ(LogLines().back(), "Error: Script not responding");
	}
}

namespace
{
	struct TimeoutPreferenceCase
	{
		// The preference as it stands in the file; empty for none.
		const char *value;
		int timeoutMs;
	};

	void PrintTo(const TimeoutPreferenceCase &c, std::ostream *os)
	{
		*os << (*c.value ? c.value : "(none)");
	}

	// The host started on a preference file holding "LuaHookTimeout", on a clock that stands
	// still while it starts.
	class TimeoutPreferenceTest : public ScriptHostTest, public testing::WithParamInterface<TimeoutPreferenceCase>
	{
	protected:
		void SetUp() override
		{
			GameScreenTest::SetUp();
			std::string value = GetParam().value;
			StartHost(value.empty() ? "{}" : "{\"LuaHookTimeout\": " + value + "}");
		}
	};

	// Every read of the clock a millisecond later: the loop's call reads it once as it
	// starts and once at each hook, and ends at the first hook past the time-out.
	TEST_P(TimeoutPreferenceTest, AnEndlessLoopRunsForTheTimeOutThePreferenceGives)
	{
		scriptClockStep = 1;
		auto before = scriptNow;
		EXPECT_EQ(Run("while true do end"), "Error: Script not responding");
		EXPECT_EQ(int(scriptNow - before), GetParam().timeoutMs + 2);
	}

	INSTANTIATE_TEST_SUITE_P(Values, TimeoutPreferenceTest,
		testing::Values(TimeoutPreferenceCase{ "", 3000 }, TimeoutPreferenceCase{ "300", 300 }, TimeoutPreferenceCase{ "0", 0 },
			TimeoutPreferenceCase{ "-1", 3000 }, TimeoutPreferenceCase{ "-2147483648", 3000 },
			TimeoutPreferenceCase{ "\"fast\"", 3000 }, TimeoutPreferenceCase{ "4294967296", 3000 }));
}
