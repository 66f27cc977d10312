// A two-state box with a text or an icon beside it.
#pragma once
#include "interface/Component.h"
#include <functional>

namespace ui
{
	class Checkbox : public Component
	{
	public:
		Checkbox(Vec2<int> position, Vec2<int> size, const String &text = String(), const String &toolTip = String());

		void Draw(Vec2<int> screenPosition) override;
		void OnMouseHover(int x, int y) override;
		void OnMouseEnter(int x, int y) override;
		void OnMouseLeave(int x, int y) override;
		// Any mouse button toggles.
		void OnMouseClick(int x, int y, unsigned button) override;

		String text;
		String toolTip;
		bool isChecked = false;
		bool isMouseOver = false;
		// Runs after every toggle.
		std::function<void()> actionCallback;
	};
}
