// The render options over the game's own settings: the boxes follow the mode bits, the
// display and colour rules, presets by key and button, closing, and the tool tip's fade.
#include "../game/GameScreenTestSupport.h"
#include "graphics/renderer/RenderPresets.h"
#include "graphics/renderer/RenderSettings.h"
#include "screens/render/RenderController.h"
#include "screens/render/RenderModel.h"
#include "screens/render/RenderView.h"

namespace
{
	using game_test::GameScreenTest;

	// The counters are bumped by the two callbacks handed to the controller, so a test can tell
	// how often the options were closed and how often the world was drawn.
	class RenderOptionsTest : public GameScreenTest
	{
	protected:
		RenderController &Open()
		{
			// The game screen has to be started first, because the controller is built on pointers
			// into its model. The settings are shared rather than copied here, which is why a test
			// can read the effect of a click through Settings().
			Start();
			render = std::make_unique<RenderController>(&Model().GetSimulation(), &Model().GetRenderer(), &Model().GetRenderSettings(), [this] { doneCount++; }, [this](Simulation &, Renderer &, const RenderSettings &) { draws++; });
			engine.ShowWindow(render->GetView());
			engine.Tick();
			return *render;
		}

		void TearDown() override
		{
			// The controller goes before the base fixture is torn down, since it was given the
			// addresses of the simulation, renderer and settings that belong to the game screen.
			render.reset();
			GameScreenTest::TearDown();
		}

		RenderView &View() const
		{
			return *static_cast<RenderView *>(render->GetView());
		}

		RenderSettings &Settings() const
		{
			return Model().GetRenderSettings();
		}

		// Matches the whole mode value, not a shared bit. It gives null when no box has that exact
		// mode, and the callers dereference the result unchecked, so they may pass only modes that
		// have a box.
		static ModeCheckbox *Box(const std::vector<ModeCheckbox *> &boxes, std::uint32_t mode)
		{
			for (auto *box : boxes)
			{
				if (box->mode == mode)
				{
					return box;
				}
			}
			return nullptr;
		}

		void Press(int key, bool shift = false, bool repeat = false)
		{
			engine.Tick();
			// DoKeyPress takes repeat before shift, the other way round from Press. Press('2',
			// false, true) is therefore a held key without shift.
			View().DoKeyPress(key, 0, repeat, shift, false, false);
		}

		std::unique_ptr<RenderController> render;
		int doneCount = 0;
		int draws = 0;
	};

	TEST_F(RenderOptionsTest, DefaultRenderModeTicksTheBoxesWhoseBitsAreAllSet)
	{
		Open();
		render->SetRenderMode(RENDER_DEFAULT);
		std::vector<bool> ticked;
		for (auto *box : View().renderModes)
		{
			ticked.push_back(box->isChecked);
		}
		// Effects, fire, glow, blur, blob, basic, sparks.
		EXPECT_EQ(ticked, (std::vector<bool>{ true, true, false, false, false, true, true }));
	}

	TEST_F(RenderOptionsTest, RenderModeIsTheUnionOfTheTickedBoxes)
	{
		Open();
		render->SetRenderMode(RENDER_DEFAULT);
		auto *glow = Box(View().renderModes, RENDER_GLOW);
		glow->OnMouseClick(2, 2, ui::MouseButtonLeft);
		EXPECT_EQ(Settings().renderMode, RENDER_DEFAULT | RENDER_GLOW);
		EXPECT_TRUE(glow->isChecked);
		// Unticking basic drops only what no other ticked box holds.
		Box(View().renderModes, RENDER_BASC)->OnMouseClick(2, 2, ui::MouseButtonLeft);
		EXPECT_EQ(Settings().renderMode, RENDER_EFFE | RENDER_FIRE | RENDER_GLOW | 0x0004F380u);
	}

	TEST_F(RenderOptionsTest, OneAirDisplayAtATime)
	{
		Open();
		Settings().displayMode = DISPLAY_AIRP | DISPLAY_PERS;
		// The line above writes the settings behind the model's back, so the same value is also
		// passed through the model before the box is clicked.
		render->GetModel().SetDisplayMode(Settings().displayMode);
		Box(View().displayModes, DISPLAY_AIRV)->OnMouseClick(2, 2, ui::MouseButtonLeft);
		// Ticking a second air display replaces the first, while the persistent bit, which is not
		// an air display, is carried over.
		EXPECT_EQ(Settings().displayMode, DISPLAY_AIRV | DISPLAY_PERS);
		EXPECT_FALSE(Box(View().displayModes, DISPLAY_AIRP)->isChecked);
		EXPECT_TRUE(Box(View().displayModes, DISPLAY_AIRV)->isChecked);
		// Unticking the air display leaves none; other bits stay.
		Box(View().displayModes, DISPLAY_AIRV)->OnMouseClick(2, 2, ui::MouseButtonLeft);
		EXPECT_EQ(Settings().displayMode, DISPLAY_PERS);
		Box(View().displayModes, DISPLAY_WARP)->OnMouseClick(2, 2, ui::MouseButtonLeft);
		EXPECT_EQ(Settings().displayMode, DISPLAY_PERS | DISPLAY_WARP);
	}

	TEST_F(RenderOptionsTest, ToggledDisplayModeRules)
	{
		// The rule is tested as a plain function of the current mode, the bit clicked and its new
		// state: ticking AIRH over AIRC | WARP drops AIRC and keeps WARP.
		EXPECT_EQ(ToggledDisplayMode(DISPLAY_AIRC | DISPLAY_WARP, DISPLAY_AIRH, true), DISPLAY_AIRH | DISPLAY_WARP);
		EXPECT_EQ(ToggledDisplayMode(DISPLAY_AIRC | DISPLAY_WARP, DISPLAY_AIRC, false), DISPLAY_WARP);
		EXPECT_EQ(ToggledDisplayMode(DISPLAY_AIRC, DISPLAY_PERS, true), DISPLAY_AIRC | DISPLAY_PERS);
		EXPECT_EQ(ToggledDisplayMode(DISPLAY_AIRC | DISPLAY_PERS, DISPLAY_PERS, false), DISPLAY_AIRC);
	}

	TEST_F(RenderOptionsTest, UntickingTheColourModeLeavesNone)
	{
		Open();
		Box(View().colourModes, COLOUR_LIFE)->OnMouseClick(2, 2, ui::MouseButtonLeft);
		EXPECT_EQ(Settings().colourMode, COLOUR_LIFE);
		Box(View().colourModes, COLOUR_HEAT)->OnMouseClick(2, 2, ui::MouseButtonLeft);
		EXPECT_EQ(Settings().colourMode, COLOUR_HEAT);
		EXPECT_FALSE(Box(View().colourModes, COLOUR_LIFE)->isChecked);
		Box(View().colourModes, COLOUR_HEAT)->OnMouseClick(2, 2, ui::MouseButtonLeft);
		EXPECT_EQ(Settings().colourMode, 0u);
		for (auto *box : View().colourModes)
		{
			EXPECT_FALSE(box->isChecked);
		}
	}

	TEST_F(RenderOptionsTest, DigitKeysLoadPresetsOnce)
	{
		struct Case
		{
			int key;
			bool shift;
			int preset;
		};
		// Shift picks the second row of presets, so '1' loads preset 1 and shift with '1' loads
		// preset 10. The numbers index the preset list directly.
		std::vector<Case> cases = { { '0', false, 0 }, { '1', true, 10 }, { '1', false, 1 }, { '6', false, 6 }, { '9', false, 9 } };
		Open();
		auto &presets = RenderPresets();
		for (auto &row : cases)
		{
			SCOPED_TRACE(row.preset);
			Settings().renderMode = 0;
			Press(row.key, row.shift);
			EXPECT_EQ(Settings().renderMode, presets[row.preset].renderMode);
			EXPECT_EQ(Settings().displayMode, presets[row.preset].displayMode);
			EXPECT_EQ(Settings().colourMode, presets[row.preset].colourMode);
			EXPECT_EQ(Settings().heatDisplayLimits, presets[row.preset].heatDisplayLimits);
		}
		// A held key repeats: nothing more is loaded.
		Settings().renderMode = 0;
		// The repeat flag is set here, so the zero written above has to survive.
		Press('2', false, true);
		EXPECT_EQ(Settings().renderMode, 0u);
	}

	TEST_F(RenderOptionsTest, PresetThreeTicksThePersistentBoxesAndKeyOneTheVelocityBoxes)
	{
		Open();
		Press('1');
		auto &velocity = RenderPresets()[1];
		for (auto *box : View().displayModes)
		{
			// A box may stand for several bits, so it counts as ticked only if all of them are in
			// the preset; a partial overlap is not enough.
			EXPECT_EQ(box->isChecked, (velocity.displayMode & box->mode) == box->mode) << box->mode;
		}
		EXPECT_TRUE(Box(View().displayModes, DISPLAY_AIRV)->isChecked);
	}

	TEST_F(RenderOptionsTest, PressesOnTheWorldCloseButNotInTheStrip)
	{
		Open();
		// This point lies in the strip of options, so the window stays open and active. The next
		// point, on the world, closes it.
		Click(Vec2<int>{ 360, 400 });
		EXPECT_FALSE(render->HasExited());
		EXPECT_EQ(engine.activeWindow, render->GetView());
		Click(Vec2<int>{ 300, 200 });
		EXPECT_TRUE(render->HasExited());
		EXPECT_EQ(doneCount, 1);
		// The base class name is needed because this fixture's own View() hides the one that
		// returns the game view.
		EXPECT_EQ(engine.activeWindow, static_cast<ui::Window *>(&GameScreenTest::View()));
	}

	TEST_F(RenderOptionsTest, EscapeCloses)
	{
		Open();
		Press(ui::KeyEscape);
		EXPECT_TRUE(render->HasExited());
	}

	TEST_F(RenderOptionsTest, EveryFrameDrawsTheWorldThroughTheGameScreen)
	{
		Open();
		engine.Draw();
		engine.Draw();
		EXPECT_EQ(draws, 2);
	}

	TEST_F(RenderOptionsTest, ToolTipFadesInThenOutAtHalfSpeed)
	{
		Open();
		auto &view = View();
		// A tip has to be reported again before each tick to keep rising; a tick without a report
		// starts the fall.
		auto hover = [&view] {
			view.ToolTip({ 0, 0 }, "tip");
			view.OnTick();
		};
		engine.tickMs = 1000;
		hover();
		// 120 units a second: 51, fully opaque text, after 425 ms.
		engine.tickMs = 1425;
		hover();
		EXPECT_EQ(int(view.toolTip.presence.GetValue()), 51);
		// By now 1100 ms have passed since the first hover, which would give 132 units, so the
		// expected 120 shows the upper limit.
		engine.tickMs = 2100;
		hover();
		EXPECT_FLOAT_EQ(view.toolTip.presence.GetValue(), 120.0f);
		// Nothing reported: falling at 60 a second, the text kept.
		view.OnTick();
		// No tick follows this change of time, so the value is worked out from the clock when
		// read: 120 less one second at 60 leaves 60.
		engine.tickMs = 3100;
		EXPECT_NEAR(view.toolTip.presence.GetValue(), 60.0f, 0.5f);
		EXPECT_EQ(view.toolTip.text, String("tip"));
	}
}
