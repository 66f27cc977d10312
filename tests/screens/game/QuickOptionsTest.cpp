// The six quick options of the game screen: their buttons, what a click does and what the
// buttons show.
#include "GameInputSupport.h"
#include "lua/console/CommandInterface.h"
#include "screens/game/QuickOption.h"
#include "simulation/GravitySolver.h"

using namespace game_test;

namespace
{
	// An interpreter whose script lines do nothing.
	class SilentInterpreter : public CommandInterface
	{
	public:
		using CommandInterface::CommandInterface;

	protected:
		// Returning 0 without reading the script keeps any line handed to this interpreter from
		// changing the simulation or the screens.
		int RunScriptLine(const String &) override
		{
			return 0;
		}
	};

	class QuickOptionsTest : public GameInputTest
	{
	protected:
		// Finds a button by its caption at the moment of the call, so a test that rebuilds the
		// options still gets a current one. A caption that is not there records a failure and
		// yields the first button, which keeps the reference valid; the list must therefore not be
		// empty.
		ui::Button &Option(const char *icon)
		{
			for (auto *button : View().quickOptionButtons)
			{
				if (button->buttonText == StringFromUtf8(icon))
				{
					return *button;
				}
			}
			ADD_FAILURE() << "no option " << icon;
			return *View().quickOptionButtons.front();
		}
	};

	TEST_F(QuickOptionsTest, SixButtonsDownTheRightEdge)
	{
		StartPaused();
		auto &buttons = View().quickOptionButtons;
		// An assertion, since the loop below indexes six entries whatever the size.
		ASSERT_EQ(buttons.size(), 6u);
		const char *icons[] = { "P", "G", "D", "N", "A", "C" };
		for (int i = 0; i < 6; i++)
		{
			EXPECT_EQ(buttons[i]->buttonText, StringFromUtf8(icons[i]));
			// Buttons of 15 pixels at a pitch of 16 leave one pixel between them: the tops are 1,
			// 17, 33, 49, 65 and 81.
			EXPECT_EQ(buttons[i]->position, Vec2<int>(613, 1 + 16 * i)) << icons[i];
			EXPECT_EQ(buttons[i]->size, Vec2<int>(15, 15));
		}
		auto &options = Model().GetQuickOptions();
		EXPECT_EQ(options[1]->GetDescription(), String("Draw gravity field \bg(ctrl+g)"));
		EXPECT_EQ(options[5]->GetDescription(), String("Show Console \bg(~)"));
		// Decorations are on at start.
		EXPECT_TRUE(buttons[2]->toggle);
		EXPECT_FALSE(buttons[0]->toggle);
	}

	TEST_F(QuickOptionsTest, AmbientHeatTwiceComesBackAndTellsEachState)
	{
		StartPaused();
		// The starting value is read, not assumed, so the expected tips follow from it: a nonzero
		// start must give Off first and On after the second click.
		int start = Sim().aheat_enable;
		Click(&Option("A"));
		EXPECT_NE(Sim().aheat_enable, start);
		EXPECT_EQ(Model().GetInfoTip(), start ? String("Ambient Heat: Off") : String("Ambient Heat: On"));
		EXPECT_EQ(Option("A").toggle, Sim().aheat_enable != 0);
		Click(&Option("A"));
		EXPECT_EQ(Sim().aheat_enable, start);
		EXPECT_EQ(Model().GetInfoTip(), start ? String("Ambient Heat: On") : String("Ambient Heat: Off"));
	}

	TEST_F(QuickOptionsTest, NewtonianGravityOffRemovesTheSolver)
	{
		StartPaused();
		Sim().EnableNewtonianGravity(true);
		// The line above changes the simulation without a click, so the buttons have to be
		// refreshed before the toggle can be relied on.
		Model().UpdateQuickOptions();
		ASSERT_TRUE(Option("N").toggle);
		Click(&Option("N"));
		EXPECT_EQ(Sim().gravitySolver, nullptr);
		EXPECT_EQ(Model().GetInfoTip(), String("Newtonian Gravity: Off"));
		EXPECT_FALSE(Option("N").toggle);
	}

	TEST_F(QuickOptionsTest, GravityFieldAndDecorationsToggleTheRenderSettings)
	{
		StartPaused();
		// The two options start in opposite states, so a single click each covers turning on (G)
		// and turning off (D).
		Click(&Option("G"));
		EXPECT_TRUE(Model().GetRenderSettings().gravityFieldEnabled);
		EXPECT_EQ(Model().GetInfoTip(), String("Gravity Grid: On"));
		EXPECT_TRUE(Option("G").toggle);
		Click(&Option("D"));
		EXPECT_FALSE(Model().GetDecorationsEnabled());
		EXPECT_EQ(Model().GetInfoTip(), String("Decorations Layer: Off"));
		EXPECT_FALSE(Option("D").toggle);
	}

	TEST_F(QuickOptionsTest, AChangeFromOutsideShowsAfterTheNextUpdate)
	{
		StartPaused();
		Click(&Option("P"));
		EXPECT_EQ(Sim().prettyPowders, 1);
		EXPECT_TRUE(Option("P").toggle);
		Sim().prettyPowders = 0;
		// The button still shows its stored state here; only the update below reads the simulation
		// again.
		EXPECT_TRUE(Option("P").toggle);
		Model().UpdateQuickOptions();
		EXPECT_FALSE(Option("P").toggle);
	}

	TEST_F(QuickOptionsTest, TheConsoleOptionNeverShowsAsOn)
	{
		StartPaused();
		SilentInterpreter interpreter(controller.get(), &Model());
		host.commandInterface = &interpreter;
		std::vector<std::string> deleted;
		std::vector<CommandInterface *> consoles;
		// Replaces the factory for the console screen, so the click builds a test screen and the
		// interpreter it was given is recorded by address.
		controller->screens.console = [&](CommandInterface &given) {
			consoles.push_back(&given);
			return std::make_unique<TestScreen<ScreenController>>("console", deleted);
		};
		Click(&Option("C"));
		EXPECT_FALSE(Option("C").toggle);
		// The click opened the console on the host's interpreter.
		EXPECT_EQ(consoles, (std::vector<CommandInterface *>{ &interpreter }));
		ASSERT_NE(controller->consoleController, nullptr);
		EXPECT_EQ(engine.activeWindow, controller->consoleController->GetView());
		// The console screen goes first and the host's pointer next, while the interpreter and the
		// list given to the screen still exist. Both are locals of this test, and the fixture's
		// controller outlives them.
		controller->consoleController.reset();
		host.commandInterface = nullptr;
	}

	TEST_F(QuickOptionsTest, RebuildingReplacesTheOptions)
	{
		StartPaused();
		Model().BuildQuickOptionMenu(controller.get());
		// Six again, not twelve: a rebuild replaces the old buttons. The click that follows shows
		// that the new ones are wired to their options.
		ASSERT_EQ(View().quickOptionButtons.size(), 6u);
		Click(&Option("A"));
		EXPECT_TRUE(Option("A").toggle == (Sim().aheat_enable != 0));
	}
}
