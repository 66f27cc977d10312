// A question with Cancel and a confirming button.
#pragma once
#include "interface/Window.h"
#include <functional>

class ConfirmPrompt : public ui::Window
{
public:
	// Empty members are skipped; each runs after the prompt has left the stack.
	struct ResultCallback
	{
		std::function<void()> okay;   // the confirming button, or Return
		std::function<void()> cancel; // Cancel, or Escape
	};

	// Shows itself; it deletes itself when closed, so the caller keeps no pointer.
	ConfirmPrompt(const String &title, const String &message, ResultCallback callback, const String &buttonText = "Confirm");

	void OnDraw() override;

	ResultCallback callback;
};
