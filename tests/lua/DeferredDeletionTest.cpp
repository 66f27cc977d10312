#include "ScriptInterfaceTestSupport.h"
#include "interface/Slider.h"
#include "interface/Textbox.h"
#include "lua/LuaButton.h"
#include "lua/LuaSlider.h"
#include "lua/LuaTextbox.h"
#include "lua/LuaWindow.h"

using namespace script_test;

// Script objects collected inside their own callbacks: the interface objects outlive the
// dispatch that reached them and go when the engine's call returns; nothing of them runs
// after the collection. The sanitizer build checks that nothing freed is touched.
namespace
{
	class DeferredDeletionTest : public ScriptInterfaceTest
	{
	protected:
		void SetUp() override
		{
			ScriptInterfaceTest::SetUp();
			// pending(): how many collected interface objects wait for the dispatch to end.
			lua_pushcfunction(L, [](lua_State *L) {
				lua_pushinteger(L, lua_Integer(LuaScriptInterface::Ref().deferredDeletions.Pending()));
				return 1;
			});
			lua_setglobal(L, "pending");
		}

		template<class Wrapper>
		ui::Component *ComponentOf(const char *global)
		{
			lua_getglobal(L, global);
			auto *wrapper = LuaComponentClass<Wrapper>::Check(L, -1);
			lua_pop(L, 1);
			return wrapper->GetComponent();
		}

		void ClickOn(ui::Component *component)
		{
			auto point = component->parentWindow->position + component->position + component->size / 2;
			EngineClick(point.x, point.y);
		}

		// Expects one call of the callback, during which the component waited, and nothing
		// left after the frame.
		void ExpectCollectedOnce()
		{
			EXPECT_EQ(Global("calls"), "1");
			EXPECT_EQ(Global("waiting"), "1");
			Frame();
			EXPECT_EQ(host->deferredDeletions.Pending(), 0u);
			EXPECT_TRUE(LogLines().empty());
		}
	};

	// Drops every reference to the component of the global in the callback and collects.
	const char *dropSelf = "calls = calls + 1 ui.removeComponent(self) self = nil %s = nil collectgarbage() collectgarbage() waiting = pending()";

	std::string Drop(const char *global)
	{
		char code[256];
		std::snprintf(code, sizeof(code), dropSelf, global);
		return code;
	}

	TEST_F(DeferredDeletionTest, AButtonCollectedInItsAction)
	{
		Ok("calls = 0 b = ui.button(10, 10, 40, 16) b:action(function(self) " + Drop("b") + " end) ui.addComponent(b)");
		engine.Tick();
		auto *button = ComponentOf<LuaButton>("b");
		auto point = button->position + Vec2<int>(5, 5);
		ClickOn(button);
		ExpectCollectedOnce();
		EngineClick(point.x, point.y);
		EXPECT_EQ(Global("calls"), "1");
	}

	TEST_F(DeferredDeletionTest, ASliderCollectedInItsValueCallback)
	{
		Ok("calls = 0 s = ui.slider(10, 10, 110, 12, 10) s:onValueChanged(function(self) " + Drop("s") + " end) ui.addComponent(s)");
		engine.Tick();
		ClickOn(ComponentOf<LuaSlider>("s"));
		ExpectCollectedOnce();
	}

	TEST_F(DeferredDeletionTest, ATextboxCollectedInItsTextCallback)
	{
		Ok("calls = 0 t = ui.textbox(10, 10, 110, 14) t:onTextChanged(function(self) " + Drop("t") + " end) ui.addComponent(t)");
		engine.Tick();
		ClickOn(ComponentOf<LuaTextbox>("t"));
		// The focused box turns text input on at the next tick.
		engine.Tick();
		ASSERT_TRUE(engine.textInputActive);
		engine.TextInput(String("ab"));
		ExpectCollectedOnce();
		engine.TextInput(String("c"));
		EXPECT_EQ(Global("calls"), "1");
	}

	struct WindowHookCase
	{
		const char *name;
		const char *hook;
		// Raises the hook on the shown window at (100, 100) of 100 by 60, through the engine
		// or, when there is none, by running the script.
		void (*raise)(ui::Engine &engine);
		const char *script = nullptr;
	};

	void PrintTo(const WindowHookCase &c, std::ostream *os)
	{
		*os << c.name;
	}

	class WindowCollectedInItsHookTest : public DeferredDeletionTest, public ::testing::WithParamInterface<WindowHookCase>
	{
	};

	TEST_P(WindowCollectedInItsHookTest, GoesAfterTheHookAndIsNotCalledAgain)
	{
		auto &param = GetParam();
		auto raise = [this, &param] {
			if (param.raise)
			{
				param.raise(engine);
			}
			else
			{
				Ok(param.script);
			}
		};
		Ok(std::string("calls = 0 cover = ui.window(1) w = ui.window(100, 100, 100, 60) w:addComponent(ui.button(10, 10, 40, 16)) w:") + param.hook +
		   "(function() calls = calls + 1 w = nil collectgarbage() collectgarbage() waiting = pending() end) ui.showWindow(w)");
		engine.Tick();
		raise();
		EXPECT_EQ(Global("calls"), "1");
		// The window and its button.
		EXPECT_EQ(Global("waiting"), "2");
		EXPECT_EQ(engine.activeWindow, &View());
		Frame();
		EXPECT_EQ(host->deferredDeletions.Pending(), 0u);
		raise();
		EXPECT_EQ(Global("calls"), "1");
	}

	INSTANTIATE_TEST_SUITE_P(Hooks, WindowCollectedInItsHookTest, ::testing::Values(
		WindowHookCase{ "MouseDown", "onMouseDown", [](ui::Engine &engine) { engine.MouseDown(150, 130, 1); } },
		// A press outside: Escape would ask the game view to quit once the window is gone.
		WindowHookCase{ "TryExit", "onTryExit", [](ui::Engine &engine) { engine.MouseDown(10, 10, 1); } },
		WindowHookCase{ "Draw", "onDraw", [](ui::Engine &engine) { engine.Draw(); } },
		// The engine is changing its stack when these run.
		WindowHookCase{ "Blur", "onBlur", nullptr, "ui.showWindow(cover) ui.closeWindow(cover)" },
		WindowHookCase{ "Focus", "onFocus", nullptr, "ui.showWindow(cover) ui.closeWindow(cover)" }),
		[](const auto &info) { return std::string(info.param.name); });

	TEST_F(DeferredDeletionTest, AnActionThatRemovesAnotherComponentEndsThePass)
	{
		Ok("calls = 0 w = ui.window(100, 100, 100, 60) a = ui.button(10, 10, 40, 16) other = ui.label(60, 10, 30, 16, 'x') "
		   "a:action(function() calls = calls + 1 w:removeComponent(other) other = nil collectgarbage() end) "
		   "w:addComponent(other) w:addComponent(a) ui.showWindow(w)");
		engine.Tick();
		ClickOn(ComponentOf<LuaButton>("a"));
		EXPECT_EQ(Global("calls"), "1");
		Frame();
		EXPECT_EQ(host->deferredDeletions.Pending(), 0u);
		lua_getglobal(L, "w");
		EXPECT_EQ(LuaComponentClass<LuaWindow>::Check(L, -1)->components.Size(), 1u);
		lua_pop(L, 1);
	}
}
