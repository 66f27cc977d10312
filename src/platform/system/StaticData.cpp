/*
 * Defines the constant tables and the lookup that finds a console command's row by its name.
 */
#include "platform/system/StaticData.h"

// Including the header matters: its extern declaration gives this const external linkage.
const ByteString saveClipboardFormat = "application/vnd.vorlix.save";

const std::array<ConsoleCommandRow, 9> consoleCommands = { {
	{ "set", ConsoleCommandHandler::setProperty },
	{ "get", ConsoleCommandHandler::getProperty },
	{ "create", ConsoleCommandHandler::createParticle },
	{ "delete", ConsoleCommandHandler::deleteParticle },
	{ "kill", ConsoleCommandHandler::deleteParticle },
	{ "load", ConsoleCommandHandler::loadSave },
	{ "reset", ConsoleCommandHandler::reset },
	{ "bubble", ConsoleCommandHandler::bubble },
	{ "quit", ConsoleCommandHandler::quit },
} };

const ConsoleCommandRow *FindConsoleCommand(const String &name)
{
	for (auto &command : consoleCommands)
	{
		if (command.name == name)
		{
			// Points into the constant table, so the caller must not free it.
			return &command;
		}
	}
	return nullptr;
}
