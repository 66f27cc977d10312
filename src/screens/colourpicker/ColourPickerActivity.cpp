/*
 * Lets the user choose a colour through a hue and saturation field, three sliders or four number
 * boxes, and hands it to a callback. The current HSV values and alpha are the shared state. Field
 * and sliders change HSV, and Apply derives the RGB boxes from it; typing goes the other way, from
 * the boxes to HSV. Both paths end by refreshing the boxes and sliders, and Done reports the red,
 * green and blue that the boxes show.
 */
#include "screens/colourpicker/ColourPickerActivity.h"
#include "common/HSV.h"
#include "graphics/Graphics.h"
#include "interface/Button.h"
#include "interface/Engine.h"
#include "interface/Keys.h"
#include "interface/Label.h"
#include "interface/Slider.h"
#include "interface/Textbox.h"
#include <algorithm>
#include <bit>
#include <cstdio>

namespace
{
	// About 255/359 and 359/255 as the floats with these exact bits.
	const float hueToColumn = std::bit_cast<float>(std::uint32_t(0x3F35D6A4));
	const float columnToHue = std::bit_cast<float>(std::uint32_t(0x3FB43435));

	// A box that is not wholly a number counts as 0; 256 or more as 255.
	int BoxNumber(const ui::Textbox &box)
	{
		return std::clamp(box.GetText().ToNumber<int>(true), 0, 255);
	}

	RGBA Rgb(int hue, int saturation, int value, int alpha)
	{
		int r, g, b;
		HSVToRGB(hue, saturation, value, r, g, b);
		return RGBA(r, g, b, alpha);
	}
}

// Squeezes hues 0 to 359 into 256 columns and truncates, so the way back is not exact: hue 180
// gives column 127, which gives hue 178.
int HueToFieldColumn(int hue)
{
	return int(float(hue) * hueToColumn);
}

int FieldColumnToHue(int column)
{
	return int(float(column) * columnToHue);
}

ColourPickerActivity::ColourPickerActivity(RGBA initial, std::function<void(RGBA)> onDone) :
	ActivityWindow({ -1, -1 }, { 266, 215 }), onDone(std::move(onDone))
{
	hueSlider = new ui::Slider({ 0, 134 }, { size.x, 17 }, 359);
	saturationSlider = new ui::Slider({ 0, 151 }, { size.x, 17 }, 255);
	valueSlider = new ui::Slider({ 0, 168 }, { size.x, 17 }, 255);
	for (auto *slider : { hueSlider, saturationSlider, valueSlider })
	{
		slider->actionCallback = [this] { SliderChanged(); };
		AddComponent(slider);
	}
	int boxY = size.y - 23;
	auto makeBox = [this, boxY](int x) {
		auto *box = new ui::Textbox({ x, boxY }, { 30, 17 }, "255");
		box->inputType = ui::Textbox::InputType::UnsignedInteger;
		box->limit = 3;
		box->SetActionCallback([this] { TextboxChanged(); });
		AddComponent(box);
		return box;
	};
	rValue = makeBox(5);
	gValue = makeBox(40);
	bValue = makeBox(75);
	aValue = makeBox(110);
	hexValue = new ui::Label({ 150, boxY }, { 53, 17 }, "0xFFFFFFFF");
	AddComponent(hexValue);
	auto *doneButton = new ui::Button({ size.x - 45, boxY }, { 40, 17 }, "Done");
	doneButton->SetActionCallback({ [this] { Done(); } });
	AddComponent(doneButton);
	okayButton = doneButton;

	// The boxes are filled from the given colour itself rather than from HSV, so that accepting it
	// unchanged loses nothing to conversion rounding.
	RGBToHSV(initial.red, initial.green, initial.blue, currentHue, currentSaturation, currentValue);
	currentAlpha = initial.alpha;
	UpdateTextboxes(initial.red, initial.green, initial.blue, initial.alpha);
	UpdateSliders();
}

void ColourPickerActivity::UpdateTextboxes(int r, int g, int b, int a)
{
	rValue->SetText(StringFromNumber(r));
	gValue->SetText(StringFromNumber(g));
	bValue->SetText(StringFromNumber(b));
	aValue->SetText(StringFromNumber(a));
	char hex[16];
	// Alpha comes first: alpha 255 with red 255, green 128 and blue 0 reads FFFF8000.
	std::snprintf(hex, sizeof(hex), "%02X%02X%02X%02X", unsigned(a), unsigned(r), unsigned(g), unsigned(b));
	hexValue->SetText(StringFromUtf8(hex));
}

void ColourPickerActivity::UpdateSliders()
{
	hueSlider->value = std::clamp(currentHue, 0, hueSlider->steps);
	saturationSlider->value = std::clamp(currentSaturation, 0, saturationSlider->steps);
	valueSlider->value = std::clamp(currentValue, 0, valueSlider->steps);
	valueSlider->SetColour(RGBA(0, 0, 0, 255), Rgb(currentHue, currentSaturation, 255, 255));
	// At value 0 both ends of the saturation gradient would be black, so the slider keeps its
	// previous colours.
	if (currentValue != 0)
	{
		saturationSlider->SetColour(RGBA(currentValue, currentValue, currentValue, 255), Rgb(currentHue, 255, currentValue, 255));
	}
}

void ColourPickerActivity::Apply()
{
	RGBA colour = Rgb(currentHue, currentSaturation, currentValue, currentAlpha);
	UpdateTextboxes(colour.red, colour.green, colour.blue, currentAlpha);
	UpdateSliders();
}

void ColourPickerActivity::SliderChanged()
{
	currentHue = hueSlider->value;
	currentSaturation = saturationSlider->value;
	currentValue = valueSlider->value;
	Apply();
}

// Writes the limited numbers back into the boxes, so a typed 300 becomes 255. The RGB is not
// recomputed from HSV, which could alter what was typed.
void ColourPickerActivity::TextboxChanged()
{
	int r = BoxNumber(*rValue);
	int g = BoxNumber(*gValue);
	int b = BoxNumber(*bValue);
	int a = BoxNumber(*aValue);
	RGBToHSV(r, g, b, currentHue, currentSaturation, currentValue);
	currentAlpha = a;
	UpdateTextboxes(r, g, b, a);
	UpdateSliders();
}

void ColourPickerActivity::Done()
{
	if (onDone)
	{
		onDone(RGBA(BoxNumber(*rValue), BoxNumber(*gValue), BoxNumber(*bValue), currentAlpha));
	}
	Exit();
}

// Inverts the layout of OnDraw, where field row 0 has saturation 255 and each row down takes off
// 2. The field starts 5 pixels in, hence 265 = 255 + 2 * 5. The clamps matter while dragging, when
// the pointer may leave the field.
void ColourPickerActivity::PickAt(int x, int y)
{
	currentHue = std::clamp(FieldColumnToHue(x - position.x - 5), 0, 359);
	currentSaturation = std::clamp(265 - 2 * (y - position.y), 0, 255);
}

void ColourPickerActivity::OnMouseMove(int x, int y, int, int)
{
	if (mouseDown)
	{
		PickAt(x, y);
		Apply();
	}
}

// Only a press inside the field starts a drag; mouseDown then lets OnMouseMove follow the pointer
// anywhere.
void ColourPickerActivity::OnMouseDown(int x, int y, unsigned)
{
	int fx = x - position.x - 5;
	int fy = y - position.y - 5;
	if (fx >= 0 && fx <= 255 && fy >= 0 && fy <= 128)
	{
		mouseDown = true;
		PickAt(x, y);
		Apply();
	}
}

void ColourPickerActivity::OnMouseUp(int x, int y, unsigned)
{
	if (mouseDown)
	{
		Apply();
		mouseDown = false;
		PickAt(x, y);
	}
}

void ColourPickerActivity::OnKeyPress(int key, int, bool repeat, bool, bool, bool)
{
	if (repeat || key != ui::KeyTab)
	{
		return;
	}
	// Tab goes round the boxes in this order, from alpha back to red, and does nothing when the
	// focus is elsewhere.
	ui::Textbox *order[] = { rValue, gValue, bValue, aValue };
	for (int i = 0; i < 4; i++)
	{
		if (focusedComponent == order[i])
		{
			order[(i + 1) % 4]->FocusSelectAll();
			return;
		}
	}
}

// Leaves without calling onDone, so the caller hears of no choice.
void ColourPickerActivity::OnTryExit(ui::TryExitReason)
{
	Exit();
}

void ColourPickerActivity::OnDraw()
{
	auto &g = *ui::Engine::Ref().graphics;
	g.BlendFilledRect(Rect(position - Vec2<int>(1, 1), size + Vec2<int>(2, 2)), RGBA(0, 0, 0, currentAlpha).Pack());
	g.DrawRect(Rect(position, size), 0xFFFFFFFF);
	g.DrawRect(Rect(position + Vec2<int>(4, 4), { 258, 130 }), 0xFFB4B4B4);
	for (int row = 0; row < 128; row++)
	{
		int lastColumn = -1;
		for (int hue = 0; hue <= 359; hue++)
		{
			int column = HueToFieldColumn(hue);
			// Several hues can share a column, as 0 and 1 do. Drawing just the first keeps a
			// translucent colour from being blended twice onto the same pixel.
			if (column == lastColumn)
			{
				continue;
			}
			lastColumn = column;
			g.BlendPixel(position + Vec2<int>(5 + column, 5 + row), Rgb(hue, 255 - 2 * row, currentValue, currentAlpha).Pack());
		}
	}
	int n = hueSlider->size.x - 10;
	for (int i = 0; i < n; i++)
	{
		// i stays below n, so the hue stays below 360: with n = 256 the last column gives 358.
		auto colour = Rgb(i * 360 / n, currentSaturation, currentValue, currentAlpha).Pack();
		for (int j = 0; j <= hueSlider->size.y / 2 - 2; j++)
		{
			g.BlendPixel(position + hueSlider->position + Vec2<int>(5 + i, 5 + j), colour);
		}
	}
	// Marks the current hue and saturation with a cross whose centre pixel is left free, so the
	// chosen colour stays visible.
	int cx = position.x + 5 + (currentHue < 0 ? 0 : currentHue > 359 ? 255 : HueToFieldColumn(currentHue));
	int cy = position.y + 5 + (255 - currentSaturation) / 2;
	g.XorLine({ cx, cy - 5 }, { cx, cy - 1 });
	g.XorLine({ cx, cy + 1 }, { cx, cy + 5 });
	g.XorLine({ cx - 5, cy }, { cx - 1, cy });
	g.XorLine({ cx + 1, cy }, { cx + 5, cy });
}
