/*
 * Drives script windows through the engine and compares what their Lua hooks receive, how they are
 * placed and drawn, and how they leave the window stack. Most hook tests share one recorder:
 * rec(name) builds a callback that appends a line to the global table got, and Calls() reads that
 * table and empties it. The recorder chunk must therefore run before Calls(), and each comparison
 * covers just what happened since the previous one.
 */
#include "ScriptInterfaceTestSupport.h"
#include "../graphics/GoldenPictureSupport.h"
#include "graphics/Graphics.h"
#include "lua/LuaComponentClass.h"
#include "lua/LuaWindow.h"
#include "lua/ScriptWindow.h"
#include <algorithm>

using namespace script_test;

namespace
{
	class ScriptWindowTest : public ScriptInterfaceTest
	{
	protected:
		void SetUp() override
		{
			// The base goes first because it starts the script host and sets L, which the lines
			// below use.
			ScriptInterfaceTest::SetUp();
			// flags(): the context flags of the script call in progress.
			lua_pushcfunction(L, [](lua_State *L) {
				// The flags are read when the script calls flags(), so a hook sees the context it
				// runs in rather than the one it was created in.
				lua_pushinteger(L, LuaScriptInterface::Ref().contextFlags);
				return 1;
			});
			lua_setglobal(L, "flags");
		}

		ScriptWindow *WindowOf(const char *global)
		{
			lua_getglobal(L, global);
			auto *wrapper = LuaComponentClass<LuaWindow>::Check(L, -1);
			lua_pop(L, 1);
			return wrapper->GetWindow();
		}

		// The calls the rec functions noted, in order, and forgets them.
		std::vector<std::string> Calls()
		{
			std::vector<std::string> calls;
			lua_getglobal(L, "got");
			// lua_objlen stays right through the loop because the loop leaves the table itself
			// unchanged and on top of the stack. The text is copied into the vector before the
			// pop, as Lua guarantees its pointer only while the value is on the stack.
			for (int i = 1; i <= int(lua_objlen(L, -1)); i++)
			{
				lua_rawgeti(L, -1, i);
				calls.push_back(lua_tostring(L, -1));
				lua_pop(L, 1);
			}
			lua_pop(L, 1);
			Ok("got = {}");
			return calls;
		}
	};

	// rec(name) makes a callback that notes its name, its arguments and the context flags.
	const char *recorder =
		"got = {} "
		"function rec(name) return function(...) "
		"  local args = {} for i = 1, select('#', ...) do args[i] = tostring(select(i, ...)) end "
		"  got[#got + 1] = name .. '(' .. table.concat(args, ',') .. ') ' .. flags() end end ";

	TEST_F(ScriptWindowTest, ConstructorLimitsAndCentring)
	{
		// The constructor mends bad values: position (0, -5) becomes (1, 1) and width 3 becomes
		// 10. Without arguments it returns nothing, so b is nil. The position -1 is kept as a
		// request to centre, which is carried out when the window is shown.
		Ok("a = ui.window(0, -5, 3, 50) ax, ay = a:position() aw, ah = a:size() b = ui.window() c = ui.window(-1, -1, 101, 51)");
		ExpectGlobals({ { "ax", "1" }, { "ay", "1" }, { "aw", "10" }, { "ah", "50" }, { "b", "nil" } });
		auto *centred = WindowOf("c");
		EXPECT_EQ(centred->position, Vec2<int>(-1, -1));
		Ok("ui.showWindow(c)");
		EXPECT_EQ(centred->position, Vec2<int>((Graphics::Width - 101) / 2, (Graphics::Height - 51) / 2));
	}

	TEST_F(ScriptWindowTest, PositionAndSizeRefuseValuesTheConstructorWouldMend)
	{
		Ok("w = ui.window(5, 5, 20, 20)");
		// The setters raise an error for what the constructor accepts, including -1 for centring.
		// The width of 9 is one below the smallest allowed.
		EXPECT_EQ(Error("w:position(0, 5)"), "Invalid position: '0,5'");
		EXPECT_EQ(Error("w:position(-1, -1)"), "Invalid position: '-1,-1'");
		EXPECT_EQ(Error("w:size(9, 100)"), "Invalid size: '9,100'");
		Ok("w:position(7, 8) w:size(30, 40) x, y = w:position() width, height = w:size()");
		EXPECT_EQ(WindowOf("w")->position, Vec2<int>(7, 8));
		EXPECT_EQ(WindowOf("w")->size, Vec2<int>(30, 40));
		EXPECT_EQ(Global("width"), "30");
	}

	TEST_F(ScriptWindowTest, EscapeOnlyAsksTheScript)
	{
		Ok(std::string(recorder) + "w = ui.window(100, 100, 100, 60) w:onTryExit(rec('onTryExit')) ui.showWindow(w)");
		engine.Tick();
		Key(ui::KeyEscape);
		// The exact list shows that Escape caused no other hooked call, and the window stays
		// active because closing is left to the script.
		EXPECT_EQ(Calls(), (std::vector<std::string>{ "onTryExit() 8" }));
		EXPECT_EQ(engine.activeWindow, WindowOf("w"));
	}

	TEST_F(ScriptWindowTest, HooksPassTheirArgumentsUnderTheirContexts)
	{
		Ok(std::string(recorder) +
		   "w = ui.window(100, 100, 100, 60) "
		   "for _, name in ipairs({ 'onInitialized', 'onExit', 'onTick', 'onDraw', 'onFocus', 'onBlur', 'onTryExit', 'onTryOkay', "
		   "  'onMouseMove', 'onMouseDown', 'onMouseUp', 'onMouseWheel', 'onKeyPress', 'onKeyRelease' }) do w[name](w, rec(name)) end");
		// Starting the mouse at (0, 0) gives the later move a known distance: going to (120, 110)
		// reports 120 and 110 as its last two arguments.
		engine.UpdateMousePosition(0, 0);
		Ok("ui.showWindow(w)");
		Frame();
		engine.UpdateMousePosition(120, 110);
		engine.MouseDown(120, 110, 1);
		engine.MouseUp(120, 110, 3);
		engine.MouseWheel(120, 110, -1);
		engine.KeyPress(ui::KeyReturn, 40, true, true, false, true);
		engine.KeyRelease('a', 4, false, false, true, false);
		// Tick and draw carry 24, which is the 8 of the input hooks plus one more flag. Return
		// runs onKeyPress and then onTryOkay.
		EXPECT_EQ(Calls(), (std::vector<std::string>{
			"onTick(1) 24", "onDraw() 24",
			"onMouseMove(120,110,120,110) 8", "onMouseDown(120,110,1) 8", "onMouseUp(120,110,3) 8", "onMouseWheel(120,110,-1) 8",
			// No repeat flag.
			"onKeyPress(13,40,true,false,true) 8", "onTryOkay() 8", "onKeyRelease(97,4,false,true,false) 8" }));

		// Covering the window takes its focus. Closing the cover gives the focus back together
		// with a mouse move of distance 0, so the window learns where the mouse is.
		Ok("cover = ui.window(1) ui.showWindow(cover)");
		Ok("ui.closeWindow(cover)");
		// DoExit runs the onExit hook but does not take the window off the stack, so the presses
		// below still reach it.
		WindowOf("w")->DoExit();
		EXPECT_EQ(Calls(), (std::vector<std::string>{ "onBlur() 8", "onFocus() 8", "onMouseMove(120,110,0,0) 8", "onExit() 8" }));

		// A press outside asks to exit after the press itself.
		engine.Tick();
		// Throws away what the tick noted, so that the next comparison holds just the press.
		Calls();
		engine.MouseDown(10, 10, 1);
		EXPECT_EQ(Calls(), (std::vector<std::string>{ "onMouseDown(10,10,1) 8", "onTryExit() 8" }));

		// Passing nil removes one hook. The press is inside the window this time, so onTryExit
		// stays silent as well.
		Ok("w:onMouseDown(nil)");
		engine.MouseDown(120, 110, 1);
		EXPECT_TRUE(Calls().empty());
	}

	TEST_F(ScriptWindowTest, DrawsItsFrameUnderItsComponents)
	{
		auto &g = *engine.graphics;
		// A background colour that the window does not use shows where its drawing ends.
		std::fill(g.Data(), g.Data() + Graphics::Width * Graphics::Height, 0xFF405060);
		Ok("w = ui.window(20, 20, 80, 40) w:addComponent(ui.label(5, 5, 70, 14, 'Hello')) ui.showWindow(w)");
		engine.Draw();
		// The cut-out leaves 4 pixels of background on each side of the 80 by 40 window at (20,
		// 20).
		auto picture = OpaqueCutOut(g.Data(), Graphics::Width, Rect(16, 16, 88, 48));
		CheckGoldenPicture(picture, VORLIX_TEST_DATA_DIR "/lua/script_window.png", "script window");
		// The alpha byte is masked off so that only the colour is compared. The window covers x
		// from 20 to 99, its white edge is on the outermost of these pixels, and a black line lies
		// one pixel further out.
		auto at = [&g](int x, int y) { return g.Data()[y * Graphics::Width + x] & 0xFFFFFF; };
		EXPECT_EQ(at(19, 19), 0x000000u);
		EXPECT_EQ(at(20, 20), 0xFFFFFFu);
		EXPECT_EQ(at(99, 59), 0xFFFFFFu);
		EXPECT_EQ(at(100, 60), 0x000000u);
		EXPECT_EQ(at(101, 61), 0x405060u);
	}

	TEST_F(ScriptWindowTest, ACollectedWindowLeavesTheStackWithTheWindowsAboveIt)
	{
		Ok("below = ui.window(1) above = ui.window(30) ui.showWindow(below) ui.showWindow(above)");
		Ok("below = nil collectgarbage()");
		// Both windows are gone from the stack, although the script still holds the upper one.
		EXPECT_EQ(engine.activeWindow, &View());
		// The window above stays usable and can be shown again.
		Ok("ui.showWindow(above)");
		EXPECT_EQ(engine.activeWindow, WindowOf("above"));
	}

	TEST_F(ScriptWindowTest, AFailingTickLogsOneLinePerFrame)
	{
		Ok("w = ui.window(1) w:onTick(function() error('tick failed', 0) end) ui.showWindow(w)");
		int top = lua_gettop(L);
		for (int i = 0; i < 3; i++)
		{
			Frame();
		}
		// Three frames give three lines, so a failing hook is neither dropped after its first
		// error nor logged twice in a frame.
		EXPECT_EQ(LogLines(), (std::vector<std::string>(3, "tick failed")));
		EXPECT_EQ(lua_gettop(L), top);
	}
}
