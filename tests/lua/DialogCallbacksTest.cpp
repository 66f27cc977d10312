/*
 * Checks how a script function given to a dialogue is held, called and released. A global's value
 * goes into a shared registry reference, the dialogue's callbacks keep a share of it, and a key
 * press ends the dialogue and calls the function with the outcome. The stack must be empty again
 * after the calls, and the function must become collectable once the last share is gone.
 */
#include "ScriptHostTestSupport.h"
#include "lua/LuaDialogCallbacks.h"

using namespace script_test;

namespace
{
	class DialogCallbacksTest : public ScriptHostTest
	{
	protected:
		// A share of a reference to the global's value.
		SharedCallbackRef Hold(const char *global)
		{
			auto ref = MakeSharedCallbackRef();
			lua_getglobal(L, global);
			// Take leaves the value on the stack, so it is popped here.
			ref->Take(L, -1);
			lua_pop(L, 1);
			return ref;
		}

		// Answers the active dialogue with the key; a frame follows, as in the program.
		void Key(int key)
		{
			// Each test creates its dialogue just before this call and relies on it being the
			// active window by then.
			engine.activeWindow->DoKeyPress(key, 0, false, false, false, false);
			Frame();
		}

		// Lets the engine delete closed dialogues.
		void Frame()
		{
			engine.Tick();
		}
	};

	TEST_F(DialogCallbacksTest, RegistryReferencesOfNilAndOfTheTop)
	{
		// Taking nil leaves the reference empty, and pushing an empty reference still pushes one
		// value, nil, so the caller's pop stays balanced.
		LuaRegistryRef ref;
		lua_pushnil(L);
		ref.Take(L, -1);
		lua_pop(L, 1);
		EXPECT_FALSE(ref);
		ref.Push(L);
		EXPECT_TRUE(lua_isnil(L, -1));
		lua_pop(L, 1);

		lua_pushinteger(L, 1);
		lua_pushstring(L, "top");
		ref.Take(L, -1);
		EXPECT_EQ(lua_gettop(L), 2);
		EXPECT_STREQ(lua_tostring(L, -1), "top");
		ref.Push(L);
		EXPECT_STREQ(lua_tostring(L, -1), "top");
		// Removes the integer, the original string and the copy that Push added.
		lua_pop(L, 3);

		LuaRegistryRef moved(std::move(ref));
		// The moved-from reference must be empty, so that a single object is left to release the
		// registry entry.
		EXPECT_FALSE(ref);
		EXPECT_TRUE(moved);
	}

	TEST_F(DialogCallbacksTest, ConfirmAndInputPassWhatTheDialogueEndedWith)
	{
		// Recording the argument count separates an explicit nil, "1:nil" for a cancelled text
		// prompt, from a call without arguments, "0:nil" for the two message dialogues.
		ASSERT_EQ(Run("got = {} function f(...) got[#got + 1] = select('#', ...) .. ':' .. tostring((...)) end"), "");
		new ConfirmPrompt("T", "M", ConfirmCallbacks(Hold("f")));
		Key(ui::KeyEscape);
		new ConfirmPrompt("T", "M", ConfirmCallbacks(Hold("f")));
		Key(ui::KeyReturn);
		new TextPrompt("T", "M", "typed", "", false, InputCallbacks(Hold("f")));
		Key(ui::KeyEscape);
		new TextPrompt("T", "M", "typed", "", false, InputCallbacks(Hold("f")));
		Key(ui::KeyReturn);
		new InformationMessage("T", "M", false, MessageBoxCallbacks(Hold("f")));
		Key(ui::KeyReturn);
		new ErrorMessage("T", "M", ThrowErrorCallbacks(Hold("f")));
		Key(ui::KeyReturn);
		Frame();
		ASSERT_EQ(Run("result = table.concat(got, '|')"), "");
		EXPECT_EQ(Global("result"), "1:false|1:true|1:nil|1:typed|0:nil|0:nil");
		EXPECT_EQ(lua_gettop(L), 0);
	}

	TEST_F(DialogCallbacksTest, AHeldNonFunctionCallsNothingAndAFailureIsLogged)
	{
		ASSERT_EQ(Run("text = 'the message' function fails() error('callback failed') end"), "");
		auto logged = LogLines().size();
		new ConfirmPrompt("T", "M", ConfirmCallbacks(Hold("text")));
		Key(ui::KeyReturn);
		// This reference never took a value; like the held string before it, it must neither be
		// called nor add a log line.
		new ConfirmPrompt("T", "M", ConfirmCallbacks(MakeSharedCallbackRef()));
		Key(ui::KeyReturn);
		EXPECT_EQ(LogLines().size(), logged);
		new ConfirmPrompt("T", "M", ConfirmCallbacks(Hold("fails")));
		Key(ui::KeyReturn);
		ASSERT_EQ(LogLines().size(), logged + 1);
		EXPECT_EQ(LogLines().back(), "test:1: callback failed");
		EXPECT_EQ(lua_gettop(L), 0);
	}

	TEST_F(DialogCallbacksTest, TheLastShareReleasesTheReference)
	{
		// The table's weak keys do not keep the function alive, so whether it is still listed
		// after a collection shows whether anything else holds it.
		ASSERT_EQ(Run("watch = setmetatable({}, { __mode = 'k' }) do local f = function() end watch[f] = true held = f end"), "");
		auto ref = Hold("held");
		// Observes the reference without being a share itself.
		std::weak_ptr<LuaRegistryRef> share = ref;
		ASSERT_EQ(Run("held = nil"), "");
		new ConfirmPrompt("T", "M", ConfirmCallbacks(ref));
		// From here the prompt's callbacks hold the only share, and with "held" cleared that share
		// alone keeps the function alive, so n is 1.
		ref.reset();
		ASSERT_FALSE(share.expired());
		ASSERT_EQ(Run("collectgarbage() n = 0 for _ in pairs(watch) do n = n + 1 end"), "");
		EXPECT_EQ(Global("n"), "1");
		Key(ui::KeyEscape);
		Frame();
		EXPECT_TRUE(share.expired());
		ASSERT_EQ(Run("collectgarbage() n = 0 for _ in pairs(watch) do n = n + 1 end"), "");
		EXPECT_EQ(Global("n"), "0");
	}
}
