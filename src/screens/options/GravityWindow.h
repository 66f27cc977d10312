// The custom gravity window: a direction pad whose vector "OK" gives the world; Escape
// or a press outside leaves the world's vector alone. Shows itself, deletes itself.
#pragma once
#include "interface/Window.h"

class DirectionSelector;
class OptionsModel;
namespace ui
{
	class Label;
}

class GravityWindow : public ui::Window
{
public:
	// x and y are the vector to start from; one longer than the pad reaches is shortened
	// to its rim, a non-finite component counts as 0 (an infinite one as the pad's rim in
	// its direction).
	GravityWindow(Vec2<int> position, float x, float y, OptionsModel &model);

	// Applies the pad's vector and closes the window.
	void Apply();
	void OnDraw() override;
	void OnTryExit(ui::TryExitReason reason) override;

	DirectionSelector *selector;
	ui::Label *valuesLabel;

private:
	void ShowValues(float x, float y);

	OptionsModel &model;
};

// The pad's pixel offset for a vector at scale value units per pixel, within radius pixels.
Vec2<int> GravityPadOffset(float x, float y, float scale, int radius);
