/*
 * Checks how a fade's value moves with time, and how a scroll panel answers the wheel, its thumb,
 * its track and touch. Time is engine.tickMs, set by hand, so distances and speeds can be worked
 * out exactly. The panel tests send input through the window or set the pointer, then call Frame,
 * which ticks the panel and afterwards moves the clock. A changed frameMs is therefore felt one
 * Frame later.
 */
#include "InterfaceTestSupport.h"
#include "interface/Button.h"
#include "interface/Fade.h"
#include "interface/ScrollPanel.h"

namespace interface_test
{
	class FadeTest : public InterfaceTest
	{
	};

	TEST_F(FadeTest, LinearFadeReachesItsTargetAndStays)
	{
		// The clock is set before the fade is made and each target given, since the fade measures
		// from those moments.
		engine.tickMs = 0;
		Fade fade(Fade::Linear{ 5, 10, false }, 0);
		fade.SetTarget(10);
		engine.tickMs = 1000;
		EXPECT_FLOAT_EQ(fade.GetValue(), 5);
		engine.tickMs = 2000;
		EXPECT_FLOAT_EQ(fade.GetValue(), 10);
		engine.tickMs = 9000;
		EXPECT_FLOAT_EQ(fade.GetValue(), 10);

		// Falling at rateUp without useRateDown, at rateDown with it.
		fade.SetTarget(0);
		// The target was set at 9000, so one second has passed: 10 - 5 * 1 = 5, at the upward
		// rate.
		engine.tickMs = 10000;
		EXPECT_FLOAT_EQ(fade.GetValue(), 5);
		Fade withRateDown(Fade::Linear{ 5, 10, true }, 10);
		withRateDown.SetTarget(0);
		// Half a second at the downward rate: 10 - 10 * 0.5 = 5.
		engine.tickMs = 10500;
		EXPECT_FLOAT_EQ(withRateDown.GetValue(), 5);
		engine.tickMs = 11000;
		EXPECT_FLOAT_EQ(withRateDown.GetValue(), 0);
	}

	TEST_F(FadeTest, ExponentialFadeShrinksByItsBaseAndSnapsWithinTheMargin)
	{
		engine.tickMs = 0;
		Fade fade(Fade::Exponential{ 0.5f, 0.5f }, 0);
		// The value jumps to 8 while the target stays 0. After one second it is 8 * 0.5 = 4, after
		// two 8 * 0.25 = 2.
		fade.Restart(8);
		engine.tickMs = 1000;
		EXPECT_NEAR(fade.GetValue(), 4, 1e-4);
		engine.tickMs = 2000;
		EXPECT_NEAR(fade.GetValue(), 2, 1e-4);
		// 8 x 0.5^4 = 0.5 is within the margin.
		engine.tickMs = 4000;
		EXPECT_FLOAT_EQ(fade.GetValue(), 0);
	}

	class ScrollPanelTest : public InterfaceTest
	{
	protected:
		ScrollPanelTest()
		{
			engine.tickMs = 0;
			window = new ProbeWindow("w", log, { 0, 0 }, { 300, 300 });
			window->fps = 60;
			engine.ShowWindow(window);
			panel = new ui::ScrollPanel({ 10, 10 }, { 100, 100 });
			// Content ten times the panel's height gives a thumb of a tenth, 10 pixels, which the
			// thumb and track tests count on.
			panel->innerSize = { 100, 1000 };
			window->AddComponent(panel);
			// Moves the clock once, so that a test's first tick already sees 17 ms gone by.
			Frame();
		}

		// One interface frame: the tick sees the time of the previous frame, as the
		// engine's does, and the next frame comes frameMs later.
		void Frame()
		{
			panel->Tick();
			engine.tickMs += frameMs;
			now = engine.tickMs;
		}

		// The point lies inside the panel. A negative d scrolls down, so offsetY grows.
		void Wheel(int d)
		{
			window->DoMouseWheel(50, 50, d);
		}

		std::uint32_t frameMs = 17;
		ProbeWindow *window;
		ui::ScrollPanel *panel;
	};

	TEST_F(ScrollPanelTest, OneNotchWithoutMomentumMovesOnceAndStops)
	{
		struct Case
		{
			std::uint32_t elapsed;
			int offset;
		};
		// For a single frame the notch moves at 20 pixels per sixtieth of a second: 20 * 17 * 0.06
		// = 20.4, cut to 20, and 20 * 50 * 0.06 = 60.
		for (auto c : { Case{ 17, 20 }, Case{ 50, 60 } })
		{
			engine.momentumScroll = false;
			panel->offsetY = 0;
			frameMs = c.elapsed;
			// Puts the case's interval between this tick and the one after the wheel.
			Frame();
			Wheel(-1);
			Frame();
			EXPECT_EQ(int(panel->offsetY), c.offset);
			EXPECT_EQ(panel->viewportPosition.y, -c.offset);
			Frame();
			EXPECT_EQ(int(panel->offsetY), c.offset);
		}
	}

	TEST_F(ScrollPanelTest, MomentumAddsUpAndDecays)
	{
		Wheel(-1);
		Wheel(-1);
		EXPECT_FLOAT_EQ(panel->yScrollVelocity.GetValue(), 4);
		Frame();
		float first = panel->offsetY;
		// Velocity is in pixels per frame at 60 frames per second, and 0.06 is such frames per
		// millisecond: 4 * 17 * 0.06 = 4.08.
		EXPECT_NEAR(first, 4 * 17 * 0.06, 1e-4);
		for (int i = 0; i < 10; i++)
		{
			Frame();
		}
		EXPECT_GT(panel->offsetY, first * 5);
		// A velocity of 4 falls below half a pixel per frame within two seconds.
		for (int i = 0; i < 200; i++)
		{
			Frame();
		}
		float settled = panel->offsetY;
		// One more frame shows that the velocity has become exactly 0 and not just small.
		Frame();
		EXPECT_FLOAT_EQ(panel->offsetY, settled);
		EXPECT_FLOAT_EQ(panel->yScrollVelocity.GetValue(), 0);
	}

	TEST_F(ScrollPanelTest, ScrollingClampsAtBothEnds)
	{
		panel->innerSize = { 100, 300 };
		for (int i = 0; i < 50; i++)
		{
			Wheel(-1);
		}
		frameMs = 1000;
		// This tick still sees the old 17 ms; the second sees the full 1000 and would run past the
		// end at 300 - 100 = 200.
		Frame();
		Frame();
		EXPECT_EQ(panel->maxOffset.y, 200);
		EXPECT_FLOAT_EQ(panel->offsetY, 200);
		EXPECT_FLOAT_EQ(panel->yScrollVelocity.GetValue(), 0);
		Wheel(100);
		Frame();
		EXPECT_FLOAT_EQ(panel->offsetY, 0);
	}

	TEST_F(ScrollPanelTest, ShortContentNeverScrolls)
	{
		panel->innerSize = { 100, 80 };
		Wheel(-5);
		Frame();
		// 80 - 100 is negative, and the limit stays at 0 instead.
		EXPECT_EQ(panel->maxOffset.y, 0);
		EXPECT_FLOAT_EQ(panel->offsetY, 0);
	}

	TEST_F(ScrollPanelTest, DraggingTheThumbMovesTheContentInProportion)
	{
		engine.UpdateMousePosition(10 + 99, 10 + 5);
		// The bar widens over several ticks while the pointer is near, and has to be open before
		// it can be grabbed.
		for (int i = 0; i < 6; i++)
		{
			Frame();
		}
		EXPECT_EQ(panel->scrollBarWidth, 6);
		// Whether the pointer is over the thumb is judged on a move, so one is sent after the bar
		// has opened.
		window->DoMouseMove(10 + 99, 10 + 5, 0, 0);
		ASSERT_TRUE(panel->isMouseOverThumb);
		window->DoMouseDown(10 + 99, 10 + 5, ui::MouseButtonLeft);
		EXPECT_TRUE(panel->scrollbarGrabbed);
		// 10 pixels of a 100-pixel panel over 1000 pixels of content.
		window->DoMouseMove(10 + 99, 10 + 15, 0, 0);
		EXPECT_FLOAT_EQ(panel->offsetY, 100);
		window->DoMouseUp(10 + 99, 10 + 15, ui::MouseButtonLeft);
		EXPECT_FALSE(panel->scrollbarGrabbed);
	}

	TEST_F(ScrollPanelTest, HoldingOnTheTrackPagesTowardThePointer)
	{
		engine.UpdateMousePosition(10 + 99, 10 + 50);
		for (int i = 0; i < 6; i++)
		{
			Frame();
		}
		window->DoMouseMove(10 + 99, 10 + 50, 0, 0);
		ASSERT_TRUE(panel->isMouseInScrollArea);
		ASSERT_FALSE(panel->isMouseOverThumb);
		window->DoMouseDown(10 + 99, 10 + 50, ui::MouseButtonLeft);
		// A tenth of the 10-pixel thumb per frame.
		Frame();
		EXPECT_FLOAT_EQ(panel->offsetY, 1);
		Frame();
		EXPECT_FLOAT_EQ(panel->offsetY, 2);
		EXPECT_EQ(panel->scrollbarClickLocation, 1);
		window->DoMouseUp(10 + 99, 10 + 50, ui::MouseButtonLeft);
		Frame();
		EXPECT_FLOAT_EQ(panel->offsetY, 2);
	}

	class TouchScrollTest : public ScrollPanelTest
	{
	protected:
		TouchScrollTest()
		{
			engine.touchUI = true;
			// In the window the button covers x 10 to 90 and y 30 to 60, so the touches at 50, 50
			// begin on it.
			button = new ui::Button({ 0, 20 }, { 80, 30 }, "child");
			button->SetActionCallback({ [this] { clicks++; } });
			button->SetParent(panel);
		}

		// Only the engine's pointer moves; the window gets no move event. The panel picks the
		// position up in its tick.
		void DragTo(int y)
		{
			engine.UpdateMousePosition(50, y);
			Frame();
		}

		ui::Button *button;
		int clicks = 0;
	};

	TEST_F(TouchScrollTest, ShortDragIsStillAClick)
	{
		engine.UpdateMousePosition(50, 50);
		window->DoMouseDown(50, 50, ui::MouseButtonLeft);
		// Ten pixels do not yet make a drag, while the eleven of the next test do.
		DragTo(40);
		window->DoMouseUp(50, 40, ui::MouseButtonLeft);
		EXPECT_EQ(clicks, 1);
		EXPECT_FALSE(panel->isDragging);
	}

	TEST_F(TouchScrollTest, LongDragMovesTheContentAndGivesItMomentum)
	{
		engine.UpdateMousePosition(50, 50);
		window->DoMouseDown(50, 50, ui::MouseButtonLeft);
		DragTo(39);
		EXPECT_TRUE(panel->isDragging);
		// Once the drag counts, the content moves by the whole 11 pixels and not just by what
		// exceeds the threshold.
		EXPECT_FLOAT_EQ(panel->offsetY, 11);
		DragTo(29);
		DragTo(19);
		EXPECT_FLOAT_EQ(panel->offsetY, 31);
		window->DoMouseUp(50, 19, ui::MouseButtonLeft);
		// The press began on the button, but a drag takes the click away from it.
		EXPECT_EQ(clicks, 0);
		// 20 pixels in 34 ms, in pixels per frame at 60 frames per second.
		EXPECT_NEAR(panel->yScrollVelocity.GetValue(), 20.0f / 34.0f * (1000.0f / 60.0f), 1e-3);
		Frame();
		EXPECT_GT(panel->offsetY, 31);
	}
}
