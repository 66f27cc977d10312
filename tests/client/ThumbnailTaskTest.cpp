#include "save/SaveTestSupport.h"
#include "client/ThumbnailTask.h"
#include "graphics/renderer/ElementGraphicsContext.h"
#include "graphics/VideoBuffer.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SavePreviewRenderer.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/SimulationConfig.h"
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace
{
	using namespace std::chrono_literals;

	// A look for DUST that holds the first preview that asks for it until the test lets it
	// go: the test then knows a render is in flight.
	struct RenderGate
	{
		std::mutex mutex;
		std::condition_variable changed;
		bool entered = false;
		std::atomic<bool> open = false;
		std::atomic<int> calls = 0;
	};
	RenderGate *gate = nullptr;

	int GatedLook(ElementGraphicsContext &, const Particle *, int, int, int &, int &, int &, int &, int &, int &, int &, int &, int &)
	{
		gate->calls++;
		if (gate->open)
		{
			return 0;
		}
		std::unique_lock lock(gate->mutex);
		if (!gate->entered)
		{
			gate->entered = true;
			gate->changed.notify_all();
		}
		gate->changed.wait(lock, [] { return gate->open.load(); });
		return 0;
	}

	std::unique_ptr<GameSave> DustSave(Vec2<int> blocks)
	{
		auto save = std::make_unique<GameSave>(blocks);
		for (int y = 0; y < blocks.y * CELL; y++)
		{
			for (int x = 0; x < blocks.x * CELL; x++)
			{
				savetest::Add(*save, savetest::MakeParticle(PT_DUST, float(x), float(y)));
			}
		}
		return save;
	}

	// The services a thumbnail needs, made and removed in the program's order.
	class ThumbnailTaskTest : public ::testing::Test
	{
	protected:
		std::unique_ptr<SavePreviewRenderer> previews;
		std::unique_ptr<SimulationCatalog> catalog;
		RenderGate renderGate;

		void SetUp() override
		{
			ASSERT_FALSE(SimulationCatalog::Exists());
			previews = std::make_unique<SavePreviewRenderer>();
			catalog = std::make_unique<SimulationCatalog>();
			gate = &renderGate;
			ASSERT_EQ(ThumbnailTask::LiveCount(), 0);
		}

		void TearDown() override
		{
			OpenGate();
			Shutdown();
			// Tasks abandoned by a failed test end on their own threads.
			WaitForLiveCount(0);
			gate = nullptr;
		}

		void Shutdown()
		{
			if (previews)
			{
				previews->Stop();
			}
			catalog.reset();
			previews.reset();
		}

		void CloseGate()
		{
			catalog->elements[PT_DUST].Graphics = GatedLook;
		}

		void WaitUntilRenderIsHeld()
		{
			std::unique_lock lock(renderGate.mutex);
			ASSERT_TRUE(renderGate.changed.wait_for(lock, 60s, [this] { return renderGate.entered; }));
		}

		void OpenGate()
		{
			std::lock_guard lock(renderGate.mutex);
			renderGate.open = true;
			renderGate.changed.notify_all();
		}

		static void WaitForLiveCount(int count)
		{
			auto deadline = std::chrono::steady_clock::now() + 60s;
			while (ThumbnailTask::LiveCount() != count && std::chrono::steady_clock::now() < deadline)
			{
				std::this_thread::sleep_for(1ms);
			}
			EXPECT_EQ(ThumbnailTask::LiveCount(), count);
		}

		static void WaitForDone(ThumbnailTask &task)
		{
			auto deadline = std::chrono::steady_clock::now() + 60s;
			task.Poll();
			while (!task.GetDone() && std::chrono::steady_clock::now() < deadline)
			{
				std::this_thread::sleep_for(1ms);
				task.Poll();
			}
			ASSERT_TRUE(task.GetDone());
		}
	};
}

TEST_F(ThumbnailTaskTest, ShrinksToTheWantedSizeButNeverGrows)
{
	struct Case
	{
		Vec2<int> blocks;
		Vec2<int> bound;
		Vec2<int> size;
	};
	const Case cases[] = {
		{ { 153, 96 }, { 153, 96 }, { 153, 96 } },
		{ { 10, 10 }, { 153, 96 }, { 40, 40 } },
		{ { 153, 96 }, { 100, 100 }, { 100, 63 } },
	};
	for (auto &c : cases)
	{
		auto task = new ThumbnailTask(*DustSave(c.blocks), c.bound, 1, false);
		task->Start();
		WaitForDone(*task);
		EXPECT_TRUE(task->GetSuccess());
		EXPECT_EQ(task->GetSize(), c.size);
		auto thumbnail = task->Finish();
		ASSERT_TRUE(thumbnail);
		EXPECT_EQ(thumbnail->Size(), c.size);
		// The dust is drawn: the picture is not black.
		EXPECT_NE(thumbnail->Data()[thumbnail->Size().x * thumbnail->Size().y / 2], 0u);
	}
	EXPECT_EQ(ThumbnailTask::LiveCount(), 0);
}

TEST_F(ThumbnailTaskTest, LiveCount)
{
	GameSave save(Vec2<int>(2, 2));
	std::vector<ThumbnailTask *> tasks;
	for (int i = 0; i < 10; i++)
	{
		tasks.push_back(new ThumbnailTask(save, { 8, 8 }, 1, false));
	}
	EXPECT_EQ(ThumbnailTask::LiveCount(), 10);

	tasks[0]->Start();
	WaitForDone(*tasks[0]);
	EXPECT_EQ(ThumbnailTask::LiveCount(), 10);
	tasks[0]->Finish();
	EXPECT_EQ(ThumbnailTask::LiveCount(), 9);

	tasks[1]->Start();
	tasks[1]->Abandon();
	WaitForLiveCount(8);

	tasks[2]->Abandon();
	EXPECT_EQ(ThumbnailTask::LiveCount(), 7);
	for (int i = 3; i < 10; i++)
	{
		tasks[size_t(i)]->Abandon();
	}
	EXPECT_EQ(ThumbnailTask::LiveCount(), 0);
}

TEST_F(ThumbnailTaskTest, AbandonedMidRenderDeliversNothing)
{
	CloseGate();
	auto task = new ThumbnailTask(*DustSave({ 20, 10 }), { 40, 40 }, 1, true);
	task->Start();
	WaitUntilRenderIsHeld();
	task->Abandon();
	std::this_thread::sleep_for(20ms);
	// The task lives on until its render ends.
	EXPECT_EQ(ThumbnailTask::LiveCount(), 1);
	OpenGate();
	WaitForLiveCount(0);
}

// The program's shutdown order while an abandoned task draws a whole world: the previews
// stop first and wait for it, then the catalog and the previews go.
TEST_F(ThumbnailTaskTest, ShutdownWaitsForTheRenderInFlight)
{
	CloseGate();
	auto world = DustSave({ XCELLS, YCELLS });
	auto task = new ThumbnailTask(*world, { 153, 96 }, 1, true);
	task->Start();
	WaitUntilRenderIsHeld();
	task->Abandon();

	auto stopped = std::async(std::launch::async, [this] { previews->Stop(); });
	EXPECT_EQ(stopped.wait_for(100ms), std::future_status::timeout);
	OpenGate();
	stopped.get();
	int calls = renderGate.calls;

	// Stopped: no picture, no catalog touched.
	EXPECT_FALSE(previews->Render(*world, false, RenderSettings{}));
	EXPECT_FALSE(SavePreviewRenderer::RenderIfRunning(*world, false, RenderSettings{}));
	EXPECT_EQ(renderGate.calls, calls);
	Shutdown();
	WaitForLiveCount(0);

	// A task that starts after the services are gone ends without a picture.
	auto late = new ThumbnailTask(*world, { 153, 96 }, 1, false);
	late->Start();
	WaitForDone(*late);
	EXPECT_FALSE(late->GetSuccess());
	EXPECT_FALSE(late->Finish());
}
