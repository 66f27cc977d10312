/*
 * Registers Lua handlers and passes events straight to the host's HandleEvent, then judges the
 * dispatch by its return value, by globals the handlers set and by the log. The tests cover how
 * results combine, what arguments and context flags a handler sees, and what happens when handlers
 * fail or change the list while it is being walked. The last test goes through a real click
 * instead, to show that a false result stops the drawing.
 */
#include "ScriptHostTestSupport.h"

using namespace script_test;

namespace
{
	using EventDispatchTest = ScriptHostTest;

	// The answer starts as true, and each handler that returns something replaces it. Returning
	// nothing or failing leaves the earlier answer in place: false followed by an error stays
	// false. The number 0 gives true, as in Lua conditions.
	TEST_F(EventDispatchTest, TheLastNonNilResultDecides)
	{
		struct Case
		{
			const char *handlers;
			bool expected;
		};
		// Each case registers its handlers afresh for MOUSEWHEEL.
		const Case cases[] = {
			{ "", true },
			{ "function() return false end, function() end", false },
			{ "function() return false end, function() return true end", true },
			{ "function() return true end, function() return false end", false },
			{ "function() return false end, function() error('in between') end", false },
			{ "function() return true end, function() error('in between') end", true },
			{ "function() return 0 end", true },
		};
		for (auto &c : cases)
		{
			// The global registered remembers the previous case's functions so that they can be
			// removed first; it is nil in the first case, hence the empty table.
			ASSERT_EQ(Run(std::string("for _, f in ipairs(registered or {}) do event.unregister(event.MOUSEWHEEL, f) end "
			                          "registered = { ") +
			              c.handlers + " } for _, f in ipairs(registered) do event.register(event.MOUSEWHEEL, f) end"),
			    "");
			EXPECT_EQ(host->HandleEvent(MouseWheelEvent{ 1, 2, 1 }), c.expected) << c.handlers;
		}
	}

	TEST_F(EventDispatchTest, HandlersGetTheEventsFieldsUnderTheirKindsFlags)
	{
		// record joins the arguments with commas and appends their count, so a key press becomes
		// "97,4,true,false,true,false;6". The count would also reveal a trailing nil. The tick
		// handler records its argument count instead, giving "0;1".
		ASSERT_EQ(Run(R"(
			seen = {}
			local function record(...)
				local texts = {}
				for i = 1, select('#', ...) do texts[i] = tostring((select(i, ...))) end
				seen[#seen + 1] = table.concat(texts, ",") .. ";" .. select('#', ...)
			end
			event.register(event.TEXTINPUT, record)
			event.register(event.KEYPRESS, function(...) record(...) end)
			event.register(event.MOUSEUP, record)
			event.register(event.MOUSEMOVE, record)
			event.register(event.TICK, function(...) record(select('#', ...)) end)
		)"),
		    "");
		// Lets a handler read the context flags in force while it runs; after HandleEvent returns
		// they are already reset. The lambda captures nothing, as a lua_CFunction has to be a
		// plain function pointer.
		lua_pushcfunction(L, [](lua_State *L) {
			lua_pushinteger(L, LuaScriptInterface::Ref().contextFlags);
			return 1;
		});
		lua_setglobal(L, "flags");
		ASSERT_EQ(Run("event.register(event.BEFORESIMDRAW, function() drawFlags = flags() end) "
		              "event.register(event.AFTERSIM, function() simFlags = flags() end) "
		              "event.register(event.TICK, function() tickFlags = flags() end)"),
		    "");
		// The order of these calls fixes the order of the parts in the expected text.
		host->HandleEvent(TextInputEvent{ String(U"h\u00e9") });
		host->HandleEvent(KeyPressEvent{ { 97, 4, true, false, true, false } });
		host->HandleEvent(MouseUpEvent{ 3, 4, 1, 2 });
		host->HandleEvent(MouseMoveEvent{ 5, 6, -1, 1 });
		host->HandleEvent(TickEvent{});
		host->HandleEvent(BeforeSimDrawEvent{});
		host->HandleEvent(AfterSimEvent{});
		ASSERT_EQ(Run("result = table.concat(seen, '|')"), "");
		EXPECT_EQ(Global("result"), "h\xc3\xa9;1|97,4,true,false,true,false;6|3,4,1,2;4|5,6,-1,1;4|0;1");
		// 24 is 16 + 8 and 42 is 32 + 8 + 2, so tick and draw handlers share one flag, and neither
		// has the 1 an AFTERSIM handler sees.
		EXPECT_EQ(Global("tickFlags"), "24");
		EXPECT_EQ(Global("drawFlags"), "42");
		EXPECT_EQ(Global("simFlags"), "1");
		EXPECT_EQ(host->contextFlags, 0);
	}

	// In the second dispatch skipper unregisters second again although it is gone, which must do
	// no harm. The added flag keeps adder from registering another N each time.
	TEST_F(EventDispatchTest, HandlersMayChangeTheListsDuringADispatch)
	{
		ASSERT_EQ(Run(R"(
			calls = ""
			local function second() calls = calls .. "2" end
			local function self() calls = calls .. "S" event.unregister(event.TICK, self) end
			local function skipper() calls = calls .. "K" event.unregister(event.TICK, second) end
			local function adder() calls = calls .. "A"
				if not added then added = true event.register(event.TICK, function() calls = calls .. "N" end) end
			end
			event.register(event.TICK, self)
			event.register(event.TICK, skipper)
			event.register(event.TICK, second)
			event.register(event.TICK, adder)
			event.register(event.TICK, function() calls = calls .. "T" end)
		)"),
		    "");
		host->HandleEvent(TickEvent{});
		host->HandleEvent(TickEvent{});
		ASSERT_EQ(Run("c = calls"), "");
		// First dispatch: self removes itself, skipper removes second before it runs, adder
		// appends N, which runs in the same dispatch after T. Second: K, A, T, N.
		EXPECT_EQ(Global("c"), "SKATNKATN");
	}

	TEST_F(EventDispatchTest, TheSameFunctionTwiceRunsTwiceAndOneUnregisterRemovesOne)
	{
		ASSERT_EQ(Run("n = 0 function f() n = n + 1 end event.register(event.TICK, f) event.register(event.TICK, f)"), "");
		host->HandleEvent(TickEvent{});
		EXPECT_EQ(Global("n"), "2");
		ASSERT_EQ(Run("event.unregister(event.TICK, f)"), "");
		host->HandleEvent(TickEvent{});
		EXPECT_EQ(Global("n"), "3");
	}

	// Kinds end at 14, so 15 and -1 are both refused, and register hands back the function it was
	// given.
	TEST_F(EventDispatchTest, RegisterChecksTheKindAndTheContext)
	{
		EXPECT_EQ(Run("event.register(15, print)"), "test:1: Invalid event type: 15");
		EXPECT_EQ(Run("event.register(-1, print)"), "test:1: Invalid event type: -1");
		EXPECT_EQ(Run("event.unregister(15, print)"), "test:1: Invalid event type: 15");
		EXPECT_EQ(Run("assert(evt.register(14, print) == print)"), "");
		EXPECT_EQ(Run("event.register(1, 2)"), "test:1: bad argument #2 to 'register' (function expected, got number)");
		ASSERT_EQ(Run("event.register(event.BEFORESIM, function() event.register(event.TICK, print) end)"), "");
		// The nested register fails inside a handler, so its error goes to the log and not to the
		// caller of HandleEvent.
		host->HandleEvent(BeforeSimEvent{});
		EXPECT_EQ(LogLines().back(), "test:1: this functionality is restricted to interface events");
	}

	// The counter rises before the error, so 2 shows that the handler was called again after
	// failing once.
	TEST_F(EventDispatchTest, AFailingHandlerIsLoggedAndStays)
	{
		ASSERT_EQ(Run("n = 0 event.register(event.TICK, function() n = n + 1 error('tick failed') end)"), "");
		host->HandleEvent(TickEvent{});
		host->HandleEvent(TickEvent{});
		EXPECT_EQ(Global("n"), "2");
		auto lines = LogLines();
		ASSERT_GE(lines.size(), 2u);
		EXPECT_EQ(lines.back(), "test:1: tick failed");
		// A value left on the Lua stack by each failure would pile up with every event.
		EXPECT_EQ(lua_gettop(L), 0);
	}

	TEST_F(EventDispatchTest, AMouseDownThatReturnsFalseDrawsNothing)
	{
		auto &sim = Model().GetSimulation();
		// The plain click is the control: without it, an empty cell after the second click could
		// mean that clicking here never draws.
		Click(Vec2<int>(100, 100));
		ASSERT_NE(sim.pmap[100][100], 0) << "a plain click draws";
		Model().ClearSimulation();
		ASSERT_EQ(Run("event.register(event.MOUSEDOWN, function() return false end)"), "");
		Click(Vec2<int>(100, 100));
		EXPECT_EQ(sim.pmap[100][100], 0);
	}
}
