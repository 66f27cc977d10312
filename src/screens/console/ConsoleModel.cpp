/*
 * Keeps the run lines in a bounded queue and mirrors their commands, without results, to the
 * preferences after each addition. Every change ends with a call to the observers, which read the
 * new state back from the model, so the state must be complete before they are called.
 */
#include "screens/console/ConsoleModel.h"
#include "preferences/PreferencesStore.h"
#include "screens/console/ConsoleView.h"

namespace
{
	const ByteString historyKey = "Console.History";

	// The stored lines; none unless the value is a list of texts only.
	std::vector<String> StoredHistory()
	{
		auto value = GlobalPrefs::Ref().GetValue(historyKey);
		std::vector<String> lines;
		if (!value.isArray())
		{
			return lines;
		}
		for (auto &item : value)
		{
			if (!item.isString())
			{
				return {};
			}
			lines.push_back(StringFromUtf8(item.asString()));
		}
		return lines;
	}
}

ConsoleModel::ConsoleModel()
{
	auto stored = StoredHistory();
	// Walks from the newest stored line and pushes to the front, which keeps the order oldest
	// first: of 30 stored lines, the 6th to the 30th remain.
	for (auto line = stored.rbegin(); line != stored.rend() && previousCommands.size() < maxHistory; ++line)
	{
		previousCommands.push_front({ *line, String() });
	}
	currentCommandIndex = previousCommands.size();
}

void ConsoleModel::AddObserver(ConsoleView *view)
{
	observers.push_back(view);
}

void ConsoleModel::AddLastCommand(ConsoleCommand command)
{
	previousCommands.push_back(std::move(command));
	if (previousCommands.size() > maxHistory)
	{
		previousCommands.pop_front();
	}
	// Set after any drop from the front, so that one step back gives the line just run.
	currentCommandIndex = previousCommands.size();
	std::vector<String> lines;
	for (auto &entry : previousCommands)
	{
		lines.push_back(entry.command);
	}
	GlobalPrefs::Ref().SetStringList(historyKey, lines);
	for (auto *view : observers)
	{
		view->NotifyPreviousCommandsChanged(this);
	}
}

void ConsoleModel::SetCurrentCommandIndex(std::size_t index)
{
	currentCommandIndex = index;
	for (auto *view : observers)
	{
		view->NotifyCurrentCommandChanged(this);
	}
}
