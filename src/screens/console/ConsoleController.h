// The console: runs typed lines through the script host's interpreter and keeps their
// history. Made on the first request and kept for the whole run; its view is shown and
// closed any number of times.
#pragma once
#include "common/String.h"
#include "screens/game/Screens.h"
#include <memory>

class CommandInterface;
class ConsoleModel;
class ConsoleView;

class ConsoleController : public ScreenController
{
public:
	explicit ConsoleController(CommandInterface &commandInterface);
	~ConsoleController() override;

	ui::Window *GetView() override;
	// The console stays in its slot for the whole run.
	bool HasExited() const override
	{
		return false;
	}

	// Runs the line and adds it to the history with its result. An empty line closes
	// the console; a line that loads a save closes it before running.
	void EvaluateCommand(const String &line);
	// The line with colour escapes: the command language's for a "!" line, the script
	// language's otherwise.
	String FormatCommand(const String &line) const;
	void PreviousCommand();
	void NextCommand();
	void CloseConsole();

	ConsoleModel &GetModel() const
	{
		return *model;
	}
	ConsoleView &GetConsoleView() const
	{
		return *view;
	}

private:
	std::unique_ptr<ConsoleModel> model;
	std::unique_ptr<ConsoleView> view;
	CommandInterface *commandInterface;
};

// Lets the game screen open the console.
void RegisterConsole(ScreenMakers &screens);
