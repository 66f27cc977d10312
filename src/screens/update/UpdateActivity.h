// The self-update: downloads the offered package in a task window, checks and unpacks it
// on the task's thread, then installs it on the main thread and ends the program. Every
// failure ends in the "Autoupdate failed" prompt, and the program ends after it.
#pragma once
#include "client/ServerNotification.h"
#include "common/Task.h"
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class PreferencesStore;
class TaskWindow;
class UpdateActivity;

struct UpdateSettings
{
	// The largest package and executable accepted, in bytes.
	std::uint64_t maxSize;
	// A download that receives nothing for this long is given up.
	std::chrono::milliseconds stallLimit{ 60000 };
	// The running executable, replaced by the new one.
	ByteString executable;
	// Puts data in place of executable and starts it; true when started.
	std::function<bool(std::span<const char> data, const ByteString &executable)> install;
	// Removes what a failed installation left beside executable.
	std::function<void(const ByteString &executable)> cleanUp;
};

class UpdateDownloadTask : public Task
{
public:
	UpdateDownloadTask(UpdateActivity *activity, ByteString file, std::uint64_t maxSize, std::chrono::milliseconds stallLimit);

	// The checked executable; main thread, after a successful done.
	std::vector<char> TakeExecutable();

	// Ends the activity once it asked for it: always from the task window's tick, so that
	// the window can close itself.
	void Poll() override;
	// Error and done go to the activity, progress and status to the task window.
	void notifyErrorMain() override;
	void notifyDoneMain() override;

protected:
	bool doWork() override;

private:
	bool Fail(String error);

	UpdateActivity *activity;
	ByteString file;
	std::uint64_t maxSize;
	std::chrono::milliseconds stallLimit;
	std::vector<char> executable;
};

// Hears of the download task's error and completion (its progress goes to the window).
class UpdateActivity
{
public:
	// Opens the task window titled "Downloading update..." and starts the download.
	UpdateActivity(UpdateInfo info, PreferencesStore &prefs, UpdateSettings settings);

	void NotifyError(Task *task);
	// After a download that passed every check: sets "version.update", installs, and asks
	// to end the program; a failed installation clears the flag and is reported.
	void NotifyDone(Task *task);
	// Closes the task window, stops the interface engine and deletes the activity; run by
	// the task's poll once exitRequested is set.
	void Exit();

	bool exitRequested = false;

	UpdateDownloadTask *task;
	TaskWindow *taskWindow;

private:
	void ShowFailure(const String &error);

	PreferencesStore &prefs;
	UpdateSettings settings;
};
