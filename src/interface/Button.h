// The push button: optionally a toggle, with separate left-click, right-click and
// pointer-enter callbacks, a text shortened with "..." when it does not fit, an icon and
// a pulsing background for an operation in progress.
#pragma once
#include "interface/Component.h"
#include <functional>

namespace ui
{
	struct ButtonCallbacks
	{
		std::function<void()> action = nullptr;     // left click
		std::function<void()> altAction = nullptr;  // right click
		std::function<void()> mouseEnter = nullptr; // the pointer enters the button
	};

	class Button : public Component
	{
	public:
		Button(Vec2<int> position, Vec2<int> size, const String &text = String(), const String &toolTip = String());

		void SetText(const String &text);
		void SetIcon(Icon icon);
		void SetActionCallback(ButtonCallbacks callbacks);

		// Shortens text to fit before placing it.
		void TextPosition(const String &text) override;
		void Draw(Vec2<int> screenPosition) override;
		void OnMouseHover(int x, int y) override;
		void OnMouseEnter(int x, int y) override;
		void OnMouseLeave(int x, int y) override;
		void OnMouseDown(int x, int y, unsigned button) override;
		void OnMouseUp(int x, int y, unsigned button) override;
		void OnMouseClick(int x, int y, unsigned button) override;

		String buttonText;
		// Empty for none.
		String toolTip;
		// What is drawn: buttonText, possibly shortened.
		String buttonDisplayText;
		// A left or right press on the button is pending.
		bool isButtonDown = false;
		bool isAltButtonDown = false;
		bool isMouseInside = false;
		// Toggles on each completed left click.
		bool isTogglable = false;
		bool toggle = false;
		ButtonCallbacks actionCallback;
	};
}
