// The key map of the game screen: each key with its modifiers, what it changes and the
// info tip it shows.
#include "GameInputSupport.h"
#include "graphics/renderer/RenderPresets.h"
#include "simulation/AirField.h"
#include <functional>

using namespace game_test;

namespace
{
	using GameViewKeysTest = GameInputTest;

	// One key press and what must be true after it. The name appears in failures only.
	struct KeyCase
	{
		const char *name;
		int scan;
		int key;
		bool shift;
		bool ctrl;
		// The info tip the key shows; null for none.
		const char *tip;
		// Checks the state after the key. It is handed the view, the model and the simulation,
		// because the keys change different ones of the three.
		std::function<bool(GameView &, GameModel &, Simulation &)> holds;
	};

	// Runs the whole table on a single game, so each row starts from the state the rows above have
	// left. Y, for example, goes through air modes 1, 2, 3, 4 and back to 0 in five rows. A row
	// that is added, removed or moved can therefore break later ones.
	TEST_F(GameViewKeysTest, EachKeyOfTheMap)
	{
		// Some rows prepare others: Ctrl+B hides the decorations so that B can be seen turning
		// them on again, and Space starts the simulation so that F has something to pause. The row
		// for Shift+1 tests nothing but its tip, so its check simply returns true.
		const KeyCase cases[] = {
			{ "Y air mode", ui::ScanY, 'y', false, false, "Air: Pressure Off", [](auto &, auto &, auto &s) { return s.airField->airMode == 1; } },
			{ "Y again", ui::ScanY, 'y', false, false, "Air: Velocity Off", [](auto &, auto &, auto &s) { return s.airField->airMode == 2; } },
			{ "Y thrice", ui::ScanY, 'y', false, false, "Air: Off", [](auto &, auto &, auto &s) { return s.airField->airMode == 3; } },
			{ "Y four", ui::ScanY, 'y', false, false, "Air: No Update", [](auto &, auto &, auto &s) { return s.airField->airMode == 4; } },
			{ "Y wraps", ui::ScanY, 'y', false, false, "Air: On", [](auto &, auto &, auto &s) { return s.airField->airMode == 0; } },
			{ "Ctrl+E solid", ui::ScanE, 'e', false, true, "Edge Mode: Solid", [](auto &, auto &m, auto &s) { return m.GetEdgeMode() == 1 && s.edgeMode == 1; } },
			{ "Ctrl+E loop", ui::ScanE, 'e', false, true, "Edge Mode: Loop", [](auto &, auto &m, auto &) { return m.GetEdgeMode() == 2; } },
			{ "Ctrl+E void", ui::ScanE, 'e', false, true, "Edge Mode: Void", [](auto &, auto &m, auto &) { return m.GetEdgeMode() == 0; } },
			{ "N on", ui::ScanN, 'n', false, false, "Newtonian Gravity: On", [](auto &, auto &m, auto &) { return m.GetNewtonianGravity(); } },
			{ "N off", ui::ScanN, 'n', false, false, "Newtonian Gravity: Off", [](auto &, auto &m, auto &) { return !m.GetNewtonianGravity(); } },
			{ "U on", ui::ScanU, 'u', false, false, "Ambient Heat: On", [](auto &, auto &, auto &s) { return s.aheat_enable != 0; } },
			{ "U off", ui::ScanU, 'u', false, false, "Ambient Heat: Off", [](auto &, auto &, auto &s) { return s.aheat_enable == 0; } },
			{ "Ctrl+G on", ui::ScanG, 'g', false, true, "Gravity Grid: On", [](auto &, auto &m, auto &) { return m.GetRenderSettings().gravityFieldEnabled; } },
			{ "Ctrl+G off", ui::ScanG, 'g', false, true, "Gravity Grid: Off", [](auto &, auto &m, auto &) { return !m.GetRenderSettings().gravityFieldEnabled; } },
			{ "G", ui::ScanG, 'g', false, false, nullptr, [](auto &, auto &m, auto &) { return m.GetRenderSettings().gridSize == 1; } },
			{ "Shift+G", ui::ScanG, 'g', true, false, nullptr, [](auto &, auto &m, auto &) { return m.GetRenderSettings().gridSize == 0; } },
			{ "Shift+G wraps", ui::ScanG, 'g', true, false, nullptr, [](auto &, auto &m, auto &) { return m.GetRenderSettings().gridSize == 9; } },
			{ "Ctrl+B off", ui::ScanB, 'b', false, true, "Decorations Layer: Off", [](auto &, auto &m, auto &) { return !m.GetDecorationsEnabled(); } },
			{ "B decoration menu", ui::ScanB, 'b', false, false, "Decorations Layer: On", [](auto &, auto &m, auto &) { return m.GetActiveMenu() == SC_DECO && m.GetPaused(); } },
			{ "B back", ui::ScanB, 'b', false, false, nullptr, [](auto &, auto &m, auto &) { return m.GetActiveMenu() == SC_POWDERS; } },
			{ "H", ui::ScanH, 'h', false, false, nullptr, [](auto &v, auto &, auto &) { return !v.hudShown; } },
			{ "H back", ui::ScanH, 'h', false, false, nullptr, [](auto &v, auto &, auto &) { return v.hudShown; } },
			{ "F1 shows the intro", ui::ScanF1, 0, false, false, nullptr, [](auto &v, auto &, auto &) { return v.introFade.GetValue() == 8047; } },
			{ "Ctrl+H hides it", ui::ScanH, 'h', false, true, nullptr, [](auto &v, auto &, auto &) { return v.introFade.GetValue() == 0; } },
			{ "F3", ui::ScanF3, 0, false, false, nullptr, [](auto &v, auto &m, auto &) { return v.debugShown && m.GetRenderSettings().debugMode; } },
			{ "F3 back", ui::ScanF3, 0, false, false, nullptr, [](auto &v, auto &, auto &) { return !v.debugShown; } },
			{ ";", ui::ScanSemicolon, ';', false, false, nullptr, [](auto &, auto &, auto &s) { return s.replaceModeFlags == 1; } },
			{ "Ctrl+;", ui::ScanSemicolon, ';', false, true, nullptr, [](auto &, auto &, auto &s) { return s.replaceModeFlags == 2; } },
			{ "Delete", 0, ui::KeyDelete, false, false, nullptr, [](auto &, auto &, auto &s) { return s.replaceModeFlags == 0; } },
			{ "Insert", 0, ui::KeyInsert, false, false, nullptr, [](auto &, auto &, auto &s) { return s.replaceModeFlags == 1; } },
			{ "Ctrl+Insert", 0, ui::KeyInsert, false, true, nullptr, [](auto &, auto &, auto &s) { return s.replaceModeFlags == 2; } },
			{ "Tab", 0, ui::KeyTab, false, false, nullptr, [](auto &, auto &m, auto &) { return m.GetBrushID() == 1; } },
			{ "5", 0, '5', false, false, "Blob Display", [](auto &, auto &m, auto &) { return m.GetRenderSettings().renderMode == 0xFF07F3F2; } },
			{ "Shift+6", 0, '6', true, false, "Dynamic Heat Display", [](auto &, auto &m, auto &) { return !m.GetRenderSettings().heatDisplayLimits.minimum; } },
			{ "Shift+1 without debug", 0, '1', true, false, "Velocity Display", [](auto &, auto &, auto &) { return true; } },
			{ "0", 0, '0', false, false, "Alternative Velocity Display", [](auto &, auto &m, auto &) { return m.GetRenderSettings().displayMode == 0x01; } },
			{ "Space", ui::ScanSpace, ' ', false, false, nullptr, [](auto &v, auto &m, auto &) { return !m.GetPaused() && !v.pauseButton->toggle; } },
			{ "F steps", ui::ScanF, 'f', false, false, nullptr, [](auto &, auto &m, auto &s) { return m.GetPaused() && s.frameRender == 1; } },
			{ "Ctrl+F finds", ui::ScanF, 'f', false, true, nullptr, [](auto &, auto &m, auto &) { return m.GetRenderSettings().highlightQuery.has_value(); } },
			{ "Ctrl+F again", ui::ScanF, 'f', false, true, nullptr, [](auto &, auto &m, auto &) { return !m.GetRenderSettings().highlightQuery; } },
			{ "Ctrl+P", ui::ScanP, 'p', false, true, nullptr, [](auto &, auto &m, auto &) { return m.GetActiveTool(0)->identifier == "DEFAULT_UI_PROPERTY"; } },
			{ "P", ui::ScanP, 'p', false, false, nullptr, [](auto &v, auto &, auto &) { return v.screenshotRequested; } },
		};
		StartPaused();
		for (auto &c : cases)
		{
			// Clears the tip of the row before. Without this, a key that should show none would
			// appear to show the old one.
			Model().SetInfoTip(String());
			Key(c.scan, c.key, c.shift, c.ctrl);
			EXPECT_TRUE(c.holds(View(), Model(), Sim())) << c.name;
			EXPECT_EQ(Model().GetInfoTip(), c.tip ? StringFromUtf8(c.tip) : String()) << c.name;
		}
	}

	// The key map above gets "Velocity Display" from the same keys, since F3 has been pressed
	// twice by then and the debug lines are off.
	TEST_F(GameViewKeysTest, ShiftAndOneIsTheLifePresetOnlyWithTheDebugHud)
	{
		StartPaused();
		Key(ui::ScanF3);
		Key(0, '1', true);
		EXPECT_EQ(Model().GetInfoTip(), String("Life Gradient Display"));
	}

	TEST_F(GameViewKeysTest, AirAndPressureKeys)
	{
		StartPaused();
		Sim().pressure[10][10] = 5.0f;
		Sim().velocityX[10][10] = 2.0f;
		Key(ui::ScanI, 'i');
		EXPECT_FLOAT_EQ(Sim().pressure[10][10], -5.0f);
		EXPECT_FLOAT_EQ(Sim().velocityX[10][10], -2.0f);
		// Glass with a value in tmp3 shows that the equals key resets more than the air: the value
		// must go back to 0 together with the pressure.
		int glass = Sim().CreateParticle(-1, 50, 50, PT_GLAS, -1);
		Sim().parts[glass].tmp3 = 7;
		Key(ui::ScanEquals, '=');
		EXPECT_FLOAT_EQ(Sim().pressure[10][10], 0.0f);
		EXPECT_EQ(Sim().parts[glass].tmp3, 0);
		// Far from the ambient temperature, so that Ctrl+U has something to undo. The result is
		// compared with the setting itself, not with a fixed number.
		Sim().ambientHeat[3][3] = 1000.0f;
		Key(ui::ScanU, 'u', false, true);
		EXPECT_FLOAT_EQ(Sim().ambientHeat[3][3], Sim().airField->ambientAirTemp);
		// Brackets size the brush by a fifth, or by one with Alt.
		Model().GetBrush().SetRadius({ 10, 10 });
		// A fifth of 10 is 2, so the radius becomes 12. With Alt the next key takes off one and
		// leaves 11, where a fifth of 12 would have taken off two.
		Key(ui::ScanRightBracket, ']');
		EXPECT_EQ(Model().GetBrush().GetRadius(), Vec2<int>(12, 12));
		Key(ui::ScanLeftBracket, '[', false, false, true);
		EXPECT_EQ(Model().GetBrush().GetRadius(), Vec2<int>(11, 11));
	}

	TEST_F(GameViewKeysTest, HeldKeysRepeatOnlyTheNudgeWhilePlacing)
	{
		StartPaused();
		// The last argument marks the press as a repeat. Had Y reacted, the air mode would be 1
		// now.
		Key(ui::ScanY, 'y', false, false, false, true);
		EXPECT_EQ(Sim().airField->airMode, 0);
		Sim().CreateParticle(-1, 100, 100, PT_DUST, -1);
		Key(ui::ScanC, 'c', false, true);
		// Fills the clipboard, so that Ctrl+V has something to place.
		Drag({ { 100, 100 }, { 110, 110 } });
		Key(ui::ScanV, 'v', false, true);
		ASSERT_EQ(View().selectMode, GameView::SelectMode::placeSave);
		for (int i = 0; i < 3; i++)
		{
			// Repeats move the save one cell each: three to the left and one up add up to (-3,
			// -1).
			Key(0, ui::KeyLeft, false, false, false, true);
		}
		Key(0, ui::KeyUp, false, false, false, true);
		EXPECT_EQ(View().placeSaveOffset, Vec2<int>(-3, -1));
		// R does not repeat; Shift+R mirrors, Ctrl+Shift+R flips, and each resets the nudge.
		Key(ui::ScanR, 'r', false, false, false, true);
		// The repeated R has done nothing, so the mirror below starts from an unturned save.
		EXPECT_EQ(View().placeSaveTransform, Mat2<int>::Identity());
		Key(ui::ScanR, 'r', true);
		EXPECT_EQ(View().placeSaveTransform, (Mat2<int>{ -1, 0, 0, 1 }));
		// The nudge of (-3, -1) is gone, because a new transform starts again from no offset.
		EXPECT_EQ(View().placeSaveOffset, Vec2<int>(0, 0));
		// The flip is added to the mirror and does not replace it, so both axes are negative
		// afterwards.
		Key(ui::ScanR, 'r', true, true);
		EXPECT_EQ(View().placeSaveTransform, (Mat2<int>{ -1, 0, 0, -1 }));
		// K ends placing and opens the stamp browser.
		std::vector<std::string> deleted;
		int browsers = 0;
		// Stands in for the maker of the real browser and counts its calls, so that opening it
		// twice would be noticed.
		controller->screens.stampBrowser = [&](ScreenMakers::Done) {
			browsers++;
			return std::make_unique<TestStamps>("stamps", deleted);
		};
		Key(ui::ScanK, 'k');
		// Placing has to end before the browser takes over, or the view would still hold a save
		// under the pointer behind it.
		EXPECT_EQ(View().selectMode, GameView::SelectMode::none);
		EXPECT_EQ(browsers, 1);
		ASSERT_NE(controller->stampBrowserController, nullptr);
		EXPECT_EQ(engine.activeWindow, controller->stampBrowserController->GetView());
		// The browser is let go while the list and the counter of this test are still in scope.
		controller->stampBrowserController.reset();
	}

	TEST_F(GameViewKeysTest, LWithoutStampsOpensTheStampBrowserAndCtrlAShowsAuthorshipOnlyWhenLoggedIn)
	{
		StartPaused();
		// No user has been set, so Ctrl+A must bring up no dialogue.
		Key(ui::ScanA, 'a', false, true);
		EXPECT_TRUE(DialogueTexts().empty());
		std::vector<std::string> deleted;
		int browsers = 0;
		controller->screens.stampBrowser = [&](ScreenMakers::Done) {
			browsers++;
			return std::make_unique<TestStamps>("stamps", deleted);
		};
		// The test has made no stamp, so L has no newest one to place and turns to the browser
		// instead.
		Key(ui::ScanL, 'l');
		EXPECT_EQ(browsers, 1);
		ASSERT_NE(controller->stampBrowserController, nullptr);
		// The maker being called is not enough: the browser must also be the window that receives
		// input.
		EXPECT_EQ(engine.activeWindow, controller->stampBrowserController->GetView());
		controller->stampBrowserController.reset();
	}

	TEST_F(GameViewKeysTest, CtrlChangesTheOpenAndSaveButtons)
	{
		StartPaused();
		// Holding Ctrl switches the buttons at once, with no click needed. The open button then
		// offers files from the disk and turns its background from black to white, so that the
		// change can be seen.
		HoldModifiers(false, true);
		EXPECT_EQ(View().openButton->toolTip, String("Open a simulation from your hard drive."));
		EXPECT_EQ(View().openButton->style.backgroundInactive, 0xFFFFFFFFu);
		EXPECT_TRUE(View().saveButton->enabled);
		// The release must undo both the tip and the colour, or the button would promise one
		// source and open another.
		ReleaseModifiers();
		EXPECT_EQ(View().openButton->toolTip, String("Find & open a simulation. Hold Ctrl to load offline saves."));
		EXPECT_EQ(View().openButton->style.backgroundInactive, 0xFF000000u);
	}
}
