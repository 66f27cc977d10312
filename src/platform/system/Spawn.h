// Starting other programs from an argument vector, never through a shell.
#pragma once
#include "common/String.h"
#include <vector>

namespace Platform
{
	enum class SpawnWait
	{
		detach, // a thread of its own reaps the child, so nothing waits for it
		wait,   // returns once the child has ended
	};

	// Bytes below 0x20 or 0x7F: text with them is never handed to another program, which
	// could take a line break for the end of its input.
	bool HasControlBytes(const ByteString &text);

	// Starts program with the arguments (the first is argv[0]) and the process's environment,
	// searching PATH when searchPath is set. Returns 0, or the error number when the program
	// could not be started.
	int Spawn(const ByteString &program, const std::vector<ByteString> &arguments, bool searchPath, SpawnWait wait);
}
