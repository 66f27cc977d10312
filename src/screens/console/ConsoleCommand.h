// One line of the console's history: what was typed and what it gave.
#pragma once
#include "common/String.h"

struct ConsoleCommand
{
	String command;
	// Empty for lines restored from the preferences.
	String returnValue;
};
