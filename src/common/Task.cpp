/*
 * Runs a job on a worker thread and carries its results to the polling thread. The worker writes
 * its own set of fields under taskMutex; Poll copies them, compares them with the main-thread
 * fields and notifies the listener of differences. AbandonableTask uses the same mutex to settle
 * which side deletes the object.
 */
#include "common/Task.h"
#include "common/TaskListener.h"
#include <thread>

namespace
{
	void LaunchDetachedThread(std::function<void()> job)
	{
		std::thread(std::move(job)).detach();
	}

	Task::ThreadLauncher threadLauncher = LaunchDetachedThread;
}

void Task::SetThreadLauncher(ThreadLauncher launcher)
{
	threadLauncher = launcher ? launcher : LaunchDetachedThread;
}

void Task::Start()
{
	Before();
	// The lambda holds a bare this, so the task has to outlive RunWork.
	threadLauncher([this]() { RunWork(); });
}

void Task::Poll()
{
	if (done)
	{
		return;
	}
	int newProgress;
	bool newDone;
	String newStatus;
	String newError;
	{
		// The lock covers only the copying, so listeners do not hold up the worker. Values between
		// two polls are skipped: after 10, 20 and 30 only 30 is reported.
		std::lock_guard lock(taskMutex);
		newProgress = workerProgress;
		newDone = workerDone;
		success = workerSuccess;
		newStatus = workerStatus;
		newError = workerError;
	}
	if (newProgress != progress)
	{
		progress = newProgress;
		notifyProgressMain();
	}
	if (newError != error)
	{
		error = newError;
		notifyErrorMain();
	}
	if (newStatus != status)
	{
		status = newStatus;
		notifyStatusMain();
	}
	if (newDone != done)
	{
		// Set before the calls below, so that a nested Poll returns at once.
		done = newDone;
		After();
		notifyDoneMain();
	}
}

void Task::Tell(void (TaskListener::*notify)(Task *))
{
	if (listener)
	{
		(listener->*notify)(this);
	}
}

void Task::notifyProgressMain()
{
	Tell(&TaskListener::NotifyProgress);
}

void Task::notifyErrorMain()
{
	Tell(&TaskListener::NotifyError);
}

void Task::notifyStatusMain()
{
	Tell(&TaskListener::NotifyStatus);
}

void Task::notifyDoneMain()
{
	Tell(&TaskListener::NotifyDone);
}

void Task::Before()
{
}

void Task::After()
{
}

bool Task::doWork()
{
	notifyStatus("Fake progress");
	for (int i = 0; i < 100; i++)
	{
		notifyProgress(i);
	}
	return true;
}

void Task::RunWork()
{
	// Runs unlocked, because the notify methods take the same non-recursive mutex.
	bool result = doWork();
	std::lock_guard lock(taskMutex);
	workerSuccess = result;
	workerDone = true;
}

void Task::notifyProgress(int newProgress)
{
	std::lock_guard lock(taskMutex);
	workerProgress = newProgress;
}

void Task::notifyError(String newError)
{
	std::lock_guard lock(taskMutex);
	workerError = std::move(newError);
}

void Task::notifyStatus(String newStatus)
{
	std::lock_guard lock(taskMutex);
	workerStatus = std::move(newStatus);
}

void AbandonableTask::Start()
{
	started = true;
	try
	{
		Task::Start();
	}
	catch (...)
	{
		// No worker exists, so none will delete the task: Abandon must.
		started = false;
		throw;
	}
}

void AbandonableTask::Abandon()
{
	bool deleteNow;
	{
		std::lock_guard lock(taskMutex);
		// Decided under the mutex: either this sees workerDone, or the worker later sees
		// abandoned.
		deleteNow = !started || workerDone;
		abandoned = !deleteNow;
	}
	// Deleting inside the block above would destroy the mutex while the guard still holds it.
	if (deleteNow)
	{
		delete this;
	}
}

void AbandonableTask::RunWork()
{
	bool result = doWork();
	bool deleteHere;
	{
		std::lock_guard lock(taskMutex);
		workerSuccess = result;
		workerDone = true;
		// Notified under the lock, so a waiter cannot return and let the condition variable be
		// destroyed during the call.
		doneCondition.notify_all();
		deleteHere = abandoned;
	}
	// Not abandoned: the owner may delete the task from here on, so it is not touched again.
	if (deleteHere)
	{
		delete this;
	}
}

void AbandonableTask::WaitForDone()
{
	std::unique_lock lock(taskMutex);
	doneCondition.wait(lock, [this]() { return workerDone; });
}
