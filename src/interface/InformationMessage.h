// A notice with a Dismiss button, small (growing with its message) or large.
#pragma once
#include "interface/Window.h"
#include <functional>

class InformationMessage : public ui::Window
{
public:
	struct DismissCallback
	{
		// Dismiss, Return or Escape; runs after the message has left the stack.
		std::function<void()> dismiss;
	};

	// Shows itself and deletes itself when dismissed.
	InformationMessage(const String &title, const String &message, bool large, DismissCallback callback = {});

	void OnDraw() override;

	DismissCallback callback;
};
