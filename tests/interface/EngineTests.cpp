/*
 * Tests the engine's window stack: where a shown window is placed, which windows hear of focus,
 * blur, input and deletion as the stack changes, and what is drawn behind the active one. Windows
 * append their events to a shared log, which tests clear after setup and compare with the exact
 * sequence expected. Showing a window over another leaves a change pending, and until the next
 * Tick the engine keeps mouse and key input from the windows. Closing a window does not delete it,
 * but destroying the engine deletes those still on the stack, so tests free by hand only what they
 * have closed.
 */
#include "InterfaceTestSupport.h"
#include <cmath>

namespace interface_test
{
	using EngineTest = InterfaceTest;

	struct PlacementCase
	{
		const char *name;
		Vec2<int> position, size;
		Vec2<int> expectedPosition, expectedSize;
	};

	void PrintTo(const PlacementCase &c, std::ostream *os)
	{
		*os << c.name;
	}

	class EnginePlacementTest : public InterfaceTest, public ::testing::WithParamInterface<PlacementCase>
	{
	};

	// A coordinate of -1 asks for centring on that axis alone: a width of 200 gives (629 - 200) /
	// 2 = 214. Other positions are clamped to the buffer, so 700 becomes 629 and -5 becomes 0. A
	// window that is small enough but hangs over an edge, like 100 by 100 at 600,400, stays put.
	TEST_P(EnginePlacementTest, CentresShrinksAndClamps)
	{
		auto &param = GetParam();
		auto *window = new ProbeWindow("w", log, param.position, param.size);
		engine.ShowWindow(window);
		EXPECT_EQ(window->position, param.expectedPosition);
		EXPECT_EQ(window->size, param.expectedSize);
	}

	INSTANTIATE_TEST_SUITE_P(Placement, EnginePlacementTest, ::testing::Values(
		PlacementCase{ "Centred", { -1, -1 }, { 200, 100 }, { 214, 162 }, { 200, 100 } },
		// Shrunk to the buffer; the position is clamped but not moved back inside.
		PlacementCase{ "Oversized", { 700, -5 }, { 700, 500 }, { 629, 0 }, { 629, 424 } },
		PlacementCase{ "CentredOnOneAxis", { -1, 10 }, { 629, 424 }, { 0, 10 }, { 629, 424 } },
		// Centring happens before the size is limited.
		PlacementCase{ "CentredOversized", { -1, -1 }, { 700, 500 }, { 0, 0 }, { 629, 424 } },
		PlacementCase{ "PastTheBottomRight", { 600, 400 }, { 100, 100 }, { 600, 400 }, { 100, 100 } }),
		[](const auto &info) { return std::string(info.param.name); });

	TEST_F(EngineTest, ClosingTheMiddleWindowClosesTopAndMiddle)
	{
		auto *bottom = new ProbeWindow("bottom", log);
		auto *middle = new ProbeWindow("middle", log);
		auto *top = new ProbeWindow("top", log);
		engine.UpdateMousePosition(10, 20);
		engine.ShowWindow(bottom);
		engine.ShowWindow(middle);
		engine.UpdateMousePosition(30, 40); // pending: middle is not told
		engine.ShowWindow(top);
		engine.UpdateMousePosition(50, 60);
		EXPECT_EQ(LogOf("bottom."), (std::vector<std::string>{ "bottom.Blur" }));
		EXPECT_EQ(LogOf("middle."), (std::vector<std::string>{ "middle.Blur" }));
		ClearLog();

		// This pops top first, so middle and bottom are uncovered in turn. Each move is measured
		// from where the pointer was when that window was covered: 30,40 for middle, giving 20,20,
		// and 10,20 for bottom, giving 40,40.
		engine.CloseWindow(middle);
		EXPECT_EQ(engine.activeWindow, bottom);
		// Middle is briefly uncovered and hears where the pointer went since top was shown;
		// bottom hears of the move since middle was shown.
		EXPECT_EQ(log, (std::vector<std::string>{
			"middle.Focus", "middle.MouseMove 50,60 20,20",
			"bottom.Focus", "bottom.MouseMove 50,60 40,40" }));
		EXPECT_TRUE(engine.windowChangePending);
		EXPECT_EQ(engine.previousMouseX, 50);

		// Closed windows are not deleted: closing the last one empties the stack.
		EXPECT_TRUE(engine.CloseTopWindow());
		EXPECT_EQ(engine.activeWindow, nullptr);
		delete top;
		delete middle;
		delete bottom;
	}

	TEST_F(EngineTest, ShowingACoveredWindowBringsItToTheTop)
	{
		auto *a = new ProbeWindow("a", log);
		auto *b = new ProbeWindow("b", log);
		auto *c = new ProbeWindow("c", log);
		engine.ShowWindow(a);
		engine.ShowWindow(b);
		engine.ShowWindow(c);
		ClearLog();
		// This also takes c, which was above b, off the stack without deleting it. Only a and b
		// remain there, so c has to be deleted by hand below.
		engine.ShowWindow(b);
		EXPECT_EQ(engine.activeWindow, b);
		EXPECT_TRUE(LogOf("c.Deleted").empty());
		// a is covered again by b: closing b uncovers a, and the stack then ends.
		EXPECT_FALSE(engine.CloseTopWindow());
		EXPECT_EQ(engine.activeWindow, a);
		EXPECT_TRUE(engine.CloseTopWindow());
		delete c;
		delete b;
		delete a;
	}

	TEST_F(EngineTest, ClosingAWindowNotOnTheStackDoesNothing)
	{
		auto *a = new ProbeWindow("a", log);
		ProbeWindow stranger("stranger", log);
		engine.ShowWindow(a);
		engine.CloseWindow(&stranger);
		EXPECT_EQ(engine.activeWindow, a);
	}

	// Uses no fixture, since only one engine may exist at a time and this one must be destroyed
	// inside the test. The log is declared outside the engine's scope because the windows write to
	// it as they are deleted.
	TEST(EngineLifetimeTest, DestructionDeletesTheActiveWindowThenTheCoveredOnesFromTheTop)
	{
		EventLog log;
		TextInputLog textInput;
		{
			ui::Engine engine([] { return 0u; }, std::make_unique<FakeTextInput>(textInput), std::make_unique<FakeClipboard>());
			engine.graphics = std::make_unique<Graphics>();
			for (int i = 0; i < 3; i++)
			{
				engine.ShowWindow(new ProbeWindow("w" + std::to_string(i), log));
			}
			log.clear();
		}
		EXPECT_EQ(log, (std::vector<std::string>{ "w2.Deleted", "w1.Deleted", "w0.Deleted" }));
	}

	TEST_F(EngineTest, BackdropDarkensOverTwentyFramesThenStays)
	{
		auto *bottom = new ProbeWindow("bottom", log);
		engine.ShowWindow(bottom);
		engine.graphics->DrawFilledRect(Rect(0, 0, Graphics::Width, Graphics::Height), 0xFFC8C8C8);
		// Small, so that the pixel read at 300,300 shows the backdrop and not this window.
		auto *top = new ProbeWindow("top", log, { 0, 0 }, { 10, 10 });
		engine.ShowWindow(top);
		for (int n = 0; n <= 25; n++)
		{
			engine.Draw();
			// Each frame darkens the original grey afresh, not the previous frame's result. The
			// first frame has n = 0 and leaves 200; at n = 20 alpha is 84, giving 171 * 200 / 255
			// = 134, and that holds through n = 25.
			int alpha = int((1 - std::pow(0.98, std::min(n, 20))) * 255);
			int expected = (255 - alpha) * 0xC8 / 255;
			ASSERT_EQ(PixelAt(300, 300), Pixel(PixelRGB(expected, expected, expected))) << "frame " << n + 1;
			if (n == 20)
			{
				EXPECT_EQ(alpha, 84);
			}
		}
	}

	TEST_F(EngineTest, FullScreenWindowAndEmptyStackDrawOnBlack)
	{
		// White first, so that a draw which left old pixels in place would be noticed.
		engine.graphics->DrawFilledRect(Rect(0, 0, Graphics::Width, Graphics::Height), 0xFFFFFFFF);
		engine.Draw();
		EXPECT_EQ(PixelAt(5, 5), 0u);

		engine.ShowWindow(new ProbeWindow("bottom", log));
		engine.graphics->DrawFilledRect(Rect(0, 0, Graphics::Width, Graphics::Height), 0xFFFFFFFF);
		engine.ShowWindow(new ProbeWindow("full", log, { 0, 0 }, { Graphics::Width, Graphics::Height }));
		engine.Draw();
		EXPECT_EQ(PixelAt(5, 5), 0u);
	}

	TEST_F(EngineTest, InputReachesOnlyTheActiveWindowAfterTheNextFrame)
	{
		auto *bottom = new ProbeWindow("bottom", log);
		engine.ShowWindow(bottom);
		engine.textInputActive = true;
		auto deliverAll = [this] {
			engine.UpdateMousePosition(5, 6);
			engine.MouseDown(5, 6, 1);
			engine.MouseUp(5, 6, 1);
			engine.MouseWheel(5, 6, 1);
			engine.KeyPress('a', 4, false, false, false, false);
			engine.KeyRelease('a', 4, false, false, false, false);
			engine.TextInput(String("a"));
			engine.TextEditing(String("b"), 0);
			engine.FileDrop("dropped.cps");
		};
		// The first window is shown onto an empty stack: nothing is pending.
		deliverAll();
		EXPECT_EQ(LogOf("bottom.").size(), 9u);

		auto *top = new ProbeWindow("top", log);
		top->wantsTextInput = true;
		engine.ShowWindow(top);
		ClearLog();
		deliverAll();
		// Only the file drop gets through while the change is pending; the other eight calls reach
		// no window.
		EXPECT_EQ(log, (std::vector<std::string>{ "top.FileDrop dropped.cps" }));

		ClearLog();
		engine.Tick();
		deliverAll();
		EXPECT_TRUE(LogOf("bottom.").empty());
		EXPECT_EQ(LogOf("top.").size(), 10u); // the tick and the nine events
	}

	TEST_F(EngineTest, TextReachesTheWindowOnlyWhileTextInputIsOn)
	{
		engine.ShowWindow(new ProbeWindow("w", log));
		// With text input off the composition is not even stored, so nothing stale waits for when
		// it is turned on.
		engine.TextInput(String("a"));
		engine.TextEditing(String("b"), 0);
		EXPECT_TRUE(log.empty());
		EXPECT_TRUE(engine.textEditingBuffer.empty());
	}

	TEST_F(EngineTest, CompositionChunksAccumulateUntilOneStartsAgain)
	{
		engine.ShowWindow(new ProbeWindow("w", log));
		engine.textInputActive = true;
		engine.TextEditing(String("ab"), 0);
		// The second argument is where the chunk starts: 0 replaces the buffer, while "c" at 2 is
		// appended to "ab". The window is sent the whole buffer each time, hence the lengths 2, 3
		// and 1.
		engine.TextEditing(String("c"), 2);
		EXPECT_EQ(engine.textEditingBuffer, String("abc"));
		engine.TextEditing(String("x"), 0);
		EXPECT_EQ(engine.textEditingBuffer, String("x"));
		EXPECT_EQ(log, (std::vector<std::string>{ "w.TextEditing 2", "w.TextEditing 3", "w.TextEditing 1" }));
	}

	TEST_F(EngineTest, TickRunsTheWindowThenSamplesTheClock)
	{
		EXPECT_EQ(engine.tickMs, 1000u);
		engine.ShowWindow(new ProbeWindow("w", log));
		now = 1234;
		engine.Tick();
		EXPECT_EQ(engine.tickMs, 1234u);
		EXPECT_EQ(log, (std::vector<std::string>{ "w.Tick" }));
	}

	TEST_F(EngineTest, MouseMovesAreSuppressedWhileTheStackChanges)
	{
		engine.ShowWindow(new ProbeWindow("bottom", log));
		engine.ShowWindow(new ProbeWindow("top", log));
		ClearLog();
		engine.UpdateMousePosition(7, 8);
		EXPECT_TRUE(log.empty());
		EXPECT_EQ(engine.mouseX, 7);
		engine.Tick();
		ClearLog();
		// The suppressed move still updated the stored position, so the step is 10 - 7 = 3 and
		// leaves out the earlier jump.
		engine.UpdateMousePosition(10, 8);
		EXPECT_EQ(log, (std::vector<std::string>{ "top.MouseMove 10,8 3,0" }));
	}

	TEST_F(EngineTest, FpsAndDrawCap)
	{
		EXPECT_EQ(engine.GetFps(), 1.0f);
		auto *window = new ProbeWindow("w", log);
		window->fps = 42.5f;
		engine.ShowWindow(window);
		EXPECT_EQ(engine.GetFps(), 42.5f);

		// The default cap is 60 until a display refresh rate is set, and then follows it. An
		// explicit rate overrides the display's 144, and the kind none removes the cap.
		EXPECT_EQ(engine.GetEffectiveDrawCap(), std::optional<std::int32_t>(60));
		engine.displayRefreshRate = 144;
		EXPECT_EQ(engine.GetEffectiveDrawCap(), std::optional<std::int32_t>(144));
		engine.drawLimit = { ui::DrawLimit::Kind::explicitRate, 30 };
		EXPECT_EQ(engine.GetEffectiveDrawCap(), std::optional<std::int32_t>(30));
		engine.drawLimit = { ui::DrawLimit::Kind::none, 0 };
		EXPECT_EQ(engine.GetEffectiveDrawCap(), std::nullopt);
	}

	TEST_F(EngineTest, TextInputRectGoesThroughTheSeam)
	{
		ui::SetTextInputRect({ 3, 4 }, { 50, 14 });
		ASSERT_EQ(textInput.rects.size(), 1u);
		EXPECT_EQ(textInput.rects[0], Rect(3, 4, 50, 14));
	}

	// A window whose focus and blur hooks run test code after logging.
	class StackHookWindow : public ProbeWindow
	{
	public:
		using ProbeWindow::ProbeWindow;

		void OnFocus() override
		{
			// Logged before the hook runs, so whatever the hook causes appears later in the log.
			ProbeWindow::OnFocus();
			if (onFocus)
			{
				onFocus();
			}
		}

		void OnBlur() override
		{
			ProbeWindow::OnBlur();
			if (onBlur)
			{
				onBlur();
			}
		}

		std::function<void()> onFocus;
		std::function<void()> onBlur;
	};

	// Three windows, bottom and middle shown; middle's focus and blur hooks are the test's.
	class StackHookTest : public EngineTest
	{
	protected:
		StackHookTest()
		{
			engine.ShowWindow(bottom.get());
			engine.ShowWindow(middle.get());
		}

		~StackHookTest() override
		{
			// The fixture owns these windows, so they must be off the stack before the engine is
			// destroyed, or they would be deleted twice. CloseTopWindow returns true once it has
			// emptied the stack, which ends the loop.
			while (!engine.CloseTopWindow())
			{
			}
		}

		std::unique_ptr<ProbeWindow> bottom = std::make_unique<ProbeWindow>("bottom", log);
		std::unique_ptr<StackHookWindow> middle = std::make_unique<StackHookWindow>("middle", log);
		std::unique_ptr<ProbeWindow> top = std::make_unique<ProbeWindow>("top", log);
	};

	TEST_F(StackHookTest, AFocusHookThatClosesItsWindowDoesNotCloseTheOnesBelow)
	{
		engine.ShowWindow(top.get());
		// The hook runs inside the engine's own closing of top. When it returns, the outer call
		// must see that middle has gone; carrying on regardless would send middle a move or close
		// bottom too.
		middle->onFocus = [this] { engine.CloseWindow(middle.get()); };
		ClearLog();
		engine.CloseWindow(top.get());
		EXPECT_EQ(engine.activeWindow, bottom.get());
		// Middle never hears the move: its focus hook already closed it.
		EXPECT_EQ(log, (std::vector<std::string>{ "middle.Focus", "bottom.Focus", "bottom.MouseMove 0,0 0,0" }));
	}

	TEST_F(StackHookTest, ABlurHookSeesItsWindowCoveredAndMayCloseIt)
	{
		ui::Window *activeDuringBlur = nullptr;
		middle->onBlur = [this, &activeDuringBlur] {
			activeDuringBlur = engine.activeWindow;
			// Runs while ShowWindow is still at work, with top already on the stack.
			engine.CloseWindow(middle.get());
		};
		engine.ShowWindow(top.get());
		EXPECT_EQ(activeDuringBlur, top.get());
		// Closing the covered window takes the one above with it.
		EXPECT_EQ(engine.activeWindow, bottom.get());
	}

	TEST_F(EngineTest, AfterDispatchRunsOnceWhenTheOutermostCallReturns)
	{
		auto *bottom = new StackHookWindow("bottom", log);
		engine.ShowWindow(bottom);
		int runs = 0;
		std::vector<bool> dispatchingDuringRun;
		engine.afterDispatch = [&] {
			runs++;
			dispatchingDuringRun.push_back(engine.Dispatching());
		};
		// A call into the engine from a hook nests inside the show.
		ProbeWindow stranger("stranger", log);
		// Closing a window that is not on the stack changes nothing, but it is still a nested
		// engine call. If afterDispatch ran for it as well, runs would be 2 after the show.
		bottom->onBlur = [this, &stranger] { engine.CloseWindow(&stranger); };
		engine.ShowWindow(new ProbeWindow("top", log));
		EXPECT_EQ(runs, 1);
		engine.Tick();
		engine.KeyPress('a', 4, false, false, false, false);
		engine.Draw();
		EXPECT_EQ(runs, 4);
		EXPECT_FALSE(engine.Dispatching());
		EXPECT_EQ(dispatchingDuringRun, std::vector<bool>(4, true));
		// The function captures locals by reference, so it is removed before a later engine call,
		// such as one in teardown, could run it.
		engine.afterDispatch = nullptr;
	}

	TEST(EngineSingletonTest, ASecondEngineFailsTheAssertion)
	{
		ui::Engine engine(ui::Engine::SystemMilliseconds);
		// A death test runs its statement in a child process, so the first engine survives here.
		// The pattern matches the text of the failed condition.
		EXPECT_DEATH(ui::Engine second(ui::Engine::SystemMilliseconds), "!instance");
	}
}
