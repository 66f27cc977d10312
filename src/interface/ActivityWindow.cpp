#include "interface/ActivityWindow.h"
#include "interface/Engine.h"

ActivityWindow::ActivityWindow(Vec2<int> position, Vec2<int> size) : ui::Window(position, size)
{
	selfOwned = true;
	// Not through the virtual Show: a subclass is not constructed yet.
	ActivityWindow::Show();
}

void ActivityWindow::Exit()
{
	Hide();
	halt = true;
	destruct = true;
	stopEvents = true;
}

void ActivityWindow::Show()
{
	auto &engine = ui::Engine::Ref();
	if (engine.activeWindow != this)
	{
		engine.ShowWindow(this);
	}
}

void ActivityWindow::Hide()
{
	ui::Engine::Ref().CloseWindow(this);
}
