// Save and avatar buttons in a window of their own at the buffer's origin, driven through
// the engine one interface frame at a time; thumbnail tasks wait for the test to run them.
#pragma once
#include "InterfaceTestSupport.h"
#include "client/ThumbnailTask.h"
#include "common/Task.h"
#include <functional>
#include <vector>

namespace interface_test
{
	// Start hands each task's job to the test instead of a thread.
	class HeldTaskThreads
	{
	public:
		HeldTaskThreads()
		{
			held = &jobs;
			Task::SetThreadLauncher([](std::function<void()> job) { held->push_back(std::move(job)); });
		}

		~HeldTaskThreads()
		{
			RunAll();
			Task::SetThreadLauncher(nullptr);
			held = nullptr;
		}

		// The jobs started so far, in order; a job may delete its task.
		void RunAll()
		{
			auto running = std::move(jobs);
			jobs.clear();
			for (auto &job : running)
			{
				job();
			}
		}

		std::vector<std::function<void()>> jobs;

	private:
		static inline std::vector<std::function<void()>> *held = nullptr;
	};

	class ButtonWindowTest : public InterfaceTest
	{
	protected:
		ButtonWindowTest()
		{
			window = new ProbeWindow("w", log, { 0, 0 }, { Graphics::Width, Graphics::Height });
			engine.ShowWindow(window);
			Frame();
		}

		template<class Made>
		Made *Add(Made *component)
		{
			window->AddComponent(component);
			return component;
		}

		// One interface frame: the tick, then the drawing.
		void Frame()
		{
			engine.Tick();
			engine.Draw();
		}

		void MoveTo(int x, int y)
		{
			engine.UpdateMousePosition(x, y);
		}

		// The pointer arrives and rests a moment: the window tells a component of a move
		// before it marks the pointer inside, so the second move is the one it judges.
		void Click(int x, int y, unsigned button)
		{
			MoveTo(x, y);
			MoveTo(x, y);
			engine.MouseDown(x, y, button);
			engine.MouseUp(x, y, button);
		}

		ProbeWindow *window;
	};
}
