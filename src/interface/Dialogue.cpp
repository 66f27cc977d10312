/*
 * Holds the steps that self-closing windows share: drawing the frame, showing, closing and
 * building labels, message panels and closing buttons. The builders hand what they create to the
 * window or return it for the caller to add. Closing takes the window off the engine's stack at
 * once but only marks it for deletion, so a handler running inside it can finish.
 */
#include "interface/Dialogue.h"
#include "graphics/Graphics.h"
#include "interface/Button.h"
#include "interface/Engine.h"
#include "interface/Label.h"
#include "interface/ScrollPanel.h"
#include "interface/Window.h"

namespace ui
{
	void DrawStandardFrame(const Window &window, std::uint32_t border)
	{
		auto &graphics = *Engine::Ref().graphics;
		graphics.DrawFilledRect(Rect(window.position - Vec2<int>(1, 1), window.size + Vec2<int>(2, 2)), 0xFF000000);
		graphics.DrawRect(Rect(window.position, window.size), border);
	}

	void ShowUnlessActive(Window &window)
	{
		auto &engine = Engine::Ref();
		// ShowWindow first closes the window it is given, so for one already active it would focus
		// the window below and then blur it again.
		if (engine.activeWindow != &window)
		{
			engine.ShowWindow(&window);
		}
	}

	void CloseSelf(Window &window)
	{
		Engine::Ref().CloseWindow(&window);
		window.halt = true;
		window.stopEvents = true;
		window.destruct = true;
	}

	Button *AddClosingButton(Window &window, Vec2<int> position, Vec2<int> size, const String &text, std::function<void()> then)
	{
		auto *button = new Button(position, size, text);
		button->style.horizontalAlign = ComponentStyle::HorizontalAlign::left;
		button->style.verticalAlign = ComponentStyle::VerticalAlign::middle;
		// The callback runs after the window has left the stack, so it may open another.
		button->SetActionCallback({ [&window, then = std::move(then)] {
			Engine::Ref().CloseWindow(&window);
			// An empty function is allowed; calling it unchecked would throw.
			if (then)
			{
				then();
			}
			// The window is still valid after the callback, since it is deleted only once the
			// current Do operation returns.
			window.halt = true;
			window.stopEvents = true;
			window.destruct = true;
		} });
		window.AddComponent(button);
		return button;
	}

	Label *MakeMessageLabel(Vec2<int> position, int width, const String &message)
	{
		auto *label = new Label(position, { width, -1 }, message);
		label->style.verticalAlign = ComponentStyle::VerticalAlign::top;
		label->style.horizontalAlign = ComponentStyle::HorizontalAlign::left;
		label->SetMultiline(true);
		return label;
	}

	Label *MakeTitleLabel(Vec2<int> position, Vec2<int> size, const String &title, std::uint32_t colour)
	{
		auto *label = new Label(position, size, title);
		label->textColour = colour;
		label->style.verticalAlign = ComponentStyle::VerticalAlign::middle;
		label->style.horizontalAlign = ComponentStyle::HorizontalAlign::left;
		// Lays the text out by the alignment set just above.
		label->TextPosition(label->displayWrapper.wrappedText);
		return label;
	}

	ScrollPanel *AddMessagePanel(Window &window, Vec2<int> position, Vec2<int> size, int labelWidth, const String &message, bool shrink)
	{
		auto *panel = new ScrollPanel(position, size);
		// The panel needs its window before SetParent moves the label into it.
		window.AddComponent(panel);
		auto *label = MakeMessageLabel({ 4, 0 }, labelWidth, message);
		label->SetParent(panel);
		panel->innerSize = Vec2<int>(panel->size.x, label->size.y + 4);
		// Without shrink the panel keeps the given height. With it, a label 30 high turns a panel
		// of 206 into one of 34.
		if (shrink && label->size.y < panel->size.y)
		{
			panel->size.y = label->size.y + 4;
		}
		return panel;
	}

	int CentredY(int height)
	{
		// Negative for a window taller than the buffer; ShowWindow then clamps the position to 0.
		return (Graphics::Height - height) / 2;
	}
}
