// What writers killed before their rename left in the data folder, cleared once at start.
#pragma once
#include "common/String.h"
#include "platform/system/Platform.h"
#include <thread>

// The files the program writes in the data folder and where it writes more: its own files
// (preferences, login, start-up script and its backups, crash report, screenshots),
// "Saves" with its sub-folders (local saves), "stamps" (stamps and their order) and each
// recording's folder "recordings/<number>" (frames). A user's own files there, whatever
// their names end with, are none of these.
const Platform::WriteFolder &DataFolderWrites();

// Clears the leftovers of DataFolderWrites under the data folder (an absolute path, so that
// a later change of the working directory does not move it) on a thread of its own, so
// that no frame waits on a large folder. The destructor stops the clearing between two
// entries and joins the thread.
class WriteLeftoverClearing
{
public:
	explicit WriteLeftoverClearing(ByteString dataFolder);

private:
	std::jthread thread;
};
