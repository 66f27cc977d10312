/*
 * Follows an activity window through its life in the engine: constructing one puts it on top,
 * Exit() closes and deletes it, and Hide() and Show() take the same object off and bring it back.
 * The probes write to one shared log, so the order of its entries shows when deletion happens
 * relative to the covered window's events.
 */
#include "InterfaceTestSupport.h"
#include "interface/ActivityWindow.h"
#include "interface/Button.h"

namespace interface_test
{
	class ProbeActivity : public ActivityWindow
	{
	public:
		ProbeActivity(EventLog &log) : ActivityWindow({ -1, -1 }, { 100, 50 }), log(log)
		{
			auto *done = new ui::Button({ 10, 10 }, { 40, 16 }, String("Done"));
			done->SetActionCallback({ .action = [this] { Exit(); } });
			AddComponent(done);
		}

		~ProbeActivity() override
		{
			log.push_back("activity.Deleted");
		}

		void OnTryExit(ui::TryExitReason) override
		{
			Exit();
		}

		void OnMouseUp(int, int, unsigned) override
		{
			log.push_back("activity.MouseUp");
		}

		EventLog &log;
	};

	using ActivityWindowTest = InterfaceTest;

	TEST_F(ActivityWindowTest, OpensOnTopAndExitDeletesItAfterTheEvent)
	{
		auto *game = new ProbeWindow("game", log, { 0, 0 }, { 629, 424 });
		engine.ShowWindow(game);
		engine.Tick();
		auto *activity = new ProbeActivity(log);
		EXPECT_EQ(engine.activeWindow, activity);
		// A position of -1 centres the window: (629 - 100) / 2 = 264 and (424 - 50) / 2 = 187 in
		// whole numbers.
		EXPECT_EQ(activity->position, Vec2<int>(264, 187));
		EXPECT_EQ(LogOf("game."), (std::vector<std::string>{ "game.Tick", "game.Blur" }));
		engine.Tick();

		ClearLog();
		// The point is (26, 13) inside the activity, which is on its Done button.
		engine.UpdateMousePosition(290, 200);
		engine.MouseDown(290, 200, 1);
		engine.MouseUp(290, 200, 1);
		// The rest of the release is skipped; the covered window is back with focus and
		// the pointer's move, and the activity is gone.
		EXPECT_EQ(log, (std::vector<std::string>{ "game.Focus", "game.MouseMove 290,200 290,200", "activity.Deleted" }));
		EXPECT_EQ(engine.activeWindow, game);
	}

	TEST_F(ActivityWindowTest, EscapeEndsIt)
	{
		engine.ShowWindow(new ProbeWindow("game", log));
		new ProbeActivity(log);
		engine.Tick();
		engine.KeyPress(ui::KeyEscape, 0, false, false, false, false);
		EXPECT_EQ(LogOf("activity."), (std::vector<std::string>{ "activity.Deleted" }));
	}

	TEST_F(ActivityWindowTest, HideAndShowBringTheSameActivityBack)
	{
		auto *game = new ProbeWindow("game", log);
		engine.ShowWindow(game);
		auto *activity = new ProbeActivity(log);
		activity->Hide();
		EXPECT_EQ(engine.activeWindow, game);
		activity->Show();
		EXPECT_EQ(engine.activeWindow, activity);
		activity->Show();
		EXPECT_EQ(engine.activeWindow, activity);
		// The second call returns true only if the repeated Show() added no second entry. Neither
		// call deletes a window, so the test does.
		EXPECT_FALSE(engine.CloseTopWindow());
		EXPECT_TRUE(engine.CloseTopWindow());
		delete activity;
		delete game;
	}
}
