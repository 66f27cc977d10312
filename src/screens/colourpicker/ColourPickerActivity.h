// A small window for choosing a colour with alpha: a hue and saturation field, hue,
// saturation and brightness sliders and boxes for red, green, blue and alpha. "Done" or
// Enter hands the colour to the callback; Escape or a press outside just closes.
#pragma once
#include "common/RGB.h"
#include "interface/ActivityWindow.h"
#include <functional>

namespace ui
{
	class Label;
	class Slider;
	class Textbox;
}

class ColourPickerActivity : public ActivityWindow
{
public:
	ColourPickerActivity(RGBA initial, std::function<void(RGBA)> onDone);

	// Called by the "Done" button and Enter.
	void Done();

	void OnMouseMove(int x, int y, int dx, int dy) override;
	void OnMouseDown(int x, int y, unsigned button) override;
	void OnMouseUp(int x, int y, unsigned button) override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnTryExit(ui::TryExitReason reason) override;
	void OnDraw() override;

	int currentHue = 0;
	int currentSaturation = 0;
	int currentValue = 0;
	int currentAlpha = 0;
	bool mouseDown = false;
	ui::Slider *hueSlider;
	ui::Slider *saturationSlider;
	ui::Slider *valueSlider;
	ui::Textbox *rValue;
	ui::Textbox *gValue;
	ui::Textbox *bValue;
	ui::Textbox *aValue;
	ui::Label *hexValue;
	std::function<void(RGBA)> onDone;

private:
	void UpdateTextboxes(int r, int g, int b, int a);
	void UpdateSliders();
	void Apply();
	void SliderChanged();
	void TextboxChanged();
	// Hue and saturation under a window-buffer point, clamped.
	void PickAt(int x, int y);
};

// The field column of a hue and the hue of a field column, in the picker's single-precision
// steps (column 255 is hue 359 and back).
int HueToFieldColumn(int hue);
int FieldColumnToHue(int column);
