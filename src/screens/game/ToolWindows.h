// What the windows of the property, sign and custom life tools share.
#pragma once
#include "common/String.h"
#include "common/Vec2.h"
#include <functional>

namespace ui
{
	class Button;
	class Label;
	class Window;
}

// The OK button along the bottom of the window, which Enter presses too.
ui::Button *AddOkButton(ui::Window &window, Vec2<int> position, Vec2<int> size, std::function<void()> action);
// A title at the top left, in the tool windows' blue.
ui::Label *TopTitleLabel(Vec2<int> position, Vec2<int> size, const String &title);
