/*
 * Runs a download on a task's thread and hands the unpacked executable to the main thread for
 * installation. The worker reports through the task's notifications, which reach the activity as
 * NotifyError or NotifyDone. Neither ends the activity directly: they lead to exitRequested being
 * set, and the task's next Poll sees it and calls Exit.
 */
#include "screens/update/UpdateActivity.h"
#include "client/http/transport/Request.h"
#include "interface/ConfirmPrompt.h"
#include "interface/Dialogue.h"
#include "interface/Engine.h"
#include "interface/TaskWindow.h"
#include "preferences/PreferencesStore.h"
#include "screens/update/UpdatePackage.h"
#include <thread>

namespace
{
	String CouldNotDownload(const String &reason)
	{
		return String(updateCorruptedPrefix) + "Could not download update: " + "Server responded with Status " + reason;
	}
}

UpdateDownloadTask::UpdateDownloadTask(UpdateActivity *activity, ByteString file, std::uint64_t maxSize, std::chrono::milliseconds stallLimit) :
	activity(activity), file(std::move(file)), maxSize(maxSize), stallLimit(stallLimit)
{
}

std::vector<char> UpdateDownloadTask::TakeExecutable()
{
	return std::move(executable);
}

void UpdateDownloadTask::Poll()
{
	Task::Poll();
	if (activity && activity->exitRequested)
	{
		// Exit deletes the activity, so the member is cleared first and a later poll finds null
		// instead of a deleted object.
		auto *ending = activity;
		activity = nullptr;
		ending->Exit();
	}
}

void UpdateDownloadTask::notifyErrorMain()
{
	activity->NotifyError(this);
}

void UpdateDownloadTask::notifyDoneMain()
{
	activity->NotifyDone(this);
}

// Returns false so that doWork can report an error and leave in one statement.
bool UpdateDownloadTask::Fail(String newError)
{
	notifyError(std::move(newError));
	return false;
}

bool UpdateDownloadTask::doWork()
{
	auto request = std::make_unique<Request>(file);
	request->Start();
	notifyStatus("Downloading update");
	notifyProgress(-1);
	auto lastChange = std::chrono::steady_clock::now();
	// No real count equals -1, so the first poll counts as a change even with 0 bytes received.
	std::int64_t lastReceived = -1;
	auto tooLarge = [this, &request] {
		auto [total, received] = request->CheckProgress();
		// The sign test comes before the cast, since a total of -1 would turn into a huge unsigned
		// number. The received count covers a server that announces no size.
		return (total > 0 && std::uint64_t(total) > maxSize) || std::uint64_t(received) > maxSize;
	};
	while (!request->CheckDone())
	{
		auto [total, received] = request->CheckProgress();
		if (tooLarge())
		{
			// Destroying the request cancels the transfer.
			request.reset();
			return Fail(String(updateCorruptedPrefix) + "Update too large");
		}
		auto now = std::chrono::steady_clock::now();
		// Any new data restarts the stall clock, so a slow download goes on as long as bytes keep
		// arriving.
		if (received != lastReceived)
		{
			lastReceived = received;
			lastChange = now;
		}
		else if (now - lastChange > stallLimit)
		{
			request.reset();
			return Fail(CouldNotDownload("no data from the update server"));
		}
		// A total of -1 is passed on as it is, and 0 is kept away from the division below.
		if (total == -1)
		{
			notifyProgress(-1);
		}
		else if (total == 0)
		{
			notifyProgress(0);
		}
		else
		{
			// Widened before the multiplication, because 100 times a count above 21474836 does not
			// fit in a signed 32-bit number. 50 of 200 bytes give 25.
			notifyProgress(int(std::int64_t(received) * 100 / total));
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	// A transfer may end, short of what it announced, before a poll saw the size.
	if (tooLarge())
	{
		return Fail(String(updateCorruptedPrefix) + "Update too large");
	}
	int status;
	ByteString body;
	try
	{
		std::tie(status, body) = request->Finish();
	}
	catch (const http::RequestError &error)
	{
		return Fail(CouldNotDownload(StringFromUtf8(error.what())));
	}
	if (status != 200)
	{
		return Fail(CouldNotDownload(StringFromNumber(status)));
	}
	notifyStatus("Unpacking update");
	notifyProgress(-1);
	auto unpacked = UnpackUpdatePackage(body, maxSize);
	if (!unpacked.error.empty())
	{
		return Fail(unpacked.error);
	}
	// Stored before doWork returns true, so the result is in place when the main thread hears of
	// the success.
	executable = std::move(unpacked.executable);
	notifyStatus("Applying update");
	notifyProgress(-1);
	return true;
}

UpdateActivity::UpdateActivity(UpdateInfo info, PreferencesStore &prefs, UpdateSettings newSettings) :
	prefs(prefs), settings(std::move(newSettings))
{
	auto newTask = std::make_unique<UpdateDownloadTask>(this, info.file, settings.maxSize, settings.stallLimit);
	// The plain pointer is taken before the move hands ownership to the window.
	task = newTask.get();
	taskWindow = new TaskWindow("Downloading update...", std::move(newTask), false);
}

void UpdateActivity::ShowFailure(const String &error)
{
	// Both answers request the exit, so the program ends whichever way the prompt is closed.
	new ConfirmPrompt("Autoupdate failed", "Please go online to manually download a newer version.\nError: " + error, {
		[this] { exitRequested = true; },
		[this] { exitRequested = true; },
	}, "Confirm");
}

void UpdateActivity::NotifyError(Task *failed)
{
	ShowFailure(failed->GetError());
}

void UpdateActivity::NotifyDone(Task *finished)
{
	// A failed download gets its prompt from NotifyError, so nothing is shown here.
	if (!finished->GetSuccess())
	{
		return;
	}
	// The store is the main thread's: the flag and the swap happen here, after the checks.
	prefs.SetBool("version.update", true);
	auto executable = task->TakeExecutable();
	// An unset install function counts as a failed installation and takes the path below.
	if (settings.install && settings.install(executable, settings.executable))
	{
		exitRequested = true;
		return;
	}
	prefs.SetBool("version.update", false);
	if (settings.cleanUp)
	{
		settings.cleanUp(settings.executable);
	}
	ShowFailure("Update failed - try downloading a new version.");
}

void UpdateActivity::Exit()
{
	// The window is closed through a member, so the deletion has to come last.
	ui::CloseSelf(*taskWindow);
	ui::Engine::Ref().Exit();
	delete this;
}
