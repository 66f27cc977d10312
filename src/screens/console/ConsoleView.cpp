/*
 * Turns keys into controller calls and redraws itself from the model's notifications. Enter and
 * the arrows act at once, while closing is only requested by a key press and carried out in
 * OnTick, because the text of that same key may still arrive in between and has to be swallowed.
 * The box holds plain text for running and a separately coloured display text, which is renewed
 * whenever the plain text changes.
 */
#include "screens/console/ConsoleView.h"
#include "graphics/Graphics.h"
#include "interface/Engine.h"
#include "interface/Keys.h"
#include "interface/Label.h"
#include "interface/Textbox.h"
#include "screens/console/ConsoleController.h"
#include "screens/console/ConsoleModel.h"

namespace
{
	void AlignLeftMiddle(ui::Component &component)
	{
		component.style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
		component.style.verticalAlign = ui::ComponentStyle::VerticalAlign::middle;
	}
}

ConsoleView::ConsoleView(ConsoleController *controller) :
	ui::Window({ 0, 0 }, { width, height }),
	controller(controller)
{
	commandField = new ui::Textbox({ 0, height - rowHeight }, { width, rowHeight }, String(), String());
	commandField->border = false;
	AlignLeftMiddle(*commandField);
	// Only the displayed text gets the colour escapes; GetText still gives the plain line that is
	// run and stored.
	commandField->SetActionCallback([this] {
		commandField->SetDisplayText(this->controller->FormatCommand(commandField->GetText()));
	});
	AddComponent(commandField);
	FocusComponent(commandField);
}

void ConsoleView::NotifyPreviousCommandsChanged(ConsoleModel *sender)
{
	for (auto *label : commandList)
	{
		RemoveComponent(label);
		delete label;
	}
	commandList.clear();
	auto commands = sender->GetPreviousCommands();
	// Rows start just above the command box and go up from the newest entry: y runs 118, 102 and
	// so on to 6, so at most eight entries are shown however long the history is.
	int y = height - 2 * rowHeight;
	for (auto entry = commands.rbegin(); entry != commands.rend() && y > 0; ++entry, y -= rowHeight)
	{
		auto *result = new ui::Label({ width / 2, y }, { width / 2, rowHeight }, entry->returnValue);
		auto *command = new ui::Label({ 0, y }, { width / 2, rowHeight }, entry->command);
		for (auto *label : { result, command })
		{
			AlignLeftMiddle(*label);
			commandList.push_back(label);
			AddComponent(label);
		}
	}
}

void ConsoleView::NotifyCurrentCommandChanged(ConsoleModel *sender)
{
	bool wasEditingNewLine = editingNewLine;
	auto commands = sender->GetPreviousCommands();
	auto index = sender->GetCurrentCommandIndex();
	editingNewLine = index >= commands.size();
	// Coming back from the history restores the unfinished line; any other move shows the entry at
	// the index.
	if (!wasEditingNewLine && editingNewLine)
	{
		commandField->SetText(savedLine);
	}
	else
	{
		commandField->SetText(index < commands.size() ? commands[index].command : String());
	}
	commandField->SetDisplayText(controller->FormatCommand(commandField->GetText()));
}

void ConsoleView::RequestClose(bool repeat)
{
	if (!repeat)
	{
		closeRequested = true;
	}
}

void ConsoleView::DoKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	// The scan code finds the key by its place on the keyboard; when it yields '~' it is left to
	// type that character.
	if (ui::Engine::Ref().graveExitsConsole && scan == ui::ScanGrave && key != '~')
	{
		RequestClose(repeat);
		return;
	}
	switch (key)
	{
	case ui::KeyReturn:
	case ui::KeyKeypadEnter:
		controller->EvaluateCommand(commandField->GetText());
		commandField->SetText(String());
		commandField->SetDisplayText(String());
		return;
	case ui::KeyEscape:
	case ui::KeyApplicationBack:
		RequestClose(repeat);
		return;
	case ui::KeyUp:
		// Saved only while the new line is showing, since a second Up would otherwise overwrite it
		// with a history entry.
		if (editingNewLine)
		{
			savedLine = commandField->GetText();
		}
		controller->PreviousCommand();
		return;
	case ui::KeyDown:
		controller->NextCommand();
		return;
	default:
		ui::Window::DoKeyPress(key, scan, repeat, shift, ctrl, alt);
	}
}

void ConsoleView::DoTextInput(const String &text)
{
	if (text == "~")
	{
		// A '~' is wanted text, so it also calls off a close that its key press may have
		// requested.
		closeRequested = false;
	}
	else if (closeRequested)
	{
		return;
	}
	ui::Window::DoTextInput(text);
}

void ConsoleView::OnTick()
{
	if (closeRequested)
	{
		// Cleared first because the same view is shown again later and would otherwise close at
		// its first tick.
		closeRequested = false;
		controller->CloseConsole();
	}
}

void ConsoleView::OnDraw()
{
	auto &graphics = *ui::Engine::Ref().graphics;
	graphics.BlendFilledRect(Rect(position, size), 0x6E000000);
	graphics.BlendLine({ position.x, position.y + height - rowHeight }, { position.x + width - 1, position.y + height - rowHeight }, 0xA0FFFFFF);
	graphics.BlendLine({ position.x, position.y + height }, { position.x + width - 1, position.y + height }, 0xC8FFFFFF);
}
