// An error with a Dismiss button; the window grows with its message.
#pragma once
#include "interface/Window.h"
#include <functional>

class ErrorMessage : public ui::Window
{
public:
	struct DismissCallback
	{
		// Dismiss, Return or Escape; runs after the message has left the stack.
		std::function<void()> dismiss;
	};

	// Shows itself and deletes itself when dismissed.
	ErrorMessage(const String &title, const String &message, DismissCallback callback = {});

	void OnDraw() override;

	DismissCallback callback;
};
