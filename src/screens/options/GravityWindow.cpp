/*
 * Lets the user pick a gravity vector on a round pad. The vector given is turned into a pad
 * offset, the label follows the pad as it moves, and the model is changed only by Apply(), so
 * closing the window through OnTryExit() leaves gravity as it was.
 */
#include "screens/options/GravityWindow.h"
#include "graphics/Graphics.h"
#include "interface/Button.h"
#include "interface/Dialogue.h"
#include "interface/DirectionSelector.h"
#include "interface/Engine.h"
#include "interface/Label.h"
#include "interface/AvatarButton.h"
#include "screens/options/OptionsModel.h"
#include <cmath>
#include <cstdio>

Vec2<int> GravityPadOffset(float x, float y, float scale, int radius)
{
	double px = double(x) / scale;
	double py = double(y) / scale;
	// Scripts may leave any float here; only a finite offset within the pad may become an
	// int.
	if (std::isinf(px) || std::isinf(py))
	{
		// An infinite axis becomes a unit direction and a finite one or NaN counts as 0: (inf, 5)
		// with radius 40 gives (40, 0).
		px = std::isinf(px) ? std::copysign(1.0, px) : 0.0;
		py = std::isinf(py) ? std::copysign(1.0, py) : 0.0;
		double length = std::hypot(px, py);
		px *= radius / length;
		py *= radius / length;
	}
	if (std::isnan(px) || std::isnan(py))
	{
		return { 0, 0 };
	}
	double length = std::hypot(px, py);
	// Shortens the offset to the radius and keeps its direction. With scale 0.05 and radius 40,
	// (3, 3) is (60, 60) on the pad, 84.9 long, and ends as (28, 28).
	if (length > radius)
	{
		px *= radius / length;
		py *= radius / length;
	}
	return { int(px), int(py) };
}

GravityWindow::GravityWindow(Vec2<int> position, float x, float y, OptionsModel &model) :
	ui::Window(position, { 120, 175 }), model(model)
{
	selfOwned = true;
	int w = size.x;
	int h = size.y;
	AddComponent(ui::MakeTitleLabel({ 4, 1 }, { w - 8, 22 }, "Custom Gravity", 0xFF8C8CFF));
	AddComponent(new ui::Separator({ 0, 22 }, { w, 1 }));
	selector = new DirectionSelector({ 10, 32 });
	selector->scale = 0.05f;
	selector->radius = 40;
	selector->SetSnapPoints();
	AddComponent(selector);
	selector->SetPosition(GravityPadOffset(x, y, selector->scale, selector->radius));
	valuesLabel = new ui::Label({ 0, 137 }, { w, 16 });
	AddComponent(valuesLabel);
	// The label shows what "OK" would apply: the pad's value, not the vector given.
	ShowValues(selector->current.value.x, selector->current.value.y);
	// Set once valuesLabel exists, because ShowValues() writes to it.
	selector->updateCallback = [this](float nx, float ny) { ShowValues(nx, ny); };
	auto *ok = new ui::Button({ 0, h - 17 }, { w, 17 }, "OK");
	ok->style.borderInactive = 0xFFC8C8C8;
	ok->SetActionCallback({ [this] { Apply(); } });
	AddComponent(ok);
	okayButton = ok;
	ui::ShowUnlessActive(*this);
}

void GravityWindow::ShowValues(float x, float y)
{
	char text[96];
	// snprintf cuts the text to 95 characters, however long the numbers get.
	std::snprintf(text, sizeof(text), "X:%.1f Y:%.1f Total:%.1f", x, y, std::sqrt(x * x + y * y));
	valuesLabel->SetText(StringFromUtf8(text));
}

void GravityWindow::Apply()
{
	auto value = selector->current.value;
	model.SetCustomGravityX(value.x);
	model.SetCustomGravityY(value.y);
	ui::CloseSelf(*this);
}

void GravityWindow::OnDraw()
{
	auto &graphics = *ui::Engine::Ref().graphics;
	// One pixel larger on each side: 122 by 177 behind a window of 120 by 175.
	graphics.DrawFilledRect(Rect(position - Vec2<int>(1, 1), size + Vec2<int>(2, 2)), 0xFF000000);
	graphics.DrawRect(Rect(position, size), 0xFFC8C8C8);
}

void GravityWindow::OnTryExit(ui::TryExitReason)
{
	ui::CloseSelf(*this);
}
