// Background jobs on detached threads whose progress the main thread polls.
#pragma once
#include "common/String.h"
#include <condition_variable>
#include <functional>
#include <mutex>

class TaskListener;

// The job (doWork) runs on its own detached thread and reports progress, status and error
// under the task's mutex; the owner calls Poll on the main thread, which copies what changed
// and tells the listener. A plain Task is deleted by its owner, only after Poll has seen it
// done: the worker stores done last and never touches the task again.
class Task
{
public:
	// Creates a detached thread that runs job; throws std::system_error when it cannot.
	using ThreadLauncher = void (*)(std::function<void()> job);

	Task() = default;
	Task(const Task &) = delete;
	Task &operator=(const Task &) = delete;

	// Runs Before on the calling thread, then RunWork on a new detached thread. Throws
	// std::system_error (and starts nothing) when the thread cannot be created.
	virtual void Start();
	// Main thread only. Reports a changed progress, error and status, then completion (After,
	// then the done notification), in this order; nothing once done has been reported.
	virtual void Poll();
	virtual ~Task() = default;

	void SetTaskListener(TaskListener *newListener)
	{
		listener = newListener;
	}

	// The main-thread copies, as of the last Poll.
	int GetProgress() const
	{
		return progress;
	}
	bool GetDone() const
	{
		return done;
	}
	bool GetSuccess() const
	{
		return success;
	}
	String GetStatus() const
	{
		return status;
	}
	String GetError() const
	{
		return error;
	}

	// Tell the listener, when there is one; an owner uses the first two to show the current
	// state before the first Poll.
	virtual void notifyProgressMain();
	virtual void notifyErrorMain();
	virtual void notifyStatusMain();
	virtual void notifyDoneMain();

	// How Start creates its thread; nullptr restores the default (std::thread, detached).
	static void SetThreadLauncher(ThreadLauncher launcher);

protected:
	virtual void Before();
	// Main thread, from the Poll that sees completion.
	virtual void After();
	// The job; returns success. The default only counts its progress from 0 to 99.
	virtual bool doWork();
	// The worker thread's whole run: doWork, then success and done under the mutex.
	virtual void RunWork();
	// Worker side.
	virtual void notifyProgress(int newProgress);
	virtual void notifyError(String newError);
	virtual void notifyStatus(String newStatus);

	int progress = 0;
	bool done = false;
	bool success = false;
	String status;
	String error;

	int workerProgress = 0;
	bool workerDone = false;
	bool workerSuccess = false;
	String workerStatus;
	String workerError;

	TaskListener *listener = nullptr;
	std::mutex taskMutex;

private:
	void Tell(void (TaskListener::*notify)(Task *));
};

// A task whose owner may walk away before it ends. Exactly one side deletes it: Abandon
// deletes a task whose work is done (or never started) at once; otherwise the worker
// deletes it when its work returns.
class AbandonableTask : public Task
{
public:
	void Start() override;
	// Main thread; the owner's last use of the task.
	void Abandon();

protected:
	void RunWork() override;
	// Blocks until the worker has stored done.
	void WaitForDone();

	std::condition_variable doneCondition;
	bool abandoned = false;
	// Whether a worker thread exists that will store done; main thread only.
	bool started = false;
};
