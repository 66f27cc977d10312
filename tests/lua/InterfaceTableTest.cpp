/*
 * Runs Lua snippets against the ui table and checks both sides of each call: the globals the
 * snippet leaves behind, and the engine, game model and view it acted on. A dialog opened by a
 * script becomes the engine's active window, and the tests end it with a key press, which runs the
 * script's callback and brings the game view back. Error texts are checked by a parameterised
 * suite, one case per call. The menu test changes the shared simulation catalog and therefore
 * restores it.
 */
#include "ScriptInterfaceTestSupport.h"
#include "interface/ConfirmPrompt.h"
#include "interface/InformationMessage.h"
#include "interface/TextPrompt.h"
#include "interface/Textbox.h"
#include "lua/LuaInterfaceFunctions.h"
#include "screens/game/Menu.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/tools/Brush.h"
#include "simulation/tools/Tool.h"
#include <fstream>
#include <sstream>

using namespace script_test;

namespace
{
	using InterfaceTableTest = ScriptInterfaceTest;

	// All 21 functions of the table. A new one belongs here as well as in the count of 28 further
	// down, or its event check goes untested.
	const char *const interfaceFunctions[] = {
		"showWindow", "closeWindow", "addComponent", "removeComponent", "grabTextInput", "dropTextInput", "textInputRect",
		"beginInput", "beginMessageBox", "beginConfirm", "beginThrowError", "activeMenu", "menuEnabled", "numMenus",
		"perfectCircleBrush", "console", "windowSize", "brushID", "brushRadius", "mousePosition", "activeTool",
	};

	TEST_F(InterfaceTableTest, EveryFunctionRefusesOutsideInterfaceEventsBeforeReadingArguments)
	{
		for (const char *name : interfaceFunctions)
		{
			// Without arguments most of them would raise an argument error if they read one.
			EXPECT_EQ(Error(std::string("ui.") + name + "()", ScriptContext::simulationEvent), "this functionality is restricted to interface events") << name;
		}
	}

	TEST_F(InterfaceTableTest, OneTableUnderTwoNamesWithItsConstants)
	{
		// A field written through one name is read through the other, which shows a single table
		// and not two equal ones.
		Ok("same = interface == ui  ui.extra = 5  seen = interface.extra "
		   "constants = table.concat({ ui.MOUSEUP_NORMAL, ui.MOUSEUP_BLUR, ui.MOUSEUP_DRAWEND, ui.NUM_TOOLINDICES }, ',')");
		ExpectGlobals({ { "same", "true" }, { "seen", "5" }, { "constants", "0,1,2,4" } });
		// Counts by type, so the constants and the field added above are left out.
		Ok("functions = 0 for name, value in pairs(ui) do if type(value) == 'function' then functions = functions + 1 end end");
		// 21 functions and the seven component constructors.
		EXPECT_EQ(Global("functions"), "28");
	}

	TEST_F(InterfaceTableTest, MessageBoxDismissCallsTheLastArgumentWithNothing)
	{
		// Each call appends the number of its arguments, so one list shows both how often the
		// callback ran and that it got nothing, not even a nil.
		Ok("calls = {} ui.beginMessageBox('T', 'M', function(...) calls[#calls + 1] = select('#', ...) end)");
		auto *box = dynamic_cast<InformationMessage *>(engine.activeWindow);
		// An ASSERT, because the lines below use the pointer; the cast gives null if a different
		// window is on top.
		ASSERT_NE(box, nullptr);
		// The small box: the function in third place is no boolean, so not large.
		EXPECT_EQ(box->size.x, 200);
		EXPECT_EQ(game_test::LabelTexts(box), (std::vector<String>{ "M", "T" }));
		engine.Tick();
		Key(ui::KeyReturn);
		Ok("first = calls[1] count = #calls");
		EXPECT_EQ(Global("first"), "0");
		EXPECT_EQ(Global("count"), "1");
		// The dismissed box has made way for the game view again.
		EXPECT_EQ(engine.activeWindow, &View());
	}

	TEST_F(InterfaceTableTest, ConfirmWithOnlyAFunctionUsesTheDefaultTextsAndPassesTheAnswer)
	{
		// Both ways out of the prompt: Return confirms and Escape declines, and the callback runs
		// in either case.
		for (auto [key, expected] : { std::pair{ ui::KeyReturn, "true" }, std::pair{ ui::KeyEscape, "false" } })
		{
			// answer is cleared first, so the value of the first round can't pass for that of the
			// second. The function stands in first place, where a title could be, and must not be
			// taken for one.
			Ok("answer = nil ui.beginConfirm(function(confirmed) answer = confirmed end)");
			auto *prompt = dynamic_cast<ConfirmPrompt *>(engine.activeWindow);
			ASSERT_NE(prompt, nullptr);
			EXPECT_EQ(game_test::LabelTexts(prompt), (std::vector<String>{ "Title", "Message" }));
			ASSERT_NE(prompt->okayButton, nullptr);
			EXPECT_EQ(prompt->okayButton->buttonText, String("Confirm"));
			engine.Tick();
			Key(key);
			EXPECT_EQ(Global("answer"), expected);
		}
	}

	TEST_F(InterfaceTableTest, InputWithTitleAndPromptOnlyCallsNothing)
	{
		Ok("ui.beginInput('T', 'P')");
		auto *prompt = dynamic_cast<TextPrompt *>(engine.activeWindow);
		ASSERT_NE(prompt, nullptr);
		engine.Tick();
		// With no callback given, Return just closes the prompt. The empty log shows that nothing
		// tried to call the missing function.
		Key(ui::KeyReturn);
		EXPECT_EQ(engine.activeWindow, &View());
		EXPECT_TRUE(LogLines().empty());
	}

	TEST_F(InterfaceTableTest, ACallbackErrorGoesToTheLogAndLeavesTheStack)
	{
		// Level 0 keeps Lua from putting a position in front of the message, so the log line can
		// be compared whole.
		Ok("ui.beginThrowError('oops', function() error('in the callback', 0) end)");
		// Taken after the script has run and before the key, so a difference could only come from
		// the callback and its error.
		int top = lua_gettop(L);
		engine.Tick();
		Key(ui::KeyReturn);
		EXPECT_EQ(lua_gettop(L), top);
		EXPECT_EQ(LogLines(), (std::vector<std::string>{ "in the callback" }));
	}

	TEST_P(ScriptErrorTest, RaisesItsText)
	{
		// Compared whole, so the text must match to the letter.
		auto &param = GetParam();
		EXPECT_EQ(Error(param.code), param.error);
	}

	// Tool indices run from 0 to 3, hence 4 and -1 as the nearest wrong ones. An explicit nil
	// counts as an argument: menuEnabled(0) reads the state, but menuEnabled(0, nil) is an attempt
	// to set it and raises. The lambda names each test after its case, so case names must be
	// unique and made of letters, digits or underscores.
	INSTANTIATE_TEST_SUITE_P(Interface, ScriptErrorTest, ::testing::Values(
		ScriptErrorCase{ "ToolIndexAbove", "ui.activeTool(4)", "Invalid tool index 4" },
		ScriptErrorCase{ "ToolIndexBelow", "ui.activeTool(-1)", "Invalid tool index -1" },
		ScriptErrorCase{ "ToolIdentifier", "ui.activeTool(0, 'NO_SUCH_TOOL')", "Invalid tool identifier NO_SUCH_TOOL" },
		ScriptErrorCase{ "BrushIndex", "ui.brushID(99)", "Invalid brush index 99" },
		ScriptErrorCase{ "NegativeBrushIndex", "ui.brushID(-1)", "Invalid brush index -1" },
		ScriptErrorCase{ "ActiveMenu", "ui.activeMenu(99)", "Invalid menu" },
		ScriptErrorCase{ "MenuEnabled", "ui.menuEnabled(-1)", "Invalid menu" },
		ScriptErrorCase{ "MenuEnabledNil", "ui.menuEnabled(0, nil)", "bad argument #2 to 'menuEnabled' (boolean expected, got nil)" },
		ScriptErrorCase{ "NumMenusNumber", "ui.numMenus(1)", "bad argument #1 to 'numMenus' (boolean expected, got number)" },
		ScriptErrorCase{ "ShowNonWindow", "ui.showWindow(ui.button(1))", "bad argument #1 to 'showWindow' (window expected, got userdata)" },
		ScriptErrorCase{ "AddNonComponent", "ui.addComponent(ui.window(1))", "bad argument #1 to 'addComponent' (Component expected, got userdata)" },
		ScriptErrorCase{ "RemoveNonComponent", "ui.removeComponent({})", "bad argument #1 to 'removeComponent' (Component expected, got table)" }),
		[](const auto &info) { return std::string(info.param.name); });

	TEST_F(InterfaceTableTest, SettingAToolNeedsMutableTools)
	{
		auto *before = Model().GetActiveTool(0);
		// The event is an interface event too, so only the immutable-tools flag can cause the
		// refusal.
		EXPECT_EQ(Error("ui.activeTool(0, 'DEFAULT_PT_WATR')", ScriptContext::interfaceEvent | ScriptContext::immutableTools),
		          "this functionality is restricted to mutable tool events");
		EXPECT_EQ(Model().GetActiveTool(0), before);
		// Reading is allowed.
		EXPECT_EQ(Error("left = ui.activeTool(0)", ScriptContext::interfaceEvent | ScriptContext::immutableTools), "");
	}

	TEST_F(InterfaceTableTest, SettersChangeTheGameScreen)
	{
		// Each setter here is checked twice, through the script's own getter and in the model, so
		// a getter that merely echoed the last argument would be noticed.
		Ok("ui.activeTool(1, 'DEFAULT_PT_WATR') right = ui.activeTool(1)");
		EXPECT_EQ(Global("right"), "DEFAULT_PT_WATR");
		EXPECT_EQ(Model().GetActiveTool(1)->identifier, ByteString("DEFAULT_PT_WATR"));

		// Each radius is limited on its own and doesn't raise: 500 becomes 200 and -3 becomes 0.
		Ok("ui.brushRadius(500, -3) rx, ry = ui.brushRadius()");
		EXPECT_EQ(Global("rx"), "200");
		EXPECT_EQ(Global("ry"), "0");
		EXPECT_EQ(Model().GetBrush().GetRadius(), Vec2<int>(200, 0));
		// The bitmap covers the radius on both sides and the centre: 2 * 200 + 1 = 401.
		EXPECT_EQ(Model().GetBrush().GetBitmap().width, 401);

		Ok("ui.brushID(1) brush = ui.brushID()");
		EXPECT_EQ(Global("brush"), "1");
		EXPECT_EQ(Model().GetBrushID(), 1);

		Ok("ui.activeMenu(2) menu = ui.activeMenu()");
		EXPECT_EQ(Global("menu"), "2");
		EXPECT_EQ(Model().GetActiveMenu(), 2);

		// Flips whatever value it finds, so the test doesn't depend on the starting state.
		Ok("before = ui.perfectCircleBrush() ui.perfectCircleBrush(not before) after = ui.perfectCircleBrush()");
		EXPECT_NE(Global("before"), Global("after"));
		EXPECT_EQ(Global("after"), Model().GetPerfectCircle() ? "true" : "false");
	}

	TEST_F(InterfaceTableTest, MenusAreCountedAndHiddenThroughTheSections)
	{
		// A reference into the catalog, so the script's change shows here; the old flag is kept to
		// be put back at the end.
		auto &sections = SimulationCatalog::Ref().menuSections;
		auto saved = sections[0].visible;
		// numMenus(false) counts all sections, and numMenus() only the visible ones.
		Ok("all = ui.numMenus(false) shown = ui.numMenus() was = ui.menuEnabled(0) ui.menuEnabled(0, not was) now = ui.menuEnabled(0) "
		   "shownAfter = ui.numMenus()");
		int total = int(sections.size());
		EXPECT_EQ(Global("all"), std::to_string(total));
		EXPECT_NE(Global("was"), Global("now"));
		int shown = std::stoi(Global("shown"));
		// Exactly one section was flipped, so the visible count moves by one, in the direction
		// that the new state tells: 10 shown menus become 9 if the first was hidden.
		EXPECT_EQ(std::stoi(Global("shownAfter")), Global("now") == "true" ? shown + 1 : shown - 1);
		EXPECT_EQ(int(Model().GetMenuList().size()), total);
		// The model's menu list must follow the catalog, as the change was made to the section.
		EXPECT_EQ(Model().GetMenuList()[0]->visible, sections[0].visible != 0);
		// The catalog outlives this test's fixture, so a hidden section would carry over to later
		// tests. The EXPECTs above don't return on failure and so don't skip this line.
		sections[0].visible = saved;
	}

	TEST_F(InterfaceTableTest, WindowSizeStoresBothPreferencesAndTheEngineFields)
	{
		// A scale of 11 is not accepted as it stands: it is stored as 1, while the fullscreen flag
		// in the same call still takes effect.
		Ok("ui.windowSize(11, true) scale, full = ui.windowSize()");
		EXPECT_EQ(Global("scale"), "1");
		EXPECT_EQ(Global("full"), "true");
		EXPECT_EQ(engine.scale, 1);
		EXPECT_TRUE(engine.fullscreen);
		// The preference file is read back from the working directory, which shows that the values
		// were written out and not only set on the engine.
		std::ifstream file("vorlix.pref");
		std::stringstream text;
		text << file.rdbuf();
		EXPECT_NE(text.str().find("\"Scale\" : 1"), std::string::npos) << text.str();
		EXPECT_NE(text.str().find("\"Fullscreen\" : 1"), std::string::npos) << text.str();
		// Leaving out the second argument turns fullscreen off; it doesn't mean unchanged.
		Ok("ui.windowSize(3)");
		EXPECT_EQ(engine.scale, 3);
		EXPECT_FALSE(engine.fullscreen);
	}

	TEST_F(InterfaceTableTest, TextInputFollowsTheBalanceOfGrabsAndDrops)
	{
		// The balance may go below zero: three drops give -3 and three grabs bring it back to 0,
		// so input is still not wanted. If drops stopped at zero, the balance would now be 3.
		Ok("for i = 1, 3 do ui.dropTextInput() end for i = 1, 3 do ui.grabTextInput() end");
		EXPECT_FALSE(View().wantsTextInput);
		// From 0 to 1, the first positive balance.
		Ok("ui.grabTextInput()");
		EXPECT_TRUE(View().wantsTextInput);
		Ok("ui.dropTextInput()");
		EXPECT_FALSE(View().wantsTextInput);
	}

	TEST_F(InterfaceTableTest, ConsoleTellsWhetherAnotherWindowIsOnTop)
	{
		// console() answers true for any window above the game view, here a plain script window.
		Ok("before = ui.console() w = ui.window(1) ui.showWindow(w) after = ui.console()");
		EXPECT_EQ(Global("before"), "false");
		EXPECT_EQ(Global("after"), "true");
		// Closing a console that was never opened does nothing.
		Ok("ui.console(false) still = ui.console()");
		EXPECT_EQ(Global("still"), "true");
		// With the script's window gone the game view is on top again.
		Ok("ui.closeWindow(w) closed = ui.console()");
		EXPECT_EQ(Global("closed"), "false");
	}

	TEST_F(InterfaceTableTest, MousePositionIsWhereTheGameViewLastSawThePointer)
	{
		// The pointer is moved through the engine, so the position has to pass through the game
		// view before the script can read it.
		engine.UpdateMousePosition(40, 50);
		Ok("x, y = ui.mousePosition()");
		EXPECT_EQ(Global("x"), "40");
		EXPECT_EQ(Global("y"), "50");
	}

	TEST_F(InterfaceTableTest, AddingAComponentTwiceKeepsOneEntryAndOneComponent)
	{
		// The view has components of its own, so the checks compare with this count and not with
		// fixed numbers.
		auto before = View().components.size();
		Ok("b = ui.button(1, 2, 30, 12, 'b') ui.addComponent(b) ui.addComponent(b)");
		// The host's record and the view's list must agree: an entry in just one of them would
		// leave a component that is never removed, or removed twice.
		EXPECT_EQ(host->gameViewComponents.Size(), 1u);
		EXPECT_EQ(View().components.size(), before + 1);
		// The second removal finds nothing and must neither raise nor take another component away.
		Ok("ui.removeComponent(b) ui.removeComponent(b)");
		EXPECT_EQ(host->gameViewComponents.Size(), 0u);
		EXPECT_EQ(View().components.size(), before);
	}

	TEST_F(InterfaceTableTest, AComponentLeftOnTheGameViewGoesOnceAtShutdown)
	{
		// No Lua variable keeps the label, so the forced collection would free it if the host held
		// no reference while it is on the view.
		Ok("ui.addComponent(ui.label(5, 5, 40, 12, 'left here')) collectgarbage()");
		EXPECT_EQ(host->gameViewComponents.Size(), 1u);
		// The view, then the host: the sanitizer build sees a second deletion or a leak.
		controller.reset();
		// The script host goes together with the controller.
		EXPECT_FALSE(LuaScriptInterface::Exists());
	}
}
