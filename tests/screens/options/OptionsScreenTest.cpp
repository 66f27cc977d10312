// The options screen over the whole game screen: what each control applies and stores,
// the temperature box, the start-up status line, closing, and the custom gravity window.
#include "../game/GameScreenTestSupport.h"
#include "client/http/requestmanager/RequestManager.h"
#include "graphics/renderer/Renderer.h"
#include "interface/Checkbox.h"
#include "interface/ConfirmPrompt.h"
#include "interface/DirectionSelector.h"
#include "interface/DropDown.h"
#include "interface/InformationMessage.h"
#include "interface/ScrollPanel.h"
#include "interface/Textbox.h"
#include "screens/options/GravityWindow.h"
#include "screens/options/OptionsController.h"
#include "screens/options/OptionsEnvironment.h"
#include "screens/options/OptionsModel.h"
#include "screens/options/OptionsView.h"
#include "simulation/AirField.h"
#include <cmath>
#include <fstream>
#include <json/json.h>
#include <limits>
#include <sstream>
#include <thread>

namespace
{
	using game_test::GameScreenTest;

	// Fixture that puts the options screen over a running game screen. Tests work the controls and
	// then compare three places: the live simulation or engine, the model, and the preferences
	// file.
	class OptionsScreenTest : public GameScreenTest
	{
	protected:
		OptionsController &Open(const char *prefsText = "{}")
		{
			Start(prefsText);
			// The controller works on the game's own model, preferences and client, so a change in
			// a control can be read back from them directly.
			options = std::make_unique<OptionsController>(Model(), *prefs, *client, environment, [this] { doneCount++; });
			engine.ShowWindow(options->GetView());
			engine.Tick();
			return *options;
		}

		void TearDown() override
		{
			// The options screen uses the game's model and client, so it has to go before the base
			// class tears those down.
			options.reset();
			GameScreenTest::TearDown();
		}

		OptionsView &View() const
		{
			return options->GetOptionsView();
		}

		// The preferences file as it is on disk now.
		Json::Value StoredPrefs() const
		{
			// Opened afresh on each call, so a test sees what has been written and not what the
			// store holds in memory.
			std::ifstream file("vorlix.pref");
			Json::Value root;
			file >> root;
			return root;
		}

		void Pick(ui::DropDown *dropDown, int value)
		{
			// Finds the option by its value, so tests do not depend on the labels. PickOption
			// itself wants the label.
			for (int i = 0; i < int(dropDown->options.size()); i++)
			{
				if (dropDown->options[i].second == value)
				{
					dropDown->PickOption(dropDown->options[i].first);
					return;
				}
			}
			// FAIL returns from this helper only. The calling test is marked as failed but carries
			// on.
			FAIL() << "no option with value " << value;
		}

		// Types text into the focused temperature box unit by unit.
		void TypeTemperature(const String &text)
		{
			auto *box = View().ambientAirTempTextBox;
			View().FocusComponent(box);
			box->SetText(String());
			// One input event per unit makes the box handle each intermediate text. "300" passes
			// through "3" and "30" on the way.
			for (auto unit : text)
			{
				box->OnTextInput(String(1, unit));
			}
		}

		void LeaveTemperatureBox()
		{
			// Moving the focus away is what makes the box settle its text: the value is applied,
			// clamped if need be, and written back with its unit.
			View().FocusComponent(View().okButton);
		}

		// Declared before the controller that is built with it, and filled in by tests before they
		// build one.
		OptionsEnvironment environment;
		std::unique_ptr<OptionsController> options;
		int doneCount = 0;
	};

	// A check box row: ticking it sets the target and, where there is one, the stored key.
	struct CheckboxCase
	{
		const char *name;
		// A pointer to member, so the table names a box without needing the view. The loop applies
		// it to the live view.
		ui::Checkbox *OptionsView::*box;
		// Null for settings of the simulation that this table does not look for in the preferences
		// file.
		const char *key;
		std::function<bool()> target;
	};

	TEST_F(OptionsScreenTest, EveryCheckboxAppliesAndStoresAtOnce)
	{
		Open();
		auto &sim = Model().GetSimulation();
		// Each target reads the live setting, not the control. Heat is the reverse of
		// legacyEnable, so its row negates the flag to make ticked mean on.
		std::vector<CheckboxCase> cases = {
			{ "heat", &OptionsView::heatSimulation, nullptr, [&sim] { return !sim.legacyEnable; } },
			{ "newtonian", &OptionsView::newtonianGravity, nullptr, [&sim] { return bool(sim.gravitySolver); } },
			{ "ambient heat", &OptionsView::ambientHeatSimulation, nullptr, [&sim] { return bool(sim.aheat_enable); } },
			{ "water", &OptionsView::waterEqualisation, nullptr, [&sim] { return bool(sim.waterEEnabled); } },
			{ "resizable", &OptionsView::resizable, "Resizable", [this] { return engine.resizable; } },
			{ "fullscreen", &OptionsView::fullscreen, "Fullscreen", [this] { return engine.fullscreen; } },
			{ "alt fullscreen", &OptionsView::altFullscreen, "AltFullscreen", [this] { return engine.altFullscreen; } },
			{ "integer", &OptionsView::forceIntegerScaling, "ForceIntegerScaling", [this] { return engine.forceIntegerScaling; } },
			{ "blurry", &OptionsView::blurryScaling, "BlurryScaling", [this] { return engine.blurryScaling; } },
			{ "fast quit", &OptionsView::fastQuit, "FastQuit", [this] { return engine.fastQuit; } },
			{ "global quit", &OptionsView::globalQuit, "GlobalQuit", [this] { return engine.globalQuit; } },
			{ "avatars", &OptionsView::showAvatars, "ShowAvatars", [this] { return engine.showAvatars; } },
			{ "momentum", &OptionsView::momentumScroll, "MomentumScroll", [this] { return engine.momentumScroll; } },
			{ "sticky", &OptionsView::mouseClickRequired, "MouseClickRequired", [this] { return Model().GetMouseClickRequired(); } },
			{ "pressure", &OptionsView::includePressure, "Simulation.IncludePressure", [this] { return Model().GetIncludePressure(); } },
			{ "circle", &OptionsView::perfectCircle, "PerfectCircleBrush", [this] { return Model().GetPerfectCircle(); } },
			{ "grave", &OptionsView::graveExitsConsole, "GraveExitsConsole", [this] { return engine.graveExitsConsole; } },
			{ "threaded", &OptionsView::threadedRendering, "Renderer.SeparateThread", [this] { return Model().GetSeparateThread(); } },
			{ "redirect", &OptionsView::redirectStd, "RedirectStd", [this] { return client->GetRedirectStd(); } },
		};
		for (auto &row : cases)
		{
			SCOPED_TRACE(row.name);
			auto *box = View().*row.box;
			// Both values are worked out before the first click. A box that starts unticked gives
			// true, then false, so each row tests both directions and leaves the setting as it
			// found it.
			for (bool ticked : { !box->isChecked, box->isChecked })
			{
				box->OnMouseClick(2, 2, ui::MouseButtonLeft);
				EXPECT_EQ(box->isChecked, ticked);
				EXPECT_EQ(row.target(), ticked);
				if (row.key)
				{
					// In the file when the click returns.
					EXPECT_EQ(PreferencesStore::GetValue(StoredPrefs(), row.key), Json::Value(ticked));
				}
			}
		}
	}

	TEST_F(OptionsScreenTest, DropDownsApplyTheChosenValue)
	{
		Open();
		auto &sim = Model().GetSimulation();
		// The numbers in these calls are option values, not positions in the list.
		Pick(View().airMode, 3);
		EXPECT_EQ(sim.airField->airMode, 3);
		Pick(View().edgeMode, 1);
		EXPECT_EQ(sim.edgeMode, 1);
		EXPECT_EQ(Model().GetEdgeMode(), 1);
		// Checked in the file as well as in the simulation, since a choice has to outlast the
		// session.
		EXPECT_EQ(StoredPrefs()["Simulation"]["EdgeMode"], 1);
		Pick(View().temperatureScale, 2);
		EXPECT_EQ(Model().GetTemperatureScale(), 2);
		EXPECT_EQ(StoredPrefs()["Renderer"]["TemperatureScale"], 2);
		// Gamma 1.8.
		Pick(View().decoSpace, 3);
		EXPECT_EQ(sim.decoSpace, 3);
		EXPECT_EQ(StoredPrefs()["Simulation"]["DecoSpace"], 3);
		Pick(View().scale, 1);
		EXPECT_EQ(engine.scale, 1);
		EXPECT_EQ(StoredPrefs()["Scale"], 1);
	}

	TEST_F(OptionsScreenTest, ControlsShowTheLiveSettingsWhenOpened)
	{
		Start();
		auto &sim = Model().GetSimulation();
		// These are set before the controller exists, because the test is about what the controls
		// read when they are built.
		sim.airField->airMode = 4;
		sim.gravityMode = 2;
		sim.legacyEnable = 1;
		engine.fullscreen = true;
		options = std::make_unique<OptionsController>(Model(), *prefs, *client, environment, nullptr);
		// optionIndex is a position in the list, so it is turned back into the option's value
		// before comparing.
		EXPECT_EQ(View().airMode->options[View().airMode->optionIndex].second, 4);
		EXPECT_EQ(View().gravityMode->options[View().gravityMode->optionIndex].second, 2);
		EXPECT_FALSE(View().heatSimulation->isChecked);
		EXPECT_TRUE(View().fullscreen->isChecked);
	}

	TEST_F(OptionsScreenTest, ScaleOptionsFollowTheDisplay)
	{
		struct Case
		{
			Vec2<int> display;
			int scale;
			std::vector<std::pair<String, int>> expected;
		};
		// One unit of scale is 629 by 424. At scale 2 that is 1258 by 848, so a display of 1257
		// misses it by one column and offers only 1. A scale in use that does not fit is still
		// listed, as "current".
		std::vector<Case> cases = {
			// 3 x 424 exceeds 1080.
			{ { 1920, 1080 }, 1, { { "1", 1 }, { "2", 2 } } },
			{ { 1920, 1080 }, 4, { { "1", 1 }, { "2", 2 }, { "current", 4 } } },
			{ { 1258, 848 }, 2, { { "1", 1 }, { "2", 2 } } },
			{ { 1257, 848 }, 1, { { "1", 1 } } },
		};
		Start();
		for (auto &row : cases)
		{
			environment.usableDisplay = row.display;
			engine.scale = row.scale;
			// The list is made from the display size and scale at hand, so each row builds a new
			// controller after changing both.
			options = std::make_unique<OptionsController>(Model(), *prefs, *client, environment, nullptr);
			EXPECT_EQ(View().scale->options, row.expected);
		}
	}

	TEST_F(OptionsScreenTest, TypingAValidTemperatureAppliesEachStep)
	{
		Open();
		// Option 0 is Kelvin, so a bare number needs no conversion.
		Pick(View().temperatureScale, 0);
		TypeTemperature("300");
		auto &sim = Model().GetSimulation();
		EXPECT_FLOAT_EQ(sim.airField->ambientAirTemp, 300.0f);
		EXPECT_FLOAT_EQ(Model().GetAmbientAirTemp(), 300.0f);
		EXPECT_DOUBLE_EQ(StoredPrefs()["Simulation"]["AmbientAirTemp"].asDouble(), 300.0);
		// Typing left the text alone.
		EXPECT_EQ(View().ambientAirTempTextBox->GetText(), String("300"));
		// An empty preview means the text was accepted. A rejected one would show a question mark.
		EXPECT_EQ(View().ambientAirTempPreview->buttonText, String());
	}

	TEST_F(OptionsScreenTest, TemperatureTexts)
	{
		struct Case
		{
			const char *text;
			int scale;
			// Kelvin applied when leaving the box; none when the text changes nothing.
			std::optional<float> applied;
			// Accepted text is rewritten in the chosen scale with two decimals. Rejected text
			// stays as typed.
			const char *shownAfterLeaving;
		};
		// A unit in the text wins over the chosen scale: "32F" on the Celsius scale is 273.15 K
		// and shows as 0.00C. Without a unit the scale decides, so "0" in Fahrenheit is 255.372 K.
		// Results are clamped to 0 to 9999 K, which turns -300C into -273.15C. An empty box gives
		// 295.15 K. Lower-case units, a unit alone and values that are not finite are rejected.
		std::vector<Case> cases = {
			{ "-5C", 0, 268.15f, "268.15K" },
			{ "25c", 0, std::nullopt, "25c" },
			{ "K", 0, std::nullopt, "K" },
			{ "nan", 0, std::nullopt, "nan" },
			{ "inf", 0, std::nullopt, "inf" },
			{ "1e999", 0, std::nullopt, "1e999" },
			{ "", 0, 295.15f, "295.15K" },
			{ "10000", 0, 9999.0f, "9999.00K" },
			{ "-300C", 1, 0.0f, "-273.15C" },
			{ "32F", 1, 273.15f, "0.00C" },
			{ "0", 2, 255.372f, "0.00F" },
		};
		Open();
		auto &sim = Model().GetSimulation();
		for (auto &row : cases)
		{
			SCOPED_TRACE(row.text);
			Pick(View().temperatureScale, row.scale);
			// A starting value that no row produces, so a rejected text shows by leaving 400 in
			// place.
			Model().SetAmbientAirTemp(400.0f);
			View().FocusComponent(View().ambientAirTempTextBox);
			View().ambientAirTempTextBox->SetText(StringFromUtf8(row.text));
			LeaveTemperatureBox();
			EXPECT_NEAR(sim.airField->ambientAirTemp, row.applied.value_or(400.0f), 0.01f);
			EXPECT_EQ(View().ambientAirTempTextBox->GetText(), StringFromUtf8(row.shownAfterLeaving));
		}
	}

	TEST_F(OptionsScreenTest, OutOfRangeWhileTypingShowsTheQuestionMarkAndAppliesNothing)
	{
		Open();
		Pick(View().temperatureScale, 0);
		auto &sim = Model().GetSimulation();
		// 10000 is past the limit of 9999. It would be clamped on leaving the box, but the focus
		// stays here, so the value is only flagged.
		TypeTemperature("10000");
		// 1, 10, 100 and 1000 were applied on the way; the last key applies nothing.
		EXPECT_EQ(sim.airField->ambientAirTemp, 1000.0f);
		EXPECT_EQ(View().ambientAirTempPreview->buttonText, String("?"));
		// The swatch turns opaque black, as there is no temperature to take a colour from.
		EXPECT_EQ(View().ambientAirTempPreview->style.backgroundInactive, 0xFF000000u);
		EXPECT_EQ(View().ambientAirTempTextBox->GetText(), String("10000"));
	}

	TEST_F(OptionsScreenTest, TheTemperatureBoxHoldsNineCharacters)
	{
		Open();
		// Ten digits are typed one by one, and the tenth is dropped.
		TypeTemperature("1234567890");
		EXPECT_EQ(View().ambientAirTempTextBox->GetText(), String("123456789"));
	}

	TEST_F(OptionsScreenTest, CelsiusShowsTwentyTwoDegreesWithTheDarkenedGradientColour)
	{
		Open();
		Pick(View().temperatureScale, 1);
		Model().SetAmbientAirTemp(295.15f);
		// The model was changed behind the screen's back, so the screen has to be told before its
		// box shows the new value.
		options->GetModel().NotifySettingsChanged();
		EXPECT_EQ(View().ambientAirTempTextBox->GetText(), String("22.00C"));
		RGB colour = Renderer::heatGradient[30];
		// Each channel is cut to 0.7 of the gradient's and truncated to a whole number, in the
		// same way as the preview, so the packed colours match exactly.
		RGBA expected(int(colour.red * 0.7f), int(colour.green * 0.7f), int(colour.blue * 0.7f), 255);
		EXPECT_EQ(View().ambientAirTempPreview->style.backgroundInactive, expected.Pack());
	}

	TEST_F(OptionsScreenTest, ChangingTheScaleRewritesTheBoxOnlyWhileItHasNoFocus)
	{
		Open();
		Model().SetAmbientAirTemp(295.15f);
		// 295.15 K is 22 degrees Celsius, or 22 x 1.8 + 32 = 71.6 Fahrenheit. The box has no
		// focus, so it is rewritten.
		Pick(View().temperatureScale, 2);
		EXPECT_EQ(View().ambientAirTempTextBox->GetText(), String("71.60F"));
		// This leaves the focus in the box. The change of scale below must then not overwrite what
		// the user is typing.
		TypeTemperature("30");
		Pick(View().temperatureScale, 0);
		EXPECT_EQ(View().ambientAirTempTextBox->GetText(), String("30"));
	}

	TEST_F(OptionsScreenTest, StartupStatusTexts)
	{
		EXPECT_EQ(StartupRequestStatusText(0, 0, std::nullopt), String("\bg - Not yet fetched"));
		EXPECT_EQ(StartupRequestStatusText(1, 0, std::nullopt), String("\bg - In progress..."));
		EXPECT_EQ(StartupRequestStatusText(2, 2, std::nullopt), String("\bg - OK, 2 notifications fetched"));
		EXPECT_EQ(StartupRequestStatusText(3, 0, ByteString("no route")), String("\bg - Failed: no route"));
		EXPECT_EQ(StartupRequestStatusText(3, 0, std::nullopt), String("\bg - Failed: ???"));
	}

	TEST_F(OptionsScreenTest, EveryWayOfClosingRunsTheCompletionOnce)
	{
		Open();
		struct Way
		{
			const char *name;
			std::function<void()> close;
		};
		std::vector<Way> ways = {
			{ "OK", [this] { Click(View().okButton); } },
			{ "Enter", [this] { engine.Tick(); View().DoKeyPress(ui::KeyReturn, 0, false, false, false, false); } },
			{ "Escape", [this] { engine.Tick(); View().DoKeyPress(ui::KeyEscape, 0, false, false, false, false); } },
			{ "outside", [this] { Click(Vec2<int>{ 2, 2 }); } },
		};
		int expected = 0;
		for (auto &way : ways)
		{
			SCOPED_TRACE(way.name);
			// The same view is shown again for each way, since the one before has closed it.
			engine.ShowWindow(options->GetView());
			engine.Tick();
			way.close();
			// The count must rise by exactly one each time, so a way that ran the completion twice
			// or not at all is caught.
			EXPECT_EQ(doneCount, ++expected);
			EXPECT_TRUE(options->HasExited());
			EXPECT_NE(engine.activeWindow, options->GetView());
		}
	}

	TEST_F(OptionsScreenTest, FetchNowWithTheNetworkDisabledReportsTheFailure)
	{
		// The last argument disables the network. The manager must exist before the fetch, and
		// being local it is destroyed when the test body ends.
		auto manager = RequestManager::Create("", "", "", true);
		Open();
		View().fetchNow->actionCallback.action();
		// Gives the request up to 50 rounds of 10 ms, about half a second, and stops early once it
		// is no longer in progress.
		for (int i = 0; i < 50 && client->GetStartupRequestStatus() == StartupRequestStatus::inProgress; i++)
		{
			client->Tick();
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		// The status label follows the client's state on a tick of the engine, so one is run
		// before the text is read.
		engine.Tick();
		EXPECT_EQ(View().startupRequestStatus->GetText(), String("\bg - Failed: network disabled upon request"));
		// The client's requests go before the request manager does.
		options.reset();
		controller.reset();
		client.reset();
	}

	TEST_F(OptionsScreenTest, TheMigrationButtonNeedsASharedDirectory)
	{
		Start();
		options = std::make_unique<OptionsController>(Model(), *prefs, *client, environment, nullptr);
		// The environment has no directories set yet, so there is nowhere to migrate to.
		EXPECT_FALSE(View().migrate->enabled);
		environment.startDirectory = Platform::GetCwd();
		environment.sharedDataDirectory = Platform::GetCwd();
		// Built again so that the button is set up from the changed environment.
		options = std::make_unique<OptionsController>(Model(), *prefs, *client, environment, nullptr);
		EXPECT_TRUE(View().migrate->enabled);
	}

	TEST_F(OptionsScreenTest, MigrationAsksWithBothPathsThenReports)
	{
		// Both paths are the working directory, so the question below names the same path twice.
		environment.startDirectory = Platform::GetCwd();
		environment.sharedDataDirectory = Platform::GetCwd();
		Open();
		View().migrate->actionCallback.action();
		auto *prompt = dynamic_cast<ConfirmPrompt *>(engine.activeWindow);
		ASSERT_NE(prompt, nullptr);
		auto texts = game_test::LabelTexts(prompt);
		ASSERT_GE(texts.size(), 2u);
		EXPECT_EQ(texts[0], String("Do Migration?"));
		String path = StringFromUtf8(environment.startDirectory);
		// The whole text is compared, including the codes that colour the paths and switch back to
		// white.
		EXPECT_EQ(texts[1], "This will migrate all stamps, saves, and scripts from\n\bt" + path + "\bw\nto the shared data directory at\n\bt" + path + "\bw\n\nFiles that already exist will not be overwritten.");
		engine.Tick();
		// Return accepts the question, which runs the migration and leaves its report as the
		// active window.
		prompt->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
		auto *report = dynamic_cast<InformationMessage *>(engine.activeWindow);
		ASSERT_NE(report, nullptr);
		auto reportTexts = game_test::LabelTexts(report);
		// The title is searched for by its text. Of the other label only the presence is checked.
		EXPECT_NE(std::find(reportTexts.begin(), reportTexts.end(), String("Migration Complete")), reportTexts.end());
		EXPECT_EQ(reportTexts.size(), 2u);
		engine.Tick();
		report->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
		// Closing the report leads back to the options screen, not out of it.
		EXPECT_EQ(engine.activeWindow, options->GetView());
	}

	TEST_F(OptionsScreenTest, ChoosingCustomSetsTheModeAndOpensTheGravityWindow)
	{
		Open();
		auto &sim = Model().GetSimulation();
		// A vector of length 1 pointing down the Y axis, set directly in the simulation, so the
		// screen is notified before the drop-down is used.
		sim.customGravityX = 0;
		sim.customGravityY = 1;
		options->GetModel().NotifySettingsChanged();
		// Value 3 is the custom mode. Picking it sets the mode at once, and the window then edits
		// only the vector.
		Pick(View().gravityMode, 3);
		EXPECT_EQ(sim.gravityMode, 3);
		auto *window = dynamic_cast<GravityWindow *>(engine.activeWindow);
		ASSERT_NE(window, nullptr);
		EXPECT_EQ(window->valuesLabel->GetText(), String("X:0.0 Y:1.0 Total:1.0"));
		// The pad uses 20 units of offset for a gravity of 1.0, so Y 1.0 puts the point at 20.
		EXPECT_EQ(window->selector->current.offset, Vec2<int>(0, 20));
		engine.Tick();
		window->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
		EXPECT_EQ(engine.activeWindow, options->GetView());
		// Accepting without moving the point gives back the vector the window was opened with.
		EXPECT_FLOAT_EQ(sim.customGravityX, 0.0f);
		EXPECT_FLOAT_EQ(sim.customGravityY, 1.0f);
	}

	TEST_F(OptionsScreenTest, GravityWindowShowsAndAppliesWhatThePadHolds)
	{
		struct Case
		{
			const char *name;
			float x, y;
			const char *label;
			float appliedX, appliedY;
		};
		const float nan = std::numeric_limits<float>::quiet_NaN();
		const float inf = std::numeric_limits<float>::infinity();
		// The vector is held to a length of 2. For 1e30 on both axes that leaves 2 / 1.414 = 1.4
		// each, with the direction kept. One component that is not a number clears both, even
		// though Y is 1.
		std::vector<Case> cases = {
			{ "beyond the rim", 3, 0, "X:2.0 Y:0.0 Total:2.0", 2, 0 },
			{ "not a number", nan, 1, "X:0.0 Y:0.0 Total:0.0", 0, 0 },
			{ "infinite", -inf, 0, "X:-2.0 Y:0.0 Total:2.0", -2, 0 },
			{ "huge", 1e30f, 1e30f, "X:1.4 Y:1.4 Total:2.0", 1.4f, 1.4f },
		};
		Open();
		auto &sim = Model().GetSimulation();
		for (auto &row : cases)
		{
			SCOPED_TRACE(row.name);
			sim.customGravityX = row.x;
			sim.customGravityY = row.y;
			// Opened directly, without the drop-down, so each row can pass in its own raw values.
			// Return closes it again below.
			auto *window = new GravityWindow({ -1, -1 }, row.x, row.y, options->GetModel());
			EXPECT_EQ(window->valuesLabel->GetText(), StringFromUtf8(row.label));
			engine.Tick();
			window->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
			// The pad holds whole offsets at 20 to 1.0, so a step is 0.05 and the applied value
			// may be off by up to that much.
			EXPECT_NEAR(sim.customGravityX, row.appliedX, 0.05f);
			EXPECT_NEAR(sim.customGravityY, row.appliedY, 0.05f);
		}
	}

	TEST_F(OptionsScreenTest, EscapeInTheGravityWindowKeepsTheVectorAndTheMode)
	{
		Open();
		auto &sim = Model().GetSimulation();
		sim.customGravityX = 0.5f;
		sim.customGravityY = 0;
		options->GetModel().NotifySettingsChanged();
		Pick(View().gravityMode, 3);
		auto *window = dynamic_cast<GravityWindow *>(engine.activeWindow);
		ASSERT_NE(window, nullptr);
		// At 20 units to 1.0 this would be X -1.5 and Y 0.5, clearly different from the stored
		// vector, so a wrongly applied change would show.
		window->selector->SetPosition({ -30, 10 });
		engine.Tick();
		window->DoKeyPress(ui::KeyEscape, 0, false, false, false, false);
		EXPECT_EQ(engine.activeWindow, options->GetView());
		EXPECT_FLOAT_EQ(sim.customGravityX, 0.5f);
		EXPECT_FLOAT_EQ(sim.customGravityY, 0.0f);
		// The mode was set when the option was picked, before the window opened. Escape drops the
		// new vector but does not undo that choice.
		EXPECT_EQ(sim.gravityMode, 3);
	}
}

namespace
{
	TEST_F(OptionsScreenTest, PlatformClipboardRemakesTheBackendAndShowsItsNote)
	{
		bool enabled = false;
		// Records each request to remake the backend, so the test can tell one call from several.
		std::vector<bool> remade;
		// The clipboard setting is played by a local flag, so the test does not switch the real
		// one.
		environment.getNativeClipboard = [&enabled] { return enabled; };
		environment.setNativeClipboard = [&enabled, &remade](bool value) {
			enabled = value;
			remade.push_back(value);
		};
		environment.clipboardExplanation = []() -> std::optional<String> { return String("A note"); };
		Open();
		auto *box = View().nativeClipboard;
		EXPECT_FALSE(box->isChecked);
		box->OnMouseClick(2, 2, ui::MouseButtonLeft);
		// One click asks for exactly one remake, with the new value.
		EXPECT_EQ(remade, std::vector<bool>{ true });
		EXPECT_TRUE(box->isChecked);
		EXPECT_EQ(StoredPrefs()["NativeClipboard"]["Enabled"], true);
		std::vector<String> texts;
		// The note has no member to read, so it is looked for among the labels in the scroll
		// panel.
		game_test::CollectLabelTexts(View().scrollPanel->children, texts);
		EXPECT_NE(std::find(texts.begin(), texts.end(), String("\bgA note")), texts.end());
	}
}
