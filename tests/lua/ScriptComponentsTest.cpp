/*
 * Checks the script interface's components from both sides: Lua chunks create and change them,
 * while C++ reads the wrapped interface objects or sends clicks through the engine. Results come
 * back through Lua globals, which live as long as the test's Lua state, so a later chunk can use
 * what an earlier one made. A click test follows a fixed order: put the component in a window,
 * tick the engine so that input flows, click, then read what the callback stored. Other tests
 * cover defaults, argument errors, range limits, call contexts and what garbage collection does to
 * windows and their contents.
 */
#include "ScriptInterfaceTestSupport.h"
#include "interface/Button.h"
#include "interface/Checkbox.h"
#include "interface/Slider.h"
#include "interface/Textbox.h"
#include "lua/LuaButton.h"
#include "lua/LuaCheckbox.h"
#include "lua/LuaSlider.h"
#include "lua/LuaTextbox.h"
#include "lua/LuaWindow.h"
#include "lua/ScriptWindow.h"

using namespace script_test;

namespace
{
	class ScriptComponentsTest : public ScriptInterfaceTest
	{
	protected:
		// The wrapper in the global of that name.
		template<class Wrapper>
		Wrapper *Wrapped(const char *global)
		{
			// Popping the value does not end the wrapper's life, because the global still refers
			// to it. Once a script clears that global, a pointer kept from here can dangle after
			// the next collection.
			lua_getglobal(L, global);
			Wrapper *wrapper = LuaComponentClass<Wrapper>::Check(L, -1);
			lua_pop(L, 1);
			return wrapper;
		}

		// Shows the script window of the global and lets input through to it.
		ScriptWindow *Show(const char *global)
		{
			// A failed script ends Ok but not this method, since ASSERT_EQ returns only from the
			// function it stands in.
			Ok(std::string("ui.showWindow(") + global + ")");
			engine.Tick();
			return Wrapped<LuaWindow>(global)->GetWindow();
		}

		// Clicks the middle of a component that sits in the active window.
		void ClickOn(ui::Component *component)
		{
			// A component's position is relative to its window, so both are added. A 40 by 16
			// button at (10, 10) in a window at (100, 100) is clicked at (130, 118). The component
			// needs a parent window here, as the pointer is followed unchecked.
			auto point = component->parentWindow->position + component->position + component->size / 2;
			EngineClick(point.x, point.y);
		}
	};

	TEST_F(ScriptComponentsTest, ConstructorsTakeTheirDefaults)
	{
		// Without arguments the constructor returns no value at all, not even nil, which
		// select('#') can tell apart.
		Ok("none = select('#', ui.button())");
		EXPECT_EQ(Global("none"), "0");
		// One number is enough to build a component: it becomes x, while y falls back to 0 and the
		// size to 10 by 10. An explicit nil counts as an argument too and gives x = 0.
		Ok("b = ui.button(1) bx, by = b:position() bw, bh = b:size() bt = b:text() "
		   "l = ui.label(nil) lx, ly = l:position() lw, lh = l:size() lt = l:text()");
		ExpectGlobals({ { "bx", "1" }, { "by", "0" }, { "bw", "10" }, { "bh", "10" }, { "bt", "" },
		                { "lx", "0" }, { "ly", "0" }, { "lw", "10" }, { "lh", "10" }, { "lt", "" } });
		// The progress of 400 is cut to 100 by the constructor, just as the progress setter cuts
		// it.
		Ok("t = ui.textbox(1, 2, 60, 12, 'abc', 'type') tt = t:text() s = ui.slider(1) steps = s:steps() value = s:value() "
		   "p = ui.progressBar(1, 1, 10, 10, 400, 'busy') progress = p:progress() status = p:status()");
		ExpectGlobals({ { "tt", "abc" }, { "steps", "10" }, { "value", "0" }, { "progress", "100" }, { "status", "busy" } });
		EXPECT_EQ(Wrapped<LuaTextbox>("t")->textbox->style.horizontalAlign, ui::ComponentStyle::HorizontalAlign::left);
	}

	TEST_F(ScriptComponentsTest, AButtonPassesItselfOnlyWhileAContainerHoldsIt)
	{
		// The action stores the result of a comparison, which is false and never nil, so a call
		// that gets nil still adds an entry and #got counts it.
		Ok("got = {} w = ui.window(100, 100, 100, 60) b = ui.button(10, 10, 40, 16, 'press') "
		   "b:action(function(self) got[#got + 1] = self == b end) w:addComponent(b)");
		auto *button = Wrapped<LuaButton>("b")->button;
		Show("w");
		ClickOn(button);
		// The button moves from the window to the interface's own container. ClickOn reads the
		// parent again, so the second click lands at the new place.
		Ok("ui.closeWindow(w) w:removeComponent(b) ui.addComponent(b)");
		engine.Tick();
		ClickOn(button);
		Ok("ui.removeComponent(b)");
		// In no container the script value is not held: the action gets nil.
		button->actionCallback.action();
		Ok("result = tostring(got[1]) .. tostring(got[2]) .. tostring(got[3]) count = #got");
		EXPECT_EQ(Global("result"), "truetruefalse");
		EXPECT_EQ(Global("count"), "3");
	}

	TEST_F(ScriptComponentsTest, ACheckboxClickPassesTheNewStateAndSettingItCallsNothing)
	{
		// The box starts unchecked, so the first click must report true. Joining self and state in
		// one string checks both with one comparison.
		Ok("got = {} c = ui.checkbox(10, 10, 60, 16, 'box') c:action(function(self, checked) got[#got + 1] = tostring(self == c) .. ':' .. tostring(checked) end) "
		   "ui.addComponent(c)");
		engine.Tick();
		ClickOn(Wrapped<LuaCheckbox>("c")->checkbox);
		// Setting the state from the script must not run the action, so the count stays at the one
		// call made by the click.
		Ok("c:checked(false) after = c:checked() count = #got first = got[1]");
		EXPECT_EQ(Global("first"), "true:true");
		EXPECT_EQ(Global("count"), "1");
		EXPECT_EQ(Global("after"), "false");
	}

	// Lua leaves self out of the argument number for a call with a colon, so b:action() reports #1
	// for the callback. ui.label(1).text(b) uses a dot, which makes the button itself argument #1.
	// The last lambda turns the case's name into the test's name.
	INSTANTIATE_TEST_SUITE_P(ComponentArguments, ScriptErrorTest, ::testing::Values(
		ScriptErrorCase{ "ActionWithoutArgument", "b = ui.button(1) b:action()", "bad argument #1 to 'action' (function expected, got no value)" },
		ScriptErrorCase{ "ActionNumber", "b = ui.button(1) b:action(5)", "bad argument #1 to 'action' (function expected, got number)" },
		ScriptErrorCase{ "PositionOneNumber", "b = ui.button(1) b:position(3)", "bad argument #2 to 'position' (number expected, got no value)" },
		ScriptErrorCase{ "VisibleNumber", "b = ui.button(1) b:visible(1)", "bad argument #1 to 'visible' (boolean expected, got number)" },
		ScriptErrorCase{ "LabelMethodOnAButton", "b = ui.button(1) ui.label(1).text(b)", "bad argument #1 to 'text' (label expected, got userdata)" },
		ScriptErrorCase{ "ReadonlyNumber", "t = ui.textbox(1) t:readonly(1)", "bad argument #1 to 'readonly' (boolean expected, got number)" },
		ScriptErrorCase{ "TextTable", "b = ui.button(1) b:text({})", "bad argument #1 to 'text' (string expected, got table)" },
		ScriptErrorCase{ "ConstructorText", "ui.button(1, 1, 1, 1, {})", "bad argument #5 to 'button' (string expected, got table)" }),
		[](const auto &info) { return std::string(info.param.name); });

	TEST_F(ScriptComponentsTest, SettersAndClearedCallbacks)
	{
		// Passing nil to action clears the callback and must release its reference, which the
		// check on actionRef shows. The number 12 is accepted as text and reads back as '12'.
		Ok("b = ui.button(1) b:action(function() end) b:action(nil) t = ui.textbox(1) t:readonly(true) ro = t:readonly() "
		   "b:enabled(false) en = b:enabled() b:visible(false) vis = b:visible() b:text(12) text = b:text()");
		EXPECT_FALSE(Wrapped<LuaButton>("b")->actionRef);
		EXPECT_TRUE(Wrapped<LuaTextbox>("t")->textbox->readOnly);
		ExpectGlobals({ { "ro", "true" }, { "en", "false" }, { "vis", "false" }, { "text", "12" } });
		auto *button = Wrapped<LuaButton>("b")->button;
		// The flag is set by hand so that the check below can show that resizing clears it.
		button->drawn = true;
		Ok("b:size(20, 12)");
		EXPECT_EQ(button->size, Vec2<int>(20, 12));
		EXPECT_FALSE(button->drawn);
	}

	TEST_F(ScriptComponentsTest, TextFormAndMetatable)
	{
		// Sliders share one metatable that also holds their methods. setmetatable fails because
		// Lua's version accepts only tables, and the slider is a userdata.
		Ok("s = ui.slider(1) text = tostring(s) mt = getmetatable(s) sameMethods = mt.value ~= nil and mt == getmetatable(ui.slider(2)) "
		   "ok = pcall(setmetatable, s, {})");
		auto *slider = Wrapped<LuaSlider>("s");
		// The address in the script's text is the wrapper's, not that of the ui slider inside it.
		char address[32];
		std::snprintf(address, sizeof(address), "%p", static_cast<void *>(slider));
		EXPECT_EQ(Global("text"), std::string("slider (") + address + ")");
		EXPECT_EQ(Global("sameMethods"), "true");
		EXPECT_EQ(Global("ok"), "false");
	}

	TEST_F(ScriptComponentsTest, SliderValueAndStepsAreKeptInRangeWithoutCallbacks)
	{
		// With 10 steps, 25 becomes 10 and -3 becomes 0. Lowering the steps to 4 while the value
		// is 10 pulls the value down to 4. None of these calls may reach the callback.
		Ok("calls = 0 s = ui.slider(1, 1, 50, 10, 10) s:onValueChanged(function() calls = calls + 1 end) "
		   "s:value(25) high = s:value() s:value(-3) low = s:value() s:value(10) s:steps(4) value = s:value() steps = s:steps()");
		ExpectGlobals({ { "high", "10" }, { "low", "0" }, { "value", "4" }, { "steps", "4" }, { "calls", "0" } });
	}

	TEST_F(ScriptComponentsTest, ADraggedSliderCallsWithItsValue)
	{
		Ok("got = nil s = ui.slider(10, 10, 110, 12, 10) s:onValueChanged(function(self, value) got = tostring(self == s) .. ':' .. value end) "
		   "ui.addComponent(s)");
		engine.Tick();
		auto *slider = Wrapped<LuaSlider>("s")->slider;
		ClickOn(slider);
		// The expected text uses the slider's own value, so the test does not depend on how a
		// pixel maps to a step. The check that follows rules out a click that left the value at 0.
		EXPECT_EQ(Global("got"), "true:" + std::to_string(slider->value));
		EXPECT_GT(slider->value, 0);
	}

	TEST_F(ScriptComponentsTest, ProgressIsCappedAtAHundredAndReadLoosely)
	{
		// Only the upper end is limited: 250 becomes 100 but -1 stays. Text that is no number
		// reads as 0 instead of raising an error.
		Ok("p = ui.progressBar(1) p:progress(250) a = p:progress() p:progress(-1) b = p:progress() p:progress('abc') c = p:progress()");
		ExpectGlobals({ { "a", "100" }, { "b", "-1" }, { "c", "0" } });
	}

	TEST_F(ScriptComponentsTest, MethodsAndConstructorsRefuseOutsideInterfaceEvents)
	{
		// The button has to be made in an interface event, as the constructor is refused under
		// flags 0 as well.
		Ok("b = ui.button(1)");
		EXPECT_EQ(Error("b:text()", 0), "this functionality is restricted to interface events");
		EXPECT_EQ(Error("ui.label(1)", 0), "this functionality is restricted to interface events");
	}

	TEST_F(ScriptComponentsTest, AFailingActionIsLoggedAndTheClickEnds)
	{
		// Level 0 keeps Lua from putting a position before the message, so the log line is exactly
		// the text.
		Ok("b = ui.button(10, 10, 40, 16) b:action(function() error('no good', 0) end) ui.addComponent(b)");
		engine.Tick();
		// The stack height is taken just before the click, so an error value left behind by the
		// failed action would show.
		int top = lua_gettop(L);
		ClickOn(Wrapped<LuaButton>("b")->button);
		EXPECT_EQ(lua_gettop(L), top);
		EXPECT_EQ(LogLines(), (std::vector<std::string>{ "no good" }));
	}

	TEST_F(ScriptComponentsTest, AComponentCollectedAfterItsWindowLeavesTheWindowAlone)
	{
		Ok("w = ui.window(1) l = ui.label(1, 1, 20, 10, 'x') w:addComponent(l) ui.showWindow(w)");
		// The window goes first and lets go of the label, which goes on its own later.
		Ok("w = nil collectgarbage() closedOnCollect = not ui.console() l = nil collectgarbage()");
		EXPECT_EQ(Global("closedOnCollect"), "true");
		// A whole frame runs after both collections, and by its end no deferred deletion may be
		// left.
		Frame();
		EXPECT_EQ(host->deferredDeletions.Pending(), 0u);
	}

	TEST_F(ScriptComponentsTest, AComponentInAWindowOutlivesTheScriptsReference)
	{
		// No global names the label, so the full collection would take it if the window did not
		// hold it. Both the wrapper's list and the interface window's list must still have it.
		Ok("w = ui.window(1) w:addComponent(ui.label(1, 1, 20, 10, 'kept')) collectgarbage()");
		auto *window = Wrapped<LuaWindow>("w");
		ASSERT_EQ(window->components.Size(), 1u);
		EXPECT_EQ(window->GetWindow()->components.size(), 1u);
	}
}
