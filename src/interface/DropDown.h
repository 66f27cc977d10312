// A component showing the chosen option of a list; a click opens the whole list over it.
#pragma once
#include "interface/Component.h"
#include "interface/ComponentStyle.h"
#include "interface/Window.h"
#include <functional>
#include <utility>
#include <vector>

namespace ui
{
	class DropDown : public Component
	{
	public:
		DropDown(Vec2<int> position, Vec2<int> size);

		// Appended unless the same text with the same value is already there.
		void AddOption(std::pair<String, int> option);
		// Chooses the first option with the value, without running the callback; nothing
		// when there is none.
		void SetOption(int value);
		// Chooses the first option with the text, then runs the callback (also when no
		// option has the text), as picking from the list does.
		void PickOption(const String &text);
		void SetActionCallback(std::function<void()> callback);

		void Draw(Vec2<int> screenPosition) override;
		void OnMouseEnter(int x, int y) override;
		void OnMouseLeave(int x, int y) override;
		// Any button opens the list.
		void OnMouseClick(int x, int y, unsigned button) override;

		bool isMouseInside = false;
		// -1 when none is chosen.
		int optionIndex = -1;
		// Run when the user picks an option.
		std::function<void()> actionCallback;
		std::vector<std::pair<String, int>> options;
	};

	// The list of a drop-down's options, opened over it; deletes itself when an option is
	// picked or the list is dismissed (Escape, or a press outside).
	class DropDownWindow : public Window
	{
	public:
		explicit DropDownWindow(DropDown *dropDown);

		void OnDraw() override;
		void OnTryExit(TryExitReason reason) override;

		DropDown *dropDown;
		ComponentStyle style;
	};
}
