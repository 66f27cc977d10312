/*
 * Ties a background task to a window: the constructor shows the window, registers it as the task's
 * listener and starts the task, and each tick then polls it. Progress and status go straight into
 * the components, while the end of the task and its error are stored for OnTick to act on after
 * the poll.
 */
#include "interface/TaskWindow.h"
#include "common/Task.h"
#include "interface/Dialogue.h"
#include "interface/ErrorMessage.h"
#include "interface/Label.h"
#include "interface/ProgressBar.h"
#include <algorithm>
#include <system_error>

TaskWindow::TaskWindow(const String &title, std::unique_ptr<Task> newTask, bool closeWhenDone) :
	ui::Window({ -1, -1 }, { 240, 60 }), task(std::move(newTask)), title(title), closeWhenDone(closeWhenDone)
{
	selfOwned = true;
	AddComponent(ui::MakeTitleLabel({ 4, 5 }, { 232, 15 }, title, 0xFFFFD820));
	statusLabel = ui::MakeTitleLabel({ 4, 23 }, { 232, 15 }, String(), 0xFFFFFFFF);
	AddComponent(statusLabel);
	progressBar = new ui::ProgressBar({ 0, 43 }, { 240, 17 }, 0, String());
	AddComponent(progressBar);
	ui::ShowUnlessActive(*this);

	// The listener methods write to statusLabel and progressBar, so both have to exist by now.
	task->SetTaskListener(this);
	task->notifyProgressMain();
	task->notifyStatusMain();
	try
	{
		task->Start();
		taskStarted = true;
	}
	catch (const std::system_error &error)
	{
		// Shown and closed by the first tick, like a failure of the job.
		pendingError = StringFromUtf8(error.what());
		done = true;
	}
}

TaskWindow::~TaskWindow()
{
	if (taskStarted && !task->GetDone())
	{
		// Freeing it would pull the task from under its worker.
		task->SetTaskListener(nullptr);
		(void)task.release();
	}
}

void TaskWindow::NotifyDone(Task *)
{
	if (closeWhenDone)
	{
		ui::CloseSelf(*this);
	}
	done = true;
}

void TaskWindow::NotifyError(Task *doneTask)
{
	pendingError = doneTask->GetError();
}

void TaskWindow::NotifyProgress(Task *changedTask)
{
	progress = changedTask->GetProgress();
	progressStatus = progress < 0 ? String("Please wait...") : StringFromNumber(progress) + "%";
	// The bar stops at 100 while the text keeps the number: 120 shows a full bar and "120%".
	progressBar->SetProgress(std::min(progress, 100));
	progressBar->SetStatus(progressStatus);
}

void TaskWindow::NotifyStatus(Task *changedTask)
{
	statusLabel->SetText(changedTask->GetStatus());
}

void TaskWindow::OnTick()
{
	if (taskStarted)
	{
		task->Poll();
	}
	if (done)
	{
		ui::CloseSelf(*this);
	}
	// Read after the close above, so the window must outlive the CloseSelf call.
	if (pendingError)
	{
		// Above this window while the task still runs, else above the window beneath.
		new ErrorMessage("Error", *pendingError);
		// Keeps a later tick from showing the message again.
		pendingError.reset();
	}
}

void TaskWindow::OnDraw()
{
	ui::DrawStandardFrame(*this);
}
