// The console's history of run lines, kept in the preferences across runs, and which of
// them the command box shows.
#pragma once
#include "screens/console/ConsoleCommand.h"
#include <cstddef>
#include <deque>
#include <vector>

class ConsoleView;

class ConsoleModel
{
public:
	static constexpr std::size_t maxHistory = 25;

	// Loads the newest lines of "Console.History"; a value that is not a list of texts
	// gives an empty history.
	ConsoleModel();

	void AddObserver(ConsoleView *view);
	// Appends the line, dropping the oldest beyond the limit, points the current index
	// past the newest, stores the commands at once and tells the views of the history.
	void AddLastCommand(ConsoleCommand command);
	// Oldest first.
	std::deque<ConsoleCommand> GetPreviousCommands() const
	{
		return previousCommands;
	}
	// The history entry in the command box; the number of entries for a new line.
	std::size_t GetCurrentCommandIndex() const
	{
		return currentCommandIndex;
	}
	void SetCurrentCommandIndex(std::size_t index);

private:
	std::size_t currentCommandIndex = 0;
	std::vector<ConsoleView *> observers;
	std::deque<ConsoleCommand> previousCommands;
};
