// The console's strip at the top of the window: the command box, shown with syntax
// colours while it is typed into, and the newest history lines with their results above it.
#pragma once
#include "common/String.h"
#include "interface/Window.h"
#include <vector>

class ConsoleController;
class ConsoleModel;
namespace ui
{
	class Label;
	class Textbox;
}

class ConsoleView : public ui::Window
{
public:
	static constexpr int width = 629;
	static constexpr int height = 150;
	static constexpr int rowHeight = 16;

	explicit ConsoleView(ConsoleController *controller);

	void NotifyPreviousCommandsChanged(ConsoleModel *sender);
	void NotifyCurrentCommandChanged(ConsoleModel *sender);

	// Enter runs the box, Up and Down walk the history, Escape and (when the engine says
	// so) the grave key close the console; the rest goes to the box.
	void DoKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	// The character of the key that closes the console is never typed.
	void DoTextInput(const String &text) override;
	void OnTick() override;
	void OnDraw() override;

	ui::Textbox *commandField;
	// The history rows, newest at the bottom; each row's result then its command.
	std::vector<ui::Label *> commandList;

private:
	// Closes at the next tick, so that the key's text is dropped first; key repeats
	// do not count.
	void RequestClose(bool repeat);

	ConsoleController *controller;
	bool closeRequested = false;
	// What the user had typed before walking into the history.
	String savedLine;
	// The box shows the new line, not a history entry.
	bool editingNewLine = true;
};
