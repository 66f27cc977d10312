/*
 * Checks that a task window shows its task's progress, status and errors and closes when the task
 * ends. The thread launcher is replaced, so the job waits in pendingJob and nothing runs beside
 * the test. A test reports through the task, calls Finish when the work should end, and then ticks
 * the window, which is when it takes notice. The launcher is shared by all tasks, so it is put
 * back after each test.
 */
#include "InterfaceTestSupport.h"
#include "common/Task.h"
#include "interface/ErrorMessage.h"
#include "interface/Label.h"
#include "interface/ProgressBar.h"
#include "interface/TaskWindow.h"
#include <system_error>

namespace interface_test
{
	// The test thread plays the worker: it reports through the task and runs the job when
	// it wants the task to finish.
	class ScriptedTask : public Task
	{
	public:
		using Task::notifyError;
		using Task::notifyProgress;
		using Task::notifyStatus;

	protected:
		// Returning false does not bring up a message by itself: a window whose task reported no
		// error just closes.
		bool doWork() override
		{
			return false;
		}
	};

	std::function<void()> pendingJob;

	void KeepJob(std::function<void()> job)
	{
		pendingJob = std::move(job);
	}

	// This is the error std::thread throws when the system cannot give it a thread.
	void RefuseThread(std::function<void()>)
	{
		throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
	}

	class TaskWindowTest : public InterfaceTest
	{
	protected:
		TaskWindowTest()
		{
			// The window starts its task while being constructed, so the launcher has to be in
			// place first.
			Task::SetThreadLauncher(KeepJob);
			base = new ProbeWindow("base", log, { 0, 0 }, { 629, 424 });
			engine.ShowWindow(base);
			auto owned = std::make_unique<ScriptedTask>();
			// Ownership goes to the window in the next line. This pointer serves for reporting and
			// must not be used once the window is gone.
			task = owned.get();
			window = new TaskWindow("Working", std::move(owned));
		}

		~TaskWindowTest() override
		{
			Task::SetThreadLauncher(nullptr);
			pendingJob = nullptr;
		}

		void Finish()
		{
			// Moved out first, so pendingJob no longer holds the job while it runs.
			auto job = std::move(pendingJob);
			job();
		}

		ui::ProgressBar *Bar()
		{
			return window->progressBar;
		}

		ProbeWindow *base;
		ScriptedTask *task;
		TaskWindow *window;
	};

	TEST_F(TaskWindowTest, ShowsProgressAndStatus)
	{
		ASSERT_EQ(engine.activeWindow, window);
		ASSERT_TRUE(pendingJob);
		EXPECT_EQ(window->size, Vec2<int>(240, 60));
		EXPECT_EQ(window->progressStatus, String("0%"));

		struct Case
		{
			int progress;
			const char *text;
			int bar;
		};
		// The text shows the number as reported, 150%, while the bar stops at 100. -1 means no
		// known share.
		for (auto c : { Case{ 40, "40%", 40 }, Case{ -1, "Please wait...", -1 }, Case{ 150, "150%", 100 } })
		{
			task->notifyProgress(c.progress);
			window->DoTick();
			EXPECT_EQ(window->progressStatus, StringFromUtf8(c.text));
			EXPECT_EQ(Bar()->progress, c.bar);
			EXPECT_EQ(Bar()->progressStatus, StringFromUtf8(c.text));
		}
		task->notifyStatus("Downloading");
		window->DoTick();
		EXPECT_EQ(window->statusLabel->GetText(), String("Downloading"));

		Finish();
		window->DoTick();
		EXPECT_EQ(engine.activeWindow, base);
	}

	TEST_F(TaskWindowTest, ErrorArrivingWithCompletionOutlivesTheWindow)
	{
		task->notifyError("it broke");
		Finish();
		// A single tick finds both the error and the end. The window has to show the message and
		// close itself, leaving the message above base.
		window->DoTick();
		auto *error = dynamic_cast<ErrorMessage *>(engine.activeWindow);
		ASSERT_NE(error, nullptr);
		std::vector<String> texts;
		for (auto *c : error->components)
		{
			if (auto *label = dynamic_cast<ui::Label *>(c))
			{
				texts.push_back(label->GetText());
			}
		}
		EXPECT_EQ(texts, (std::vector<String>{ "Error", "it broke" }));
		error->DoKeyPress(ui::KeyEscape, 0, false, false, false, false);
		EXPECT_EQ(engine.activeWindow, base);
	}

	TEST_F(TaskWindowTest, EarlierErrorWaitsAboveTheWindowUntilTheTaskEnds)
	{
		task->notifyError("it broke");
		window->DoTick();
		auto *error = dynamic_cast<ErrorMessage *>(engine.activeWindow);
		ASSERT_NE(error, nullptr);
		// Only the message ticks while it covers the task window.
		Finish();
		// Closing the message uncovers the task window, whose next tick finds the task ended.
		error->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
		EXPECT_EQ(engine.activeWindow, window);
		window->DoTick();
		EXPECT_EQ(engine.activeWindow, base);
	}

	// Built on the plain fixture, because TaskWindowTest would already have started a task with
	// its own launcher.
	TEST_F(InterfaceTest, TaskThatCannotStartIsReportedAsAnError)
	{
		Task::SetThreadLauncher(RefuseThread);
		auto *base = new ProbeWindow("base", log, { 0, 0 }, { 629, 424 });
		engine.ShowWindow(base);
		auto *window = new TaskWindow("Working", std::make_unique<ScriptedTask>());
		// The start has been tried by now, so the launcher can go back before the tick that shows
		// the error.
		Task::SetThreadLauncher(nullptr);
		ASSERT_EQ(engine.activeWindow, window);
		window->DoTick();
		EXPECT_NE(dynamic_cast<ErrorMessage *>(engine.activeWindow), nullptr);
		EXPECT_EQ(engine.activeWindow->position.y, (424 - engine.activeWindow->size.y) / 2);
	}
}
