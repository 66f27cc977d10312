// A window that opens itself when constructed and deletes itself when it exits, for the
// small screens that have no controller.
#pragma once
#include "interface/Activity.h"
#include "interface/Window.h"

class ActivityWindow : public ui::Window, public Activity
{
public:
	// Shows the window on top of the current one; (-1, -1) centres it.
	ActivityWindow(Vec2<int> position, Vec2<int> size);

	// Closes the window and marks it to be deleted when the event it is handling ends;
	// call it only from inside one of the window's own handlers or ticks.
	void Exit() override;
	void Show() override;
	// Closes the window (with everything above it) without deleting it.
	void Hide() override;
};
