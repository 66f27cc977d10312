// Process-wide constant tables shared by several parts of the program.
#pragma once
#include "common/String.h"
#include <array>

// The clipboard format under which saves travel between instances.
extern const ByteString saveClipboardFormat;

// The commands of the console language; the console dispatches on the handler.
enum class ConsoleCommandHandler
{
	setProperty,
	getProperty,
	createParticle,
	deleteParticle,
	loadSave,
	reset,
	bubble,
	quit,
};

struct ConsoleCommandRow
{
	String name;
	ConsoleCommandHandler handler;
};

// "delete" and "kill" share a handler.
extern const std::array<ConsoleCommandRow, 9> consoleCommands;

// The row of the command, or null.
const ConsoleCommandRow *FindConsoleCommand(const String &name);
