/*
 * Exercises the boundary between C++ functions and Lua scripts: number conversion, argument
 * readers, errors crossing over, boxed objects and the checks that tie a function to its event
 * context. Most tests register small C functions as globals, run a chunk through Run, which gives
 * the error text or an empty string, and read results back from globals as text. The event test
 * instead raises events on the host and reads the log, since a failing handler reports there. The
 * integer rule and the scope guard are tested without a script state.
 */
#include "ScriptHostTestSupport.h"
#include "lua/console/ScopeGuard.h"
#include "lua/ScriptObjectBox.h"
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace script_test;

namespace
{
	// Fractions go toward zero, so -1.9 gives -1. From 2147483648 up to 4294967296 the expected
	// value is the input less 4294967296, so 4294967295 gives -1. Values below the int range, NaN,
	// infinity and 1e12 all give the smallest int.
	TEST(ScriptIntegerRuleTest, WrapsUnsignedTruncatesAndClampsTheRest)
	{
		struct Case
		{
			double value;
			int expected;
		};
		// The smallest int is spelled -2147483647 - 1 because the literal 2147483648 does not fit
		// in an int.
		const Case cases[] = {
			{ 0.0, 0 },
			{ 1.9, 1 },
			{ -1.9, -1 },
			{ 2147483647.0, 2147483647 },
			{ 2147483648.0, -2147483647 - 1 },
			{ 4294967295.0, -1 },
			{ 4294967296.0, 0 },
			{ -2147483648.0, -2147483647 - 1 },
			{ -2147483649.0, -2147483647 - 1 },
			{ 1e12, -2147483647 - 1 },
			{ -1e12, -2147483647 - 1 },
			{ std::numeric_limits<double>::quiet_NaN(), -2147483647 - 1 },
			{ std::numeric_limits<double>::infinity(), -2147483647 - 1 },
		};
		for (auto &c : cases)
		{
			EXPECT_EQ(NumberToInt(c.value), c.expected) << c.value;
		}
	}

	using BindingsTest = ScriptHostTest;

	// Stays true once set, so it has to be cleared before each call whose unwinding is to be
	// observed.
	bool unwoundGuardRan = false;

	// Its destructor runs only if the error leaves the C++ function by unwinding the stack; a
	// plain longjmp out of the function would skip it and leave the flag false.
	struct UnwindWitness
	{
		~UnwindWitness()
		{
			unwoundGuardRan = true;
		}
	};

	int ThrowsStdException(lua_State *)
	{
		UnwindWitness witness;
		throw std::runtime_error("boom");
	}

	int RaisesScriptError(lua_State *L)
	{
		UnwindWitness witness;
		// luaL_error puts the calling script's position in front, hence "test:1: " in the expected
		// text, while the text of a thrown exception arrives without one.
		return luaL_error(L, "a %s text of %d parts", "whole", 7);
	}

	// Puts the three readers side by side: the first argument is required, the second falls back
	// to 42 when nil, and the third turns a non-number into 0 instead of raising an error.
	int ReadsStrictly(lua_State *L)
	{
		lua_pushinteger(L, CheckInt(L, 1));
		lua_pushinteger(L, OptInt(L, 2, 42));
		lua_pushinteger(L, LooseInt(L, 3));
		return 3;
	}

	TEST_F(BindingsTest, ThrownExceptionsBecomeScriptErrorsAndScriptErrorsArriveWhole)
	{
		lua_register(L, "throwsStd", ThrowsStdException);
		lua_register(L, "raises", RaisesScriptError);
		unwoundGuardRan = false;
		EXPECT_EQ(Run("throwsStd()"), "boom");
		EXPECT_TRUE(unwoundGuardRan);
		unwoundGuardRan = false;
		EXPECT_EQ(Run("raises()"), "test:1: a whole text of 7 parts");
		EXPECT_TRUE(unwoundGuardRan);
		// Caught inside the script like any script error.
		EXPECT_EQ(Run("ok, err = pcall(throwsStd)"), "");
		EXPECT_EQ(Global("ok"), "false");
		EXPECT_EQ(Global("err"), "boom");
	}

	TEST_F(BindingsTest, IntegerReadersFollowTheRuleAndRejectNonNumbers)
	{
		lua_register(L, "reads", ReadsStrictly);
		EXPECT_EQ(Run("a, b, c = reads(4294967295, nil, 'x')"), "");
		EXPECT_EQ(Global("a"), "-1");
		EXPECT_EQ(Global("b"), "42");
		EXPECT_EQ(Global("c"), "0");
		// A numeric string counts as a number. NaN is a number too, so the second argument takes
		// the integer rule's result and not the default 42.
		EXPECT_EQ(Run("a, b, c = reads('12', 0/0, 7.9)"), "");
		EXPECT_EQ(Global("a"), "12");
		EXPECT_EQ(Global("b"), "-2147483648");
		EXPECT_EQ(Global("c"), "7");
		EXPECT_EQ(Run("reads({})"), "test:1: bad argument #1 to 'reads' (number expected, got table)");
		// The default stands in for nil, not for a value of the wrong type, so a boolean is still
		// an error.
		EXPECT_EQ(Run("reads(1, true)"), "test:1: bad argument #2 to 'reads' (number expected, got boolean)");
	}

	TEST_F(BindingsTest, ValueTextNamesEveryKindWithoutMetamethods)
	{
		struct Case
		{
			const char *push;
			std::string expected;
		};
		const Case cases[] = {
			{ "return nil", "nil" },
			{ "return true", "true" },
			{ "return false", "false" },
			{ "return 12.5", "12.5" },
			{ "return 'text'", "text" },
		};
		for (auto &c : cases)
		{
			ASSERT_EQ(luaL_dostring(L, c.push), 0);
			EXPECT_EQ(StringToUtf8(ErrorText(L)), c.expected) << c.push;
			lua_pop(L, 1);
		}
		ASSERT_EQ(luaL_dostring(L, "return setmetatable({}, { __tostring = function() return 'meta' end })"), 0);
		auto text = StringToUtf8(ErrorText(L));
		// The address differs from run to run, so only the start of the text is compared; "meta"
		// here would mean that __tostring had been called.
		EXPECT_EQ(text.rfind("table: 0x", 0), 0u) << text;
		lua_pop(L, 1);
	}

	TEST_F(BindingsTest, OptionalTextArgumentTakesOnlyStrings)
	{
		// The two pushed values stand in for arguments 1 and 2, and index 3 lies beyond the top of
		// the stack. OptStringArg treats the number like a missing argument, where OptString
		// converts it to "5".
		lua_pushinteger(L, 5);
		lua_pushstring(L, "given");
		EXPECT_EQ(OptStringArg(L, 1, "default"), String("default"));
		EXPECT_EQ(OptStringArg(L, 2, "default"), String("given"));
		EXPECT_EQ(OptStringArg(L, 3, "default"), String("default"));
		EXPECT_EQ(OptString(L, 1, "default"), String("5"));
		lua_pop(L, 2);
	}

	struct Boxed
	{
		int value = 7;
		ScriptObjectLifeline<Boxed> lifeline{ this };
	};

	int BoxedValue(lua_State *L)
	{
		lua_pushinteger(L, CheckScriptObject<Boxed>(L, 1, "boxed").value);
		return 1;
	}

	int BoxedGc(lua_State *L)
	{
		// Runs when Lua collects the script's value, which can be after the Boxed object itself is
		// gone.
		DestroyScriptObjectBox<Boxed>(L, 1);
		return 0;
	}

	TEST_F(BindingsTest, BoxedObjectsFailCleanlyAfterTheirObjectDied)
	{
		// luaL_newmetatable leaves the table on the stack, so __gc is set at index -2 below the
		// pushed function and the table is popped afterwards.
		luaL_newmetatable(L, "boxed");
		lua_pushcfunction(L, BoxedGc);
		lua_setfield(L, -2, "__gc");
		lua_pop(L, 1);
		lua_register(L, "value", BoxedValue);
		auto object = std::make_unique<Boxed>();
		object->lifeline.Push(L, "boxed");
		lua_setglobal(L, "object");
		EXPECT_EQ(Run("v = value(object)"), "");
		EXPECT_EQ(Global("v"), "7");
		// The C++ object dies while the script's global still refers to its box. Using the box
		// must then raise an error, and collecting it must still work.
		object.reset();
		EXPECT_EQ(Run("v = value(object)"), "test:1: boxed is no longer valid");
		EXPECT_EQ(Run("object = nil collectgarbage()"), "");
	}

	TEST(ScopeGuardTest, RestoresOnUnwinding)
	{
		int flags = 3;
		try
		{
			// The guard sets flags to 8 at once and puts back 3 when the exception leaves the
			// block.
			RestoreOnExit<int> guard(flags, 8);
			EXPECT_EQ(flags, 8);
			throw std::runtime_error("unwind");
		}
		catch (const std::runtime_error &)
		{
		}
		EXPECT_EQ(flags, 3);
	}
}

namespace
{
	using ContextCheckTest = ScriptHostTest;

	// A binding that makes only the check.
	template<void (*check)(lua_State *)>
	int Checks(lua_State *L)
	{
		check(L);
		return 0;
	}

	int TouchesParticle(lua_State *L)
	{
		LuaScriptInterface::Ref().CheckParticleAccess(L, CheckInt(L, 1));
		return 0;
	}

	TEST_F(ContextCheckTest, EachCheckRefusesInTheContextsThatForbidIt)
	{
		// The check is a template argument, so each instance is a plain function that lua_register
		// accepts, with no upvalue to carry the check.
		lua_register(L, "needsInterface", Checks<CheckInterfaceEvent>);
		lua_register(L, "needsGraphics", Checks<CheckGraphicsEvent>);
		lua_register(L, "needsMutableSimulation", Checks<CheckMutableSimulation>);
		lua_register(L, "needsMutableTools", Checks<CheckMutableTools>);
		const std::string interfaceError = "test:1: this functionality is restricted to interface events";
		const std::string graphicsError = "test:1: this functionality is restricted to graphics events";
		const std::string simulationError = "test:1: this functionality is restricted to mutable simulation events";
		const std::string toolsError = "test:1: this functionality is restricted to mutable tool events";
		struct Case
		{
			ScriptEvent event;
			const char *call;
			std::string expected;
		};
		// An empty expected text means that the check lets the call through and nothing new is
		// logged.
		const Case cases[] = {
			{ TickEvent{}, "needsGraphics()", "" },
			{ TickEvent{}, "needsInterface()", "" },
			{ BeforeSimEvent{}, "needsGraphics()", graphicsError },
			{ BeforeSimEvent{}, "needsInterface()", interfaceError },
			{ BeforeSimEvent{}, "needsMutableSimulation()", "" },
			{ AfterSimDrawEvent{}, "needsMutableSimulation()", simulationError },
			{ AfterSimDrawEvent{}, "needsGraphics()", "" },
			{ MouseDownEvent{ 1, 1, 1 }, "needsGraphics()", graphicsError },
			{ MouseDownEvent{ 1, 1, 1 }, "needsMutableTools()", "" },
		};
		for (auto &c : cases)
		{
			// The position of the event's type in the variant is also the number that
			// event.register takes.
			auto kind = c.event.index();
			// Event types recur in the table, BeforeSimEvent three times, so a handler left from
			// an earlier case would run again and could log its own error.
			host->eventHandlers[kind].clear();
			ASSERT_EQ(Run("event.register(" + std::to_string(kind) + ", function() " + c.call + " end)"), "");
			// The count taken before the event tells a new error from a line that an earlier case
			// left in the log.
			auto logged = LogLines().size();
			host->HandleEvent(c.event);
			auto lines = LogLines();
			std::string got = lines.size() > logged ? lines.back() : "";
			EXPECT_EQ(got, c.expected) << kind << " " << c.call;
		}
		EXPECT_EQ(Run("needsMutableTools()", ScriptContext::interfaceEvent | ScriptContext::immutableTools), toolsError);
	}

	TEST_F(ContextCheckTest, ParticleManagementIsLimitedToTheCurrentParticle)
	{
		lua_register(L, "needsParticleManagement", Checks<CheckParticleManagement>);
		lua_register(L, "touches", TouchesParticle);
		const int create = ScriptContext::simulationEvent | ScriptContext::particleRestricted;
		host->currentParticle = 7;
		EXPECT_EQ(Run("touches(7)", create), "");
		EXPECT_EQ(Run("touches(8)", create), "test:1: particle management is restricted to ID 7");
		EXPECT_EQ(Run("needsParticleManagement()", create), "test:1: particle management is restricted to ID 7");
		// Without particleRestricted the current particle does not matter, so ID 8 passes although
		// 7 is current.
		EXPECT_EQ(Run("touches(8) needsParticleManagement()", ScriptContext::simulationEvent), "");
		// ID 7 is the permitted particle, yet the immutable simulation still refuses the call.
		EXPECT_EQ(Run("touches(7)", create | ScriptContext::immutableSimulation), "test:1: this functionality is restricted to mutable simulation events");
		// With -1 as the current particle, the same restricted context lets particle management
		// through.
		host->currentParticle = -1;
		EXPECT_EQ(Run("needsParticleManagement()", create), "");
	}
}
