/*
 * Checks how a task carries results from its worker to the owner who polls it, and who deletes an
 * abandoned one. ScriptedTask reports and finishes on the test thread, so Poll has no race with a
 * worker, and RecordingListener logs what Poll passes on. Other tests start real threads.
 * GatedTask holds its work until a promise is fulfilled, and a shared Deletion record tells how
 * often and on which thread the task was destroyed.
 */
#include "common/Task.h"
#include "common/TaskListener.h"
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <system_error>
#include <thread>

namespace
{
	// Records each notification with what the task showed at that moment.
	class RecordingListener : public TaskListener
	{
	public:
		// Also written by ScriptedTask::After through its pointer, so one list shows the order of
		// hook and notifications.
		std::vector<std::string> events;

		void NotifyDone(Task *task) override
		{
			events.push_back(task->GetSuccess() ? "done ok" : "done failed");
		}
		void NotifyError(Task *task) override
		{
			events.push_back("error " + StringToUtf8(task->GetError()));
		}
		void NotifyProgress(Task *task) override
		{
			events.push_back("progress " + std::to_string(task->GetProgress()));
		}
		void NotifyStatus(Task *task) override
		{
			events.push_back("status " + StringToUtf8(task->GetStatus()));
		}
	};

	// Drives the worker side from the test thread, so polls see exactly what was reported.
	class ScriptedTask : public Task
	{
	public:
		// Must be set before a finished task is polled, as After dereferences it.
		std::vector<std::string> *events = nullptr;
		bool result = true;

		using Task::notifyError;
		using Task::notifyProgress;
		using Task::notifyStatus;

		// Runs doWork on the calling thread; the listener hears of the result at the next Poll.
		void Finish()
		{
			RunWork();
		}

	protected:
		void After() override
		{
			events->push_back("after");
		}
		bool doWork() override
		{
			return result;
		}
	};

	struct Report
	{
		std::optional<int> progress = std::nullopt;
		std::optional<const char *> error = std::nullopt;
		std::optional<const char *> status = std::nullopt;
		bool finish = false;
	};

	class ScopedThreadLauncher
	{
	public:
		explicit ScopedThreadLauncher(Task::ThreadLauncher launcher)
		{
			Task::SetThreadLauncher(launcher);
		}
		~ScopedThreadLauncher()
		{
			// The launcher is shared by all tasks, so it is reset even when a test ends early. The
			// reset is to nullptr, not to the previous launcher, so these objects do not nest.
			Task::SetThreadLauncher(nullptr);
		}
	};

	void RefuseThread(std::function<void()>)
	{
		throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
	}
}

TEST(Task, PollReportsWhatChangedInFixedOrder)
{
	struct Case
	{
		const char *name;
		std::vector<std::vector<Report>> polls; // the reports made before each poll
		// One list per poll, at the same index as in polls. What counts is the last value since
		// the previous poll: 50 then 60 tells 60 alone, and once a has been told, b followed by a
		// tells nothing. Progress comes first, then error, status, the After hook and done.
		std::vector<std::vector<std::string>> expected;
	} cases[] = {
		{ "repeated progress is told once", { { { 10 }, { 10 }, { 20 } }, { { 20 } } }, { { "progress 20" }, {} } },
		{ "progress between polls", { { { 10 } }, { { 10 } }, { { 20 } } }, { { "progress 10" }, {}, { "progress 20" } } },
		{ "all in one poll", { { { std::nullopt, std::nullopt, "working" }, { 50, "broken" }, { 60, std::nullopt, std::nullopt, true } } }, { { "progress 60", "error broken", "status working", "after", "done ok" } } },
		{ "status back to the same", { { { std::nullopt, std::nullopt, "a" } }, { { std::nullopt, std::nullopt, "b" }, { std::nullopt, std::nullopt, "a" } } }, { { "status a" }, {} } },
		{ "nothing after done", { { { std::nullopt, std::nullopt, std::nullopt, true } }, { { 5, "late", "late" } } }, { { "after", "done ok" }, {} } },
	};
	for (auto &item : cases)
	{
		SCOPED_TRACE(item.name);
		RecordingListener listener;
		ScriptedTask task;
		task.events = &listener.events;
		task.SetTaskListener(&listener);
		for (size_t poll = 0; poll < item.polls.size(); poll++)
		{
			for (auto &report : item.polls[poll])
			{
				if (report.progress)
				{
					task.notifyProgress(*report.progress);
				}
				if (report.error)
				{
					task.notifyError(StringFromUtf8(*report.error));
				}
				if (report.status)
				{
					task.notifyStatus(StringFromUtf8(*report.status));
				}
				if (report.finish)
				{
					task.Finish();
				}
			}
			// Drops what was logged before this poll. The expected lists still hold "after"
			// although Finish ran earlier, so the hook is called from Poll.
			listener.events.clear();
			task.Poll();
			EXPECT_EQ(listener.events, item.expected[poll]) << "poll " << poll;
		}
	}
}

TEST(Task, FailedWorkIsReportedAsDoneWithoutSuccess)
{
	RecordingListener listener;
	ScriptedTask task;
	task.events = &listener.events;
	task.result = false;
	task.SetTaskListener(&listener);
	task.Finish();
	task.Poll();
	EXPECT_EQ(listener.events, (std::vector<std::string>{ "after", "done failed" }));
	EXPECT_TRUE(task.GetDone());
	EXPECT_FALSE(task.GetSuccess());
}

TEST(Task, StartRunsTheWorkOnAnotherThread)
{
	// The default work counts its progress up to 99 under the status "Fake progress".
	class CountingTask : public Task
	{
	public:
		std::thread::id beforeThread;
		std::thread::id workThread;

	protected:
		void Before() override
		{
			beforeThread = std::this_thread::get_id();
		}
		bool doWork() override
		{
			workThread = std::this_thread::get_id();
			return Task::doWork();
		}
	};
	CountingTask task;
	task.Start();
	// Before runs in Start on the caller's thread, doWork on the new one. Polling goes on until
	// done, by when the last progress and status must have arrived.
	while (!task.GetDone())
	{
		task.Poll();
		std::this_thread::yield();
	}
	EXPECT_EQ(task.beforeThread, std::this_thread::get_id());
	EXPECT_NE(task.workThread, std::this_thread::get_id());
	EXPECT_TRUE(task.GetSuccess());
	EXPECT_EQ(task.GetProgress(), 99);
	EXPECT_EQ(StringToUtf8(task.GetStatus()), "Fake progress");
}

TEST(Task, StartReportsAThreadThatCannotStart)
{
	ScopedThreadLauncher refuse(RefuseThread);
	RecordingListener listener;
	ScriptedTask task;
	task.events = &listener.events;
	task.SetTaskListener(&listener);
	EXPECT_THROW(task.Start(), std::system_error);
	task.Poll();
	// A failed start reaches the caller as an exception alone; the task neither notifies nor
	// counts as done.
	EXPECT_TRUE(listener.events.empty());
	EXPECT_FALSE(task.GetDone());
}

namespace
{
	// Shared by a test and its task, so that it outlives whichever side ends last.
	struct Deletion
	{
		std::atomic<int> count = 0;
		std::promise<std::thread::id> thread;
	};

	// Work that waits for the test's go; its destructor says on which thread it ran.
	class GatedTask : public AbandonableTask
	{
	public:
		GatedTask(std::shared_future<void> go, std::shared_ptr<Deletion> deletion) :
			go(std::move(go)), deletion(std::move(deletion))
		{
		}

		~GatedTask() override
		{
			// Counted before the promise is fulfilled, so a test woken by the future already sees
			// the new count.
			deletion->count++;
			deletion->thread.set_value(std::this_thread::get_id());
		}

		void Wait()
		{
			WaitForDone();
		}

	protected:
		bool doWork() override
		{
			go.wait();
			return true;
		}

	private:
		std::shared_future<void> go;
		std::shared_ptr<Deletion> deletion;
	};
}

TEST(AbandonableTask, AbandonedWhileRunningTheWorkerDeletesIt)
{
	std::promise<void> go;
	auto deletion = std::make_shared<Deletion>();
	auto deletedOn = deletion->thread.get_future();
	auto *task = new GatedTask(go.get_future().share(), deletion);
	task->Start();
	task->Abandon();
	// The worker is still held at go, so this check has no race and shows that Abandon left the
	// task alive.
	EXPECT_EQ(deletion->count, 0);
	go.set_value();
	EXPECT_NE(deletedOn.get(), std::this_thread::get_id());
	EXPECT_EQ(deletion->count, 1);
}

TEST(AbandonableTask, AbandonedWhenDoneTheOwnerDeletesIt)
{
	std::promise<void> go;
	go.set_value();
	auto deletion = std::make_shared<Deletion>();
	auto deletedOn = deletion->thread.get_future();
	auto *task = new GatedTask(go.get_future().share(), deletion);
	task->Start();
	task->Wait();
	// Wait has returned, so Abandon finds the work done and deletes at once; task must not be used
	// afterwards.
	task->Abandon();
	EXPECT_EQ(deletion->count, 1);
	EXPECT_EQ(deletedOn.get(), std::this_thread::get_id());
}

TEST(AbandonableTask, AbandonedAfterAFailedStartIsDeletedAtOnce)
{
	ScopedThreadLauncher refuse(RefuseThread);
	std::promise<void> go;
	auto deletion = std::make_shared<Deletion>();
	auto *task = new GatedTask(go.get_future().share(), deletion);
	EXPECT_THROW(task->Start(), std::system_error);
	// No worker exists to delete the task, so Abandon must; go is never set because doWork never
	// runs.
	task->Abandon();
	EXPECT_EQ(deletion->count, 1);
}

// Abandon and the end of the work race; whichever comes second deletes, exactly once.
TEST(AbandonableTask, RacingAbandonAndCompletionDeleteOnce)
{
	for (int round = 0; round < 200; round++)
	{
		std::promise<void> go;
		auto deletion = std::make_shared<Deletion>();
		auto deletedOn = deletion->thread.get_future();
		auto *task = new GatedTask(go.get_future().share(), deletion);
		task->Start();
		// Released just before Abandon so that either side may come first; repeating the round
		// lets the outcome vary.
		go.set_value();
		task->Abandon();
		// Deletion may still be under way on the worker, so the count is read after the future is
		// ready.
		deletedOn.wait();
		EXPECT_EQ(deletion->count, 1);
	}
}
