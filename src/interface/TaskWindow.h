// A small window that runs a background task and shows its status and progress.
#pragma once
#include "common/TaskListener.h"
#include "interface/Window.h"
#include <memory>
#include <optional>

class Task;

namespace ui
{
	class Label;
	class ProgressBar;
}

class TaskWindow : public ui::Window, public TaskListener
{
public:
	// Shows itself, listens to the task and starts it. A task that cannot start is
	// reported like one that failed.
	TaskWindow(const String &title, std::unique_ptr<Task> task, bool closeWhenDone = true);
	// Deletes the task, unless its worker may still be using it (the window was closed
	// before the task finished): that task is left to run out.
	~TaskWindow() override;

	void NotifyDone(Task *task) override;
	// The error is shown once the poll that brought it is over: when the task also
	// finished in that poll, the message is shown after this window has closed, so that it
	// does not close with it.
	void NotifyError(Task *task) override;
	void NotifyProgress(Task *task) override;
	void NotifyStatus(Task *task) override;

	void OnTick() override;
	void OnDraw() override;

	std::unique_ptr<Task> task;
	String title;
	int progress = 0;
	bool done = false;
	bool closeWhenDone;
	ui::Label *statusLabel;
	ui::ProgressBar *progressBar;
	String progressStatus = "0%";

private:
	std::optional<String> pendingError;
	// A worker thread exists that stores into the task until it is done.
	bool taskStarted = false;
};
