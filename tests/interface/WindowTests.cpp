/*
 * Checks how a window hands input, ticks and drawing to its components. Probe windows and
 * components write each event they receive to one shared log, and the tests compare that log, or
 * the entries with a given prefix from LogOf, to prove both who was called and in what order.
 * Events are sent with screen coordinates straight to the window's Do methods; with the window at
 * 100,50, the point 110,60 is 10,10 inside it. Hover on a tick and entering on AddComponent read
 * the mouse position from the engine instead, so tests set that first.
 */
#include "InterfaceTestSupport.h"
#include "interface/Button.h"
#include "interface/Keys.h"
#include <SDL.h>

namespace interface_test
{
	class WindowTest : public InterfaceTest
	{
	protected:
		WindowTest()
		{
			window = new ProbeWindow("w", log, { 100, 50 }, { 200, 100 });
			engine.ShowWindow(window);
		}

		// The position is relative to the window. Order matters: a component added later lies on
		// top of earlier ones.
		ProbeComponent *Add(const std::string &name, Vec2<int> position, Vec2<int> size)
		{
			auto *c = new ProbeComponent(name, log, position, size);
			window->AddComponent(c);
			return c;
		}

		ProbeWindow *window;
	};

	struct KeyCase
	{
		const char *name;
		int key;
		std::vector<std::string> expected;
	};

	// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
	// KeyCase. Failures then show the name instead of raw bytes.
	void PrintTo(const KeyCase &c, std::ostream *os)
	{
		*os << c.name;
	}

	class WindowKeyTest : public WindowTest, public ::testing::WithParamInterface<KeyCase>
	{
	};

	TEST_P(WindowKeyTest, ExitAndOkayKeys)
	{
		auto *c = Add("c", { 0, 0 }, { 10, 10 });
		window->focusedComponent = c;
		// The log shows the whole route: the focused component hears the key first, then the
		// window, and the exit or okay request comes last.
		window->DoKeyPress(GetParam().key, 0, false, false, false, false);
		EXPECT_EQ(log, GetParam().expected);
	}

	// SDL numbers keys without a character as the scan code plus 2^30, so keypad Enter, scan code
	// 88, is 1073741824 + 88 = 1073741912. The letter case shows that other keys end at the
	// window. The lambda makes the case names part of the test names, so they must be unique and
	// free of spaces.
	INSTANTIATE_TEST_SUITE_P(Keys, WindowKeyTest, ::testing::Values(
		KeyCase{ "Escape", ui::KeyEscape, { "c.KeyPress 27", "w.KeyPress 27", "w.TryExit 1" } },
		KeyCase{ "Back", ui::KeyApplicationBack, { "c.KeyPress 1073742094", "w.KeyPress 1073742094", "w.TryExit 1" } },
		KeyCase{ "Return", ui::KeyReturn, { "c.KeyPress 13", "w.KeyPress 13", "w.TryOkay 0" } },
		KeyCase{ "KeypadEnter", ui::KeyKeypadEnter, { "c.KeyPress 1073741912", "w.KeyPress 1073741912", "w.TryOkay 0" } },
		KeyCase{ "Letter", 'a', { "c.KeyPress 97", "w.KeyPress 97" } }),
		[](const auto &info) { return std::string(info.param.name); });

	TEST(KeyConstantsTest, MatchSdl)
	{
		// The interface has key and button constants of its own, and a difference from SDL's would
		// make it miss events.
		EXPECT_EQ(ui::KeyEscape, SDLK_ESCAPE);
		EXPECT_EQ(ui::KeyApplicationBack, SDLK_AC_BACK);
		EXPECT_EQ(ui::KeyReturn, SDLK_RETURN);
		EXPECT_EQ(ui::KeyKeypadEnter, SDLK_KP_ENTER);
		EXPECT_EQ(int(ui::MouseButtonLeft), SDL_BUTTON_LEFT);
		EXPECT_EQ(int(ui::MouseButtonMiddle), SDL_BUTTON_MIDDLE);
		EXPECT_EQ(int(ui::MouseButtonRight), SDL_BUTTON_RIGHT);
	}

	TEST_F(WindowTest, PressOutsideAsksToExitButOnlyEscapeRunsTheCancelButton)
	{
		int cancelled = 0;
		auto *cancel = new ui::Button({ 0, 0 }, { 40, 16 }, String("Cancel"));
		cancel->SetActionCallback({ .action = [&cancelled] { cancelled++; } });
		window->AddComponent(cancel);
		window->cancelButton = cancel;

		// The point 20,20 lies left of and above the window. The request carries 0 here but 1 for
		// Escape, and just the latter reaches the cancel button.
		window->DoMouseDown(20, 20, 1);
		EXPECT_EQ(LogOf("w.TryExit"), (std::vector<std::string>{ "w.TryExit 0" }));
		EXPECT_EQ(cancelled, 0);

		// The right and bottom edge lines count as inside the window.
		ClearLog();
		// 100 + 200 and 50 + 100: exactly the far corner.
		window->DoMouseDown(300, 150, 1);
		EXPECT_TRUE(LogOf("w.TryExit").empty());

		window->DoKeyPress(ui::KeyEscape, 0, false, false, false, false);
		EXPECT_EQ(cancelled, 1);
		cancel->enabled = false;
		window->DoKeyPress(ui::KeyEscape, 0, false, false, false, false);
		// The count stays at 1 because a disabled cancel button is not run.
		EXPECT_EQ(cancelled, 1);
	}

	TEST_F(WindowTest, OkayButtonRunsOnEnter)
	{
		int okayed = 0;
		auto *okay = new ui::Button({ 0, 0 }, { 40, 16 }, String("OK"));
		okay->SetActionCallback({ .action = [&okayed] { okayed++; } });
		window->AddComponent(okay);
		window->okayButton = okay;
		window->DoKeyPress(ui::KeyKeypadEnter, 0, false, false, false, false);
		EXPECT_EQ(okayed, 1);
	}

	TEST_F(WindowTest, HoveredComponentIsTheLowestUnderThePointer)
	{
		auto *a = Add("a", { 0, 0 }, { 50, 50 });
		auto *b = Add("b", { 10, 10 }, { 50, 50 });
		Add("c", { 100, 0 }, { 10, 10 });
		// This is 20,20 in the window, inside both a and b. Both are entered, each with a point
		// relative to itself, but the hovered one is a, the first added.
		window->DoMouseMove(120, 70, 0, 0);
		EXPECT_EQ(window->hoveredComponent, a);
		EXPECT_EQ(LogOf("b.Enter"), (std::vector<std::string>{ "b.Enter 10,10" }));
		EXPECT_EQ(LogOf("a.Enter"), (std::vector<std::string>{ "a.Enter 20,20" }));

		// Over no component the hovered one stays.
		window->DoMouseMove(280, 140, 0, 0);
		EXPECT_EQ(window->hoveredComponent, a);
		EXPECT_EQ(LogOf("a.Leave").size(), 1u);

		// A disabled component is neither entered nor hovered, nor focused by a press.
		a->enabled = false;
		ClearLog();
		// Window point 5,5 lies in a alone, since b starts at 10,10, so with a disabled nothing is
		// under the pointer.
		window->DoMouseMove(105, 55, 0, 0);
		window->DoMouseDown(105, 55, 1);
		EXPECT_TRUE(LogOf("a.").empty());
		EXPECT_EQ(window->focusedComponent, nullptr);
		window->DoMouseMove(125, 75, 0, 0);
		EXPECT_EQ(window->hoveredComponent, b);
	}

	TEST_F(WindowTest, TickHoversTheTopmostEnabledComponentAndTicksAll)
	{
		Add("a", { 0, 0 }, { 50, 50 });
		Add("b", { 10, 10 }, { 50, 50 });
		auto *c = Add("c", { 10, 10 }, { 50, 50 });
		c->enabled = false;
		engine.mouseX = 125;
		engine.mouseY = 75;
		window->DoTick();
		// Unlike hoveredComponent, the tick's hover picks from the top: c is disabled, so b gets
		// it, at 25 - 10 = 15. Being disabled does not stop c from ticking, and the window ticks
		// last.
		EXPECT_EQ(log, (std::vector<std::string>{ "b.Hover 15,15", "a.Tick", "b.Tick", "c.Tick", "w.Tick" }));
	}

	TEST_F(WindowTest, TickSwitchesTextInputForTheFocusedComponent)
	{
		auto *box = Add("box", { 0, 0 }, { 50, 20 });
		box->wantsTextInput = true;
		window->DoTick();
		// Wanting text input is not enough; the component must have the focus too.
		EXPECT_EQ(textInput.starts, 0);

		window->DoMouseDown(110, 55, 1);
		ASSERT_EQ(window->focusedComponent, box);
		window->DoTick();
		window->DoTick();
		// Two ticks give one start, because the switch happens when the wish changes, not on each
		// tick.
		EXPECT_EQ(textInput.starts, 1);
		EXPECT_TRUE(engine.textInputActive);

		box->enabled = false;
		// A disabled component keeps the focus pointer but no longer counts as wanting input.
		window->DoTick();
		EXPECT_EQ(textInput.stops, 1);
		EXPECT_FALSE(engine.textInputActive);

		// The window itself may want text input whatever has focus.
		window->wantsTextInput = true;
		window->DoTick();
		EXPECT_EQ(textInput.starts, 2);
	}

	TEST_F(WindowTest, PressFocusesAndReleaseOnTheSameComponentClicks)
	{
		auto *a = Add("a", { 0, 0 }, { 50, 50 });
		Add("b", { 60, 0 }, { 50, 50 });
		window->DoMouseDown(110, 60, 1);
		EXPECT_EQ(window->focusedComponent, a);
		EXPECT_EQ(LogOf("a."), (std::vector<std::string>{ "a.Focus", "a.MouseDown 10,10" }));
		// Every component hears the press, with window-relative points.
		EXPECT_EQ(LogOf("b."), (std::vector<std::string>{ "b.MouseDown 10,10" }));
		ClearLog();
		window->DoMouseUp(120, 70, 1);
		// The click comes before the release, so a click handler runs while the release is still
		// being passed on.
		EXPECT_EQ(LogOf("a."), (std::vector<std::string>{ "a.Click 20,20", "a.MouseUp 20,20" }));

		// Press on a, release on b: no click.
		ClearLog();
		window->DoMouseDown(110, 60, 1);
		// Window point 70,10, inside b.
		window->DoMouseUp(170, 60, 1);
		EXPECT_TRUE(LogOf("a.Click").empty());
		EXPECT_TRUE(LogOf("b.Click").empty());

		// A press on nothing takes the focus away.
		ClearLog();
		window->DoMouseDown(110, 140, 1);
		EXPECT_EQ(window->focusedComponent, nullptr);
		EXPECT_EQ(LogOf("a.Defocus").size(), 1u);
	}

	TEST_F(WindowTest, RemovingAComponentStopsThePass)
	{
		auto *a = Add("a", { 0, 0 }, { 50, 50 });
		auto *b = Add("b", { 0, 0 }, { 50, 50 });
		// b was added last, so it gets the click, and it changes the component list in the middle
		// of the release.
		b->onClick = [this, a] { window->RemoveComponent(a); };
		window->DoMouseDown(110, 60, 1);
		window->DoMouseUp(110, 60, 1);
		// Even b, which is still in the window, misses the release, while the window itself hears
		// it.
		EXPECT_TRUE(LogOf("a.MouseUp").empty());
		EXPECT_TRUE(LogOf("b.MouseUp").empty());
		EXPECT_EQ(LogOf("w.MouseUp").size(), 1u);
		EXPECT_EQ(a->parentWindow, nullptr);
		// The pass stays stopped until the next tick.
		ClearLog();
		window->DoMouseDown(110, 60, 1);
		EXPECT_TRUE(LogOf("b.MouseDown").empty());
		window->DoTick();
		ClearLog();
		window->DoMouseDown(110, 60, 1);
		EXPECT_EQ(LogOf("b.MouseDown").size(), 1u);
		// RemoveComponent takes the component off without deleting it, so the caller has to.
		delete a;
	}

	TEST_F(WindowTest, AComponentTheTickHookTakesOffLeavesTheNextClickCounted)
	{
		auto *a = Add("a", { 0, 0 }, { 50, 50 });
		Add("b", { 0, 0 }, { 50, 50 });
		// As a list rebuilt on the tick a reply comes in: one component off, another on.
		window->onTick = [this, a] {
			window->RemoveComponent(a);
			Add("c", { 100, 0 }, { 10, 10 });
		};
		window->DoTick();
		EXPECT_EQ(a->parentWindow, nullptr);
		ClearLog();
		window->DoMouseDown(110, 60, 1);
		window->DoMouseUp(110, 60, 1);
		EXPECT_EQ(LogOf("b.Click"), (std::vector<std::string>{ "b.Click 10,10" }));
		EXPECT_EQ(LogOf("b.MouseDown").size(), 1u);
		delete a;
	}

	TEST_F(WindowTest, AHandlerThatClosesItsWindowEndsTheEvent)
	{
		Add("under", { 0, 0 }, { 50, 50 });
		auto *a = Add("a", { 0, 0 }, { 50, 50 });
		// The handler runs while the window is still passing on the release, so the window may be
		// deleted only after it returns.
		a->onClick = [this] {
			engine.CloseWindow(window);
			window->halt = true;
			window->stopEvents = true;
			window->destruct = true;
		};
		window->DoMouseDown(110, 60, 1);
		ClearLog();
		window->DoMouseUp(110, 60, 1);
		// Neither "under" nor the window hears the release. From here the window pointer is
		// dangling, so the checks use just the log and the engine.
		EXPECT_EQ(log, (std::vector<std::string>{ "a.Click 10,10", "w.Deleted" }));
		EXPECT_EQ(engine.activeWindow, nullptr);
	}

	TEST_F(WindowTest, ADrawHookThatClosesItsWindowEndsTheDraw)
	{
		class ClosingOnDraw : public ProbeWindow
		{
		public:
			using ProbeWindow::ProbeWindow;

			void OnDraw() override
			{
				ui::Engine::Ref().CloseWindow(this);
				// Written after CloseWindow, so the window has to outlive that call; its deletion
				// waits until the draw hook has returned.
				destruct = true;
			}
		};
		auto *closing = new ClosingOnDraw("closing", log, { 0, 0 }, { 50, 50 });
		closing->AddComponent(new ProbeComponent("c", log, { 0, 0 }, { 10, 10 }));
		engine.ShowWindow(closing);
		ClearLog();
		engine.Draw();
		// Its component is deleted with it, not drawn.
		EXPECT_EQ(LogOf("closing."), (std::vector<std::string>{ "closing.Deleted" }));
		EXPECT_TRUE(LogOf("c.").empty());
		// The window below becomes active again.
		EXPECT_EQ(engine.activeWindow, window);
	}

	TEST_F(WindowTest, DrawPaintsHoveredThenFocusedOnTop)
	{
		auto *a = Add("a", { 0, 0 }, { 10, 10 });
		auto *b = Add("b", { 20, 0 }, { 10, 10 });
		Add("c", { 40, 0 }, { 10, 10 });
		auto *hidden = Add("hidden", { 60, 0 }, { 10, 10 });
		hidden->visible = false;
		// Outside the buffer: still drawn, the clip rectangle keeps it from writing.
		Add("far", { 700, 0 }, { 10, 10 });
		window->focusedComponent = a;
		window->hoveredComponent = b;
		window->DoDraw();
		// The others are drawn in the order they were added, then the hovered one, then the
		// focused one. The hidden one is left out.
		EXPECT_EQ(log, (std::vector<std::string>{ "c.Draw 140,50", "far.Draw 800,50", "b.Draw 120,50", "a.Draw 100,50" }));
	}

	TEST_F(WindowTest, WheelGoesInsideTheTopmostComponentAndToAll)
	{
		Add("a", { 0, 0 }, { 50, 50 });
		auto *b = Add("b", { 0, 0 }, { 50, 50 });
		window->DoMouseWheel(105, 55, 1);
		// b lies on top, so it gets the inside event and a, at the same place, does not.
		EXPECT_EQ(LogOf("b.WheelInside"), (std::vector<std::string>{ "b.WheelInside 5,5" }));
		EXPECT_TRUE(LogOf("a.WheelInside").empty());
		// A disabled top component swallows the wheel without hearing it.
		b->enabled = false;
		ClearLog();
		window->DoMouseWheel(105, 55, 1);
		EXPECT_TRUE(LogOf("a.WheelInside").empty());
	}

	TEST_F(WindowTest, AddingAComponentUnderThePointerEntersIt)
	{
		// Set before Add, because AddComponent compares the engine's mouse position with the new
		// component.
		engine.mouseX = 105;
		engine.mouseY = 55;
		auto *c = Add("c", { 0, 0 }, { 10, 10 });
		EXPECT_TRUE(c->mouseInside);
		EXPECT_EQ(log, (std::vector<std::string>{ "c.Enter 5,5" }));
		// The left and top edges count as outside.
		ClearLog();
		// The pointer is at window point 5,5, exactly on this component's corner.
		auto *edge = Add("edge", { 5, 5 }, { 10, 10 });
		EXPECT_FALSE(edge->mouseInside);
		EXPECT_TRUE(log.empty());
		// A component that already has a window is not taken.
		auto *other = new ProbeWindow("other", log);
		other->AddComponent(c);
		EXPECT_EQ(c->parentWindow, window);
		// This window was not shown through the engine, so the test deletes it. It did not take c,
		// so c stays with the first window.
		delete other;
	}
}
