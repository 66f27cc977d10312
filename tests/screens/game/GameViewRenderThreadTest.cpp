// The render thread of the game view: what each frame shows, parking and resuming, the
// private copy of the world, failures on the thread and shutdown.
#include "GameInputSupport.h"
#include "graphics/renderer/Renderer.h"
#include "simulation/Particle.h"
#include <filesystem>

using namespace game_test;

namespace
{
	using RenderThreadState = GameView::RenderThreadState;

	int ThreadCount()
	{
		int count = 0;
		for ([[maybe_unused]] auto &entry : std::filesystem::directory_iterator("/proc/self/task"))
		{
			count++;
		}
		return count;
	}

	class GameViewRenderThreadTest : public GameInputTest
	{
	protected:
		// A running world with the thread allowed; diamond stays where it is put.
		void StartRunning()
		{
			StartPaused();
			Model().SetPaused(false);
		}

		bool Lit(int x, int y) const
		{
			return View().shownFrame && ((*View().shownFrame)(x, y) & 0xFFFFFF) != 0;
		}

		RenderThreadState State() const
		{
			return View().renderThreadState;
		}

		int AfterSimDrawCount() const
		{
			int count = 0;
			for (auto &event : host.events)
			{
				count += std::holds_alternative<AfterSimDrawEvent>(event);
			}
			return count;
		}
	};

	TEST_F(GameViewRenderThreadTest, TheFirstFrameShowsTheWorldLaterFramesTheOneBefore)
	{
		StartRunning();
		Sim().CreateParticle(-1, 100, 100, PT_DMND, -1);
		Frame();
		ASSERT_EQ(State(), RenderThreadState::running);
		EXPECT_EQ(View().shownFrame, View().renderFrameCopy.get());
		EXPECT_TRUE(Lit(100, 100));
		Sim().CreateParticle(-1, 200, 200, PT_DMND, -1);
		Frame();
		EXPECT_FALSE(Lit(200, 200)) << "the frame shows the state handed over one draw earlier";
		Frame();
		EXPECT_TRUE(Lit(200, 200));
		// The window buffer shows the same frame.
		EXPECT_NE(engine.graphics->Data()[200 * Graphics::Width + 200] & 0xFFFFFF, 0u);
	}

	TEST_F(GameViewRenderThreadTest, PausingParksTheThreadAndRunningResumesItWithAFreshState)
	{
		StartRunning();
		Frame();
		ASSERT_EQ(State(), RenderThreadState::running);
		Model().SetPaused(true);
		Frame();
		EXPECT_EQ(State(), RenderThreadState::parked);
		EXPECT_EQ(View().shownFrame, &Model().GetRenderer().frame);
		Sim().CreateParticle(-1, 50, 60, PT_DMND, -1);
		Model().SetPaused(false);
		Frame();
		EXPECT_EQ(State(), RenderThreadState::running);
		EXPECT_TRUE(Lit(50, 60)) << "a resumed thread never shows a frame of the stale state";
		// A second wait finds the thread parked and returns at once.
		View().WaitForRenderThread();
		View().WaitForRenderThread();
		EXPECT_EQ(State(), RenderThreadState::parked);
	}

	TEST_F(GameViewRenderThreadTest, ABeforeDrawHandlerBringsRenderingBackToTheMainThread)
	{
		StartRunning();
		Frame();
		EXPECT_EQ(AfterSimDrawCount(), 1);
		host.beforeSimDraw = true;
		Frame();
		EXPECT_EQ(State(), RenderThreadState::parked);
		EXPECT_EQ(AfterSimDrawCount(), 2);
		int beforeDraws = 0;
		for (auto &event : host.events)
		{
			beforeDraws += std::holds_alternative<BeforeSimDrawEvent>(event);
		}
		EXPECT_EQ(beforeDraws, 1);
	}

	TEST_F(GameViewRenderThreadTest, TheCopyNeverFillsTheGraphicsCache)
	{
		StartRunning();
		auto &cache = SimulationCatalog::Ref().graphicsCache[PT_DMND];
		cache.isReady = 0;
		Sim().CreateParticle(-1, 30, 30, PT_DMND, -1);
		Frame();
		Frame();
		View().WaitForRenderThread();
		EXPECT_TRUE(Lit(30, 30));
		EXPECT_FALSE(cache.isReady);
		EXPECT_TRUE(Sim().useScriptCallbacks) << "the live world still fills it";
		EXPECT_FALSE(View().renderState->useScriptCallbacks);
		// Rendered on the main thread, the live world fills it.
		Model().SetPaused(true);
		Frame();
		EXPECT_TRUE(cache.isReady);
	}

	TEST_F(GameViewRenderThreadTest, AFailedRenderOnTheThreadIsLoggedAndTheNextFrameGoesOn)
	{
		StartRunning();
		Sim().CreateParticle(-1, 80, 80, PT_DMND, -1);
		// A float for the type property: the particle pass throws.
		Model().GetRenderSettings().highlightQuery = HighlightQuery{ Particle::GetProperties()[0], PropertyValue(1.5f) };
		Frame();
		Frame();
		ASSERT_FALSE(Model().GetLog().empty());
		EXPECT_EQ(Model().GetLog().front().substr(0, 15), String("Render thread: "));
		Model().GetRenderSettings().highlightQuery.reset();
		Frame();
		Frame();
		EXPECT_TRUE(Lit(80, 80));
		// The render lock was let go on the thread.
		EXPECT_TRUE(SimulationCatalog::Ref().LockRenderExclusive().owns_lock());
	}

	TEST_F(GameViewRenderThreadTest, ReplacingTheWorldParksTheThreadFirst)
	{
		StartRunning();
		Frame();
		ASSERT_EQ(State(), RenderThreadState::running);
		Model().ClearSimulation();
		EXPECT_EQ(State(), RenderThreadState::parked);
		controller->HistorySnapshot();
		Frame();
		EXPECT_EQ(State(), RenderThreadState::running);
		EXPECT_TRUE(controller->HistoryRestore());
		EXPECT_EQ(State(), RenderThreadState::parked);
	}

	TEST_F(GameViewRenderThreadTest, ShutdownJoinsTheThread)
	{
		StartRunning();
		int started = ThreadCount();
		Frame();
		EXPECT_EQ(ThreadCount(), started + 1);
		// A job is in flight: the thread finishes it, then ends.
		controller->scriptHost = nullptr;
		controller.reset();
		EXPECT_EQ(ThreadCount(), started);
	}

	TEST_F(GameViewRenderThreadTest, WithTheSettingOffTheThreadNeverStarts)
	{
		StartRunning();
		Model().SetSeparateThread(false);
		Frame();
		Frame();
		EXPECT_EQ(State(), RenderThreadState::notStarted);
		EXPECT_EQ(View().shownFrame, &Model().GetRenderer().frame);
	}
}
