/*
 * Checks the small controls one at a time: slider, progress bar, direction pad, spinner and copy
 * button. Those that need input are added to the window and driven through its mouse and key
 * calls; as the window lies at the origin, its points are also buffer points. The others live on
 * the test's stack, and where their looks matter they are drawn straight into the buffer and read
 * back with PixelAt. Moving parts take their time from engine.tickMs.
 */
#include "InterfaceTestSupport.h"
#include "interface/CopyTextButton.h"
#include "interface/DirectionSelector.h"
#include "interface/Label.h"
#include "interface/ProgressBar.h"
#include "interface/Slider.h"
#include "interface/Spinner.h"

namespace interface_test
{
	class SmallComponentTest : public InterfaceTest
	{
	protected:
		SmallComponentTest()
		{
			window = new ProbeWindow("w", log, { 0, 0 }, { 300, 300 });
			engine.ShowWindow(window);
		}

		ProbeWindow *window;
	};

	TEST_F(SmallComponentTest, SliderValueFollowsThePointerWithinTheTrack)
	{
		// Three pixels at either end are not track, so 106 leaves 100 pixels for 100 steps, and x
		// 53 gives 53 - 3 = 50.
		auto *slider = new ui::Slider({ 10, 10 }, { 106, 16 }, 100);
		int calls = 0;
		slider->actionCallback = [&calls] { calls++; };
		window->AddComponent(slider);
		window->DoMouseDown(10 + 3, 15, ui::MouseButtonLeft);
		EXPECT_EQ(slider->value, 0);
		// The press lands on the value the slider already has, so the callback stays silent.
		EXPECT_EQ(calls, 0);
		struct Case
		{
			int x;
			int value;
		};
		for (auto c : { Case{ 103, 100 }, Case{ 200, 100 }, Case{ -5, 0 }, Case{ 53, 50 } })
		{
			window->DoMouseMove(10 + c.x, 15, 0, 0);
			EXPECT_EQ(slider->value, c.value) << c.x;
		}
		// 100, (100), 0, 50: a move within the same value runs no callback.
		EXPECT_EQ(calls, 3);
		window->DoMouseUp(10 + 53, 15, ui::MouseButtonLeft);
		// After the release the slider no longer follows the pointer.
		window->DoMouseMove(10 + 103, 15, 0, 0);
		EXPECT_EQ(slider->value, 50);
	}

	TEST_F(SmallComponentTest, SliderGradientHasOneColourPerColumn)
	{
		ui::Slider slider({ 0, 0 }, { 107, 16 }, 10);
		slider.SetColour(RGBA(0, 0, 0), RGBA(255, 255, 255));
		// The gradient is 7 shorter than the slider: 107 - 7 = 100. Its last colour may fall a
		// little short of white.
		ASSERT_EQ(slider.gradient.size(), 100u);
		EXPECT_EQ(slider.gradient.front(), 0u);
		EXPECT_GT(slider.gradient.back() & 0xFF, 240u);
	}

	TEST_F(SmallComponentTest, ProgressBarKeepsAtMostOneHundred)
	{
		// The constructor and SetProgress each have to apply the limit.
		ui::ProgressBar bar({ 0, 0 }, { 100, 10 }, 150, "");
		EXPECT_EQ(bar.progress, 100);
		bar.SetProgress(130);
		EXPECT_EQ(bar.progress, 100);
	}

	TEST_F(SmallComponentTest, IndeterminateBarWrapsAroundTheRightEdge)
	{
		ui::ProgressBar bar({ 0, 0 }, { 100, 10 }, -1, "");
		// 1500 ms puts the block at 90 percent of the inner width of 96: 86 to 126.
		engine.tickMs = 1500;
		bar.Tick();
		EXPECT_FLOAT_EQ(bar.intermediatePos, 90);
		bar.Draw({ 0, 0 });
		Pixel yellow = 0xFFD820;
		// The part from 86 to 96 shows at the right, and the 30 pixels beyond the edge come back
		// at the left from 0. So 90 and 10 are filled and 50 is not; the 2 is the border.
		EXPECT_EQ(PixelAt(2 + 90, 5), yellow);
		EXPECT_EQ(PixelAt(2 + 10, 5), yellow);
		EXPECT_NE(PixelAt(2 + 50, 5), yellow);
	}

	TEST_F(SmallComponentTest, ProgressBarFillsItsShare)
	{
		// 104 less two borders of 2 is 100, so 50 percent fills columns 0 to 49.
		ui::ProgressBar bar({ 0, 0 }, { 104, 10 }, 50, "");
		bar.Draw({ 0, 0 });
		Pixel yellow = 0xFFD820;
		EXPECT_EQ(PixelAt(2 + 49, 5), yellow);
		EXPECT_NE(PixelAt(2 + 50, 5), yellow);
	}

	class DirectionSelectorTest : public SmallComponentTest
	{
	protected:
		DirectionSelectorTest()
		{
			selector = new DirectionSelector({ 20, 20 });
			selector->changeCallback = [this](float x, float y) { changes.push_back({ x, y }); };
			window->AddComponent(selector);
		}

		// Buffer point at an offset from the pad's centre.
		Vec2<int> At(Vec2<int> offset)
		{
			return selector->position + Vec2<int>(50, 50) + offset;
		}

		// A whole gesture from the pad's centre. The release is what calls changeCallback, so one
		// drag adds one entry to changes.
		void Drag(Vec2<int> offset)
		{
			auto centre = At({ 0, 0 });
			auto to = At(offset);
			window->DoMouseDown(centre.x, centre.y, ui::MouseButtonLeft);
			window->DoMouseMove(to.x, to.y, 0, 0);
			window->DoMouseUp(to.x, to.y, ui::MouseButtonLeft);
		}

		DirectionSelector *selector;
		std::vector<DirectionSelector::Value> changes;
	};

	TEST_F(DirectionSelectorTest, HandleStopsAtTheRadius)
	{
		EXPECT_EQ(selector->size, Vec2<int>(100, 100));
		Drag({ 100, 0 });
		// The handle goes no further than 40 pixels from the centre, where the value is 2.0; one
		// unit is therefore 20 pixels.
		EXPECT_EQ(selector->current.offset, Vec2<int>(40, 0));
		EXPECT_EQ(selector->current.value, (DirectionSelector::Value{ 2.0f, 0 }));
		ASSERT_EQ(changes.size(), 1u);
		EXPECT_EQ(changes[0], (DirectionSelector::Value{ 2.0f, 0 }));
	}

	TEST_F(DirectionSelectorTest, SnapPointsCatchNearbyDragsUnlessAltIsHeld)
	{
		selector->SetSnapPoints();
		EXPECT_EQ(selector->snapPoints.size(), 17u);
		Drag({ 12, 3 });
		// 12, 3 is pulled to the snap point at 10, 0, and 10 / 20 = 0.5.
		EXPECT_EQ(selector->current.offset, Vec2<int>(10, 0));
		EXPECT_EQ(selector->current.value, (DirectionSelector::Value{ 0.5f, 0 }));

		// Keys go to the focused component, so without this the selector would not learn of Alt.
		// No key release follows, which leaves it held during the drag.
		window->focusedComponent = selector;
		window->DoKeyPress(0x400000E2, 226, false, false, false, true);
		Drag({ 12, 3 });
		EXPECT_EQ(selector->current.offset, Vec2<int>(12, 3));
	}

	TEST_F(DirectionSelectorTest, EveryReleaseInTheWindowReportsTheValue)
	{
		// Both points lie outside the pad, which spans 20 to 120, and the buttons differ; still
		// each release reports.
		window->DoMouseUp(250, 250, ui::MouseButtonLeft);
		window->DoMouseUp(5, 5, ui::MouseButtonRight);
		EXPECT_EQ(changes.size(), 2u);

		selector->autoReturn = true;
		Drag({ 30, 0 });
		EXPECT_EQ(selector->current.offset, Vec2<int>(0, 0));
		// The handle returns before the report, so the callback gets 0 and not the 1.5 of the
		// drag.
		EXPECT_EQ(changes.back(), (DirectionSelector::Value{ 0, 0 }));
	}

	TEST_F(SmallComponentTest, SpinnerSpokesRunFromBlackToLightGrey)
	{
		ui::Spinner spinner({ 0, 0 }, { 20, 20 });
		engine.tickMs = 0;
		engine.graphics->Clear();
		for (int x = 0; x < 40; x++)
		{
			for (int y = 0; y < 40; y++)
			{
				// A colour the spinner does not use tells untouched pixels from its black spoke.
				engine.graphics->Data()[y * Graphics::Width + x] = 0x123456;
			}
		}
		spinner.Draw({ 10, 10 });
		// With phase 0 the first spoke points straight down from the centre (20, 20).
		EXPECT_EQ(PixelAt(20, 20 + 11), 0u);
		Pixel lightest = 0;
		for (int x = 0; x < 40; x++)
		{
			for (int y = 0; y < 40; y++)
			{
				auto p = PixelAt(x, y);
				if (p != 0x123456)
				{
					// The spokes are grey, with equal channels, so the lowest byte is enough to
					// compare.
					lightest = std::max(lightest, p & 0xFF);
				}
			}
		}
		EXPECT_EQ(lightest, 244u);
	}

	TEST_F(SmallComponentTest, CopyButtonCopiesItsTextAndSaysSo)
	{
		auto *label = new ui::Label({ 0, 0 }, { 100, 16 }, "hint");
		window->AddComponent(label);
		// The button is given the label and changes it: its colour while the pointer is over the
		// button, its text after a copy.
		auto *button = new CopyTextButton({ 10, 50 }, { 60, 18 }, "12345", label);
		window->AddComponent(button);
		window->DoMouseMove(20, 55, 0, 0);
		EXPECT_EQ(label->textColour, 0xFFE6E6E6u);
		// The middle button copies as well.
		window->DoMouseDown(20, 55, ui::MouseButtonMiddle);
		window->DoMouseUp(20, 55, ui::MouseButtonMiddle);
		EXPECT_EQ(static_cast<FakeClipboard &>(*engine.clipboard).text, "12345");
		EXPECT_EQ(label->GetText(), String("Copied!"));
		EXPECT_EQ(button->style.textInactive, 0xFFB4E6B4u);
		window->DoMouseMove(200, 200, 0, 0);
		EXPECT_EQ(label->textColour, 0xFF969696u);
	}
}
