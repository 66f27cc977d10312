// The colour picker: what it shows for a colour, the boxes' counting, the field's mouse
// mapping, Tab between boxes, and which ways of closing hand the colour back.
#include "../game/GameScreenTestSupport.h"
#include "common/HSV.h"
#include "interface/Slider.h"
#include "interface/Textbox.h"
#include "screens/colourpicker/ColourPickerActivity.h"

namespace
{
	using game_test::GameScreenTest;

	// No game screen is started here, so closing the picker leaves the engine without a window.
	// `results` gathers the colours handed back and keeps them when a test opens a second picker,
	// so a picker that hands back nothing leaves its size unchanged.
	class ColourPickerTest : public GameScreenTest
	{
	protected:
		ColourPickerActivity &Open(RGBA colour)
		{
			picker = new ColourPickerActivity(colour, [this](RGBA picked) { results.push_back(picked); });
			engine.Tick();
			return *picker;
		}

		std::vector<String> Boxes() const
		{
			return { picker->rValue->GetText(), picker->gValue->GetText(), picker->bValue->GetText(), picker->aValue->GetText() };
		}

		// Clears the box before sending the text as input, so the text replaces the old number
		// instead of joining it. An empty text still goes through OnTextInput, which is how the
		// empty box is tested.
		void Type(ui::Textbox *box, const String &text)
		{
			picker->FocusComponent(box);
			box->SetText(String());
			box->OnTextInput(text);
		}

		// A press at a point relative to the window.
		void Press(Vec2<int> point)
		{
			// DoMouseDown takes screen coordinates, so the window's position is added to the
			// relative point.
			auto at = picker->position + point;
			picker->DoMouseDown(at.x, at.y, ui::MouseButtonLeft);
		}

		ColourPickerActivity *picker = nullptr;
		std::vector<RGBA> results;
	};

	TEST_F(ColourPickerTest, OpensWithTheColourInTheBoxesAndTheHexLabel)
	{
		auto &window = Open(RGBA(140, 140, 255, 255));
		EXPECT_EQ(Boxes(), (std::vector<String>{ "140", "140", "255", "255" }));
		// The label puts alpha first: FF for 255, then 8C for 140 twice, then FF for blue.
		EXPECT_EQ(window.hexValue->GetText(), String("FF8C8CFF"));
		int h, s, v;
		// The sliders are compared with the conversion itself, so the test asks for agreement with
		// RGBToHSV and not for fixed numbers.
		RGBToHSV(140, 140, 255, h, s, v);
		EXPECT_EQ(window.hueSlider->value, h);
		EXPECT_EQ(window.saturationSlider->value, s);
		EXPECT_EQ(window.valueSlider->value, v);
	}

	TEST_F(ColourPickerTest, BoxesCountAboveTheRangeAsTheTopAndEmptyAsZero)
	{
		auto &window = Open(RGBA(10, 20, 30, 40));
		Type(window.rValue, "300");
		EXPECT_EQ(window.rValue->GetText(), String("255"));
		Type(window.gValue, "");
		EXPECT_EQ(window.gValue->GetText(), String("0"));
		// Alpha 40 is 28, red 300 counts as 255 and gives FF, the empty green gives 00 and blue 30
		// is 1E. The label therefore uses the corrected numbers, not the typed ones.
		EXPECT_EQ(window.hexValue->GetText(), String("28FF001E"));
	}

	TEST_F(ColourPickerTest, FieldEdgesGiveTheEndsOfHueAndSaturation)
	{
		struct Case
		{
			// Relative to the colour field, which starts at (5, 5) in the window; the loop adds
			// that offset.
			Vec2<int> fieldPoint;
			int hue;
			int saturation;
		};
		// Columns 0 to 255 span hues 0 to 359: column 100 gives 100 * 359 / 255 = 140.8, cut to
		// 140. Saturation falls from 255 in the top row to 0 at row 128.
		std::vector<Case> cases = {
			{ { 0, 0 }, 0, 255 },
			{ { 255, 0 }, 359, 255 },
			{ { 100, 128 }, 140, 0 },
		};
		auto &window = Open(RGBA(255, 255, 255, 255));
		for (auto &row : cases)
		{
			Press(row.fieldPoint + Vec2<int>(5, 5));
			EXPECT_EQ(window.currentHue, row.hue);
			EXPECT_EQ(window.currentSaturation, row.saturation);
			auto at = window.position + row.fieldPoint + Vec2<int>(5, 5);
			// Letting go ends the drag, so the next row begins with a fresh press.
			window.DoMouseUp(at.x, at.y, ui::MouseButtonLeft);
		}
		EXPECT_EQ(HueToFieldColumn(359), 255);
		EXPECT_EQ(FieldColumnToHue(255), 359);
	}

	TEST_F(ColourPickerTest, DraggingOutsideTheWindowKeepsClampedValues)
	{
		auto &window = Open(RGBA(255, 0, 0, 255));
		Press({ 50, 50 });
		ASSERT_TRUE(window.mouseDown);
		// The drag began inside the field, so it goes on outside the window. Far right and above
		// means the top of both ranges; far left and below, further down, means zero for both.
		window.DoMouseMove(window.position.x + 600, window.position.y - 300, 0, 0);
		EXPECT_EQ(window.currentHue, 359);
		EXPECT_EQ(window.currentSaturation, 255);
		window.DoMouseMove(window.position.x - 100, window.position.y + 400, 0, 0);
		EXPECT_EQ(window.currentHue, 0);
		EXPECT_EQ(window.currentSaturation, 0);
		window.DoMouseUp(window.position.x - 100, window.position.y + 400, ui::MouseButtonLeft);
		EXPECT_FALSE(window.mouseDown);
	}

	TEST_F(ColourPickerTest, TabCyclesTheBoxes)
	{
		auto &window = Open(RGBA(1, 2, 3, 4));
		// Alpha is the last box, so the first Tab has to wrap round to red.
		window.FocusComponent(window.aValue);
		window.DoKeyPress(ui::KeyTab, 0, false, false, false, false);
		EXPECT_EQ(window.focusedComponent, window.rValue);
		window.DoKeyPress(ui::KeyTab, 0, false, false, false, false);
		EXPECT_EQ(window.focusedComponent, window.gValue);
	}

	TEST_F(ColourPickerTest, EnterHandsBackTheBoxesAndEscapeNothing)
	{
		Open(RGBA(10, 20, 30, 40));
		Type(picker->bValue, "99");
		engine.Tick();
		picker->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
		ASSERT_EQ(results.size(), 1u);
		// Red, green and alpha come back as opened; blue alone carries the typed 99.
		EXPECT_EQ(results[0], RGBA(10, 20, 99, 40));

		Open(RGBA(10, 20, 30, 40));
		Type(picker->bValue, "99");
		engine.Tick();
		picker->DoKeyPress(ui::KeyEscape, 0, false, false, false, false);
		// The one entry is still that of the first picker, so Escape added nothing although the
		// box had been changed.
		EXPECT_EQ(results.size(), 1u);
		EXPECT_EQ(engine.activeWindow, nullptr);
	}

	TEST_F(ColourPickerTest, WithValueZeroTheSaturationGradientStays)
	{
		// At value 0 a colour is black whatever its hue, so a gradient worked out from it would
		// lose its colours.
		auto &window = Open(RGBA(0, 0, 0, 255));
		auto gradient = window.saturationSlider->gradient;
		window.hueSlider->value = 200;
		// The callback is called by hand after the value is set, so that it sees hue 200.
		window.hueSlider->actionCallback();
		EXPECT_EQ(window.saturationSlider->gradient, gradient);
	}

	TEST_F(ColourPickerTest, TransparentColourDrawsOnlyFrameAndComponents)
	{
		auto &graphics = *engine.graphics;
		graphics.Clear();
		for (int i = 0; i < Graphics::Width * Graphics::Height; i++)
		{
			// The whole frame gets one known colour before the window is drawn, so a pixel the
			// picker paints over would stand out.
			graphics.Data()[i] = 0x00336699;
		}
		auto &window = Open(RGBA(255, 0, 0, 0));
		window.DoDraw();
		// Inside the field: the backdrop shows through.
		auto pixel = graphics.Data()[(window.position.y + 60) * Graphics::Width + window.position.x + 200];
		// The mask drops the top byte and leaves red, green and blue to compare.
		EXPECT_EQ(pixel & 0xFFFFFF, 0x336699u);
	}
}
