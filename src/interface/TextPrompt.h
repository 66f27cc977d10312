// Asks for one line or several lines of text.
#pragma once
#include "interface/Window.h"
#include <functional>

namespace ui
{
	class Textbox;
}

class TextPrompt : public ui::Window
{
public:
	// Empty members are skipped; each runs after the prompt has left the stack.
	struct TextDialogueCallback
	{
		std::function<void(const String &)> text; // Okay or Return, with the text
		std::function<void()> cancel;             // Cancel or Escape
	};

	// Shows itself with the text box focused; deletes itself when closed.
	TextPrompt(const String &title, const String &message, const String &text, const String &placeholder, bool multiline, TextDialogueCallback callback);

	void OnDraw() override;

	TextDialogueCallback callback;
	// Owned by the window.
	ui::Textbox *textField;
};
