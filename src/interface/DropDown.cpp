/*
 * Shows the chosen option and opens a window with one button per option when clicked. A picked
 * button closes that window and calls PickOption on the drop-down, which stores the index, lays
 * out the text and runs the callback. The list window reads the options once, in its constructor,
 * and keeps a pointer to the drop-down, which must therefore outlive it.
 */
#include "interface/DropDown.h"
#include "graphics/Graphics.h"
#include "interface/Button.h"
#include "interface/Dialogue.h"
#include "interface/Engine.h"
#include <algorithm>

namespace ui
{
	constexpr int optionHeight = 16;

	DropDown::DropDown(Vec2<int> position, Vec2<int> size) : Component(position, size)
	{
	}

	void DropDown::AddOption(std::pair<String, int> option)
	{
		if (std::find(options.begin(), options.end(), option) == options.end())
		{
			options.push_back(std::move(option));
		}
	}

	void DropDown::SetOption(int value)
	{
		auto it = std::find_if(options.begin(), options.end(), [value](const auto &option) { return option.second == value; });
		if (it != options.end())
		{
			// The option is kept as an index, so reordering or removing entries of options would
			// change what it refers to.
			optionIndex = int(it - options.begin());
			TextPosition(it->first);
		}
	}

	void DropDown::PickOption(const String &text)
	{
		auto it = std::find_if(options.begin(), options.end(), [&text](const auto &option) { return option.first == text; });
		if (it != options.end())
		{
			optionIndex = int(it - options.begin());
			TextPosition(it->first);
		}
		// Runs after optionIndex is updated, so the callback can read the new choice from it.
		if (actionCallback)
		{
			actionCallback();
		}
	}

	void DropDown::SetActionCallback(std::function<void()> callback)
	{
		actionCallback = std::move(callback);
	}

	void DropDown::Draw(Vec2<int> screenPosition)
	{
		// Guards the indexing below; with no option chosen the box is drawn without text.
		bool chosen = optionIndex >= 0 && optionIndex < int(options.size());
		if (!drawn)
		{
			// Laid out again at the first draw, so that style changes made after SetOption still
			// count.
			if (chosen)
			{
				TextPosition(options[optionIndex].first);
			}
			drawn = true;
		}
		auto background = isMouseInside ? style.backgroundHover : style.backgroundInactive;
		auto border = isMouseInside ? style.borderHover : style.borderInactive;
		auto text = isMouseInside ? style.textHover : style.textInactive;
		auto &graphics = *Engine::Ref().graphics;
		graphics.BlendFilledRect(Rect(screenPosition - Vec2<int>(1, 1), size + Vec2<int>(2, 2)), background);
		graphics.BlendRect(Rect(screenPosition, size), border);
		if (chosen)
		{
			graphics.BlendText(screenPosition + textPosition, options[optionIndex].first, text);
		}
	}

	void DropDown::OnMouseEnter(int, int)
	{
		isMouseInside = true;
	}

	void DropDown::OnMouseLeave(int, int)
	{
		isMouseInside = false;
	}

	void DropDown::OnMouseClick(int, int, unsigned)
	{
		// No pointer is kept, because the list window deletes itself.
		ShowUnlessActive(*new DropDownWindow(this));
	}

	DropDownWindow::DropDownWindow(DropDown *dropDown) :
		Window({ 0, 0 }, { dropDown->size.x + 2, optionHeight * int(dropDown->options.size()) + 2 }),
		dropDown(dropDown), style(dropDown->style)
	{
		selfOwned = true;
		// Converts the drop-down's corner to window buffer coordinates, in which windows are
		// placed.
		auto screen = dropDown->ParentOrigin() + dropDown->position;
		// The chosen option opens over the drop-down, unless the list would then start
		// above the buffer; then the first option does.
		int shift = optionHeight * dropDown->optionIndex;
		// With option 2 chosen the shift is 32: a drop-down at 100 puts the list at 67 and its
		// third button at 67 + 33 = 100. At 30 the shift is dropped and the list starts at 29.
		if (shift >= screen.y)
		{
			shift = 0;
		}
		position = Vec2<int>(screen.x - 1, screen.y - 1 - shift);
		for (size_t i = 0; i < dropDown->options.size(); i++)
		{
			auto text = dropDown->options[i].first;
			auto *button = new Button(Vec2<int>(1, 1 + optionHeight * int(i)), Vec2<int>(size.x - 2, optionHeight), text);
			button->style = style;
			if (i > 0)
			{
				// The buttons touch without overlapping, so a top border here would double the
				// line below the previous one.
				button->style.border = { 0, 1, 1, 1 };
			}
			button->SetActionCallback({ [this, text] {
				// Closed before the pick so that the callback may open a window of its own.
				// CloseSelf then finds the list off the stack and only marks it for deletion.
				Engine::Ref().CloseWindow(this);
				this->dropDown->PickOption(text);
				CloseSelf(*this);
			} });
			AddComponent(button);
		}
	}

	void DropDownWindow::OnDraw()
	{
		Engine::Ref().graphics->DrawFilledRect(Rect(position, size), 0xFF000000);
	}

	void DropDownWindow::OnTryExit(TryExitReason)
	{
		// Dismissal leaves the chosen option alone and runs no callback.
		CloseSelf(*this);
	}
}
