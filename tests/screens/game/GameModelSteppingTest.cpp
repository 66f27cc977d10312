/*
 * Drives the game model frame by frame and checks when a frame opens, ends and is counted, and
 * which script events it raises. UpdateUpTo can stop partway through the particle slots, which
 * leaves the frame open until a later call or a resume finishes it. The host records the events in
 * order, and the view records log lines together with the events seen by then. The last tests
 * cover the log itself.
 */
#include "GameModelTestSupport.h"

namespace
{
// What the controller does on a simulation tick.
void SimulationTick(GameModel &model)
{
	if (model.GetSimulation().IsRunning())
	{
		model.UpdateUpTo(MAX_PARTS);
	}
	else
	{
		// A paused world is still offered its preparation step, which must not raise an event or
		// count a frame.
		model.BeforeSim();
	}
}
}

TEST_F(GameModelTest, SplitFrameRaisesEachEventOnceAndCountsOneFrame)
{
	GameModel &m = MakeModel();
	Simulation &sim = m.GetSimulation();
	for (int x = 10; x < 60; x++)
	{
		sim.CreateParticle(-1, x, 100, PT_DUST, -1);
	}
	std::uint64_t frames = sim.frameCount;

	m.UpdateUpTo(1000);
	EXPECT_EQ(host.Count(beforeSimEvent), 1u);
	EXPECT_EQ(host.Count(afterSimEvent), 0u);
	// The dust fills far fewer than 1000 slots, yet the open frame remembers the bound it was
	// given as its next slot.
	EXPECT_EQ(sim.nextUpdateIndex, 1000);
	EXPECT_EQ(sim.frameCount, frames);

	// A bound below the open frame's next slot finishes the frame.
	m.UpdateUpTo(500);
	EXPECT_EQ(host.Count(beforeSimEvent), 1u);
	EXPECT_EQ(host.Count(afterSimEvent), 1u);
	EXPECT_EQ(host.events, (std::vector<std::size_t>{ beforeSimEvent, afterSimEvent }));
	// Index 0 marks that no frame is open, and the frame is counted only now.
	EXPECT_EQ(sim.nextUpdateIndex, 0);
	EXPECT_EQ(sim.lastUpdatedID, -1);
	EXPECT_EQ(sim.frameCount, frames + 1);
}

TEST_F(GameModelTest, WholeFrameTicks)
{
	GameModel &m = MakeModel();
	std::uint64_t frames = m.GetSimulation().frameCount;
	SimulationTick(m);
	SimulationTick(m);
	EXPECT_EQ(host.events, (std::vector<std::size_t>{ beforeSimEvent, afterSimEvent, beforeSimEvent, afterSimEvent }));
	EXPECT_EQ(m.GetSimulation().frameCount, frames + 2);
}

TEST_F(GameModelTest, PausedTickRaisesNoEvent)
{
	GameModel &m = MakeModel();
	m.SetPaused(true);
	EXPECT_TRUE(m.GetPaused());
	EXPECT_EQ(view.pausedChanged, 1);
	std::uint64_t frames = m.GetSimulation().frameCount;
	SimulationTick(m);
	SimulationTick(m);
	EXPECT_TRUE(host.events.empty());
	EXPECT_EQ(m.GetSimulation().frameCount, frames);
}

TEST_F(GameModelTest, FrameStepWhilePausedRunsOneFrame)
{
	GameModel &m = MakeModel();
	m.SetPaused(true);
	// Asks for a single step: the first tick below uses it up and the second finds the world
	// paused again.
	m.FrameStep(1);
	std::uint64_t frames = m.GetSimulation().frameCount;
	SimulationTick(m);
	SimulationTick(m);
	EXPECT_EQ(host.events, (std::vector<std::size_t>{ beforeSimEvent, afterSimEvent }));
	EXPECT_EQ(m.GetSimulation().frameCount, frames + 1);
}

TEST_F(GameModelTest, ResumingFinishesTheOpenFrameAndLogsIt)
{
	GameModel &m = MakeModel();
	Simulation &sim = m.GetSimulation();
	std::uint64_t frames = sim.frameCount;
	// Leaves a frame open at slot 1000. Pausing keeps it open, and resuming has to run the rest
	// before normal frames go on.
	m.UpdateUpTo(1000);
	m.SetPaused(true);
	m.SetPaused(false);

	EXPECT_EQ(sim.nextUpdateIndex, 0);
	EXPECT_EQ(sim.frameCount, frames + 1);
	ASSERT_EQ(m.GetLog().size(), 1u);
	EXPECT_EQ(m.GetLog().front(), String("Updated particles from #1000 to end due to unpause"));
	// The frame was finished (AFTERSIM raised) before the line was logged.
	ASSERT_EQ(view.eventsAtLog.size(), 1u);
	// Two events had been raised when the line was logged, the one before and the one after the
	// simulation.
	EXPECT_EQ(view.eventsAtLog[0], 2u);
	EXPECT_EQ(host.events, (std::vector<std::size_t>{ beforeSimEvent, afterSimEvent }));
	EXPECT_FALSE(m.GetPaused());
}

// With no frame open there is nothing to finish, so resuming runs no particles and stays silent.
TEST_F(GameModelTest, ResumingBetweenFramesLogsNothing)
{
	GameModel &m = MakeModel();
	m.SetPaused(true);
	m.SetPaused(false);
	EXPECT_TRUE(m.GetLog().empty());
	EXPECT_TRUE(host.events.empty());
}

TEST_F(GameModelTest, LogKeepsTheNewestHundredLines)
{
	GameModel &m = MakeModel();
	for (int i = 0; i < 101; i++)
	{
		m.Log(StringFromNumber(i), false);
	}
	ASSERT_EQ(m.GetLog().size(), 100u);
	EXPECT_EQ(m.GetLog().front(), String("100"));
	EXPECT_EQ(m.GetLog().back(), String("1"));
	EXPECT_EQ(view.logLines.size(), 101u);
}

// While a redirect is set it takes the line instead of the log, and the view hears nothing.
TEST_F(GameModelTest, RedirectedLogLinesSkipTheLog)
{
	GameModel &m = MakeModel();
	std::vector<String> redirected;
	m.SetLogRedirect([&redirected](String line) {
		redirected.push_back(line);
	});
	m.Log("to the console", false);
	EXPECT_TRUE(m.GetLog().empty());
	EXPECT_TRUE(view.logLines.empty());
	EXPECT_EQ(redirected, (std::vector<String>{ String("to the console") }));
}

// Code 8 takes the one character after it along, here the o, and code 15 takes three, here xyz,
// while 14 goes alone. That leaves abcd.
TEST_F(GameModelTest, EchoedLinesLoseTheirColourEscapes)
{
	GameModel &m = MakeModel();
	String line = "a";
	line.push_back(8);
	line.push_back(U'o');
	line.append(String("b"));
	line.push_back(15);
	line.append(String("xyz"));
	line.append(String("c"));
	line.push_back(14);
	line.append(String("d"));
	::testing::internal::CaptureStdout();
	m.Log(line, true);
	EXPECT_EQ(::testing::internal::GetCapturedStdout(), "abcd\n");
	// Only the echo is stripped; the log keeps the line with its escapes.
	EXPECT_EQ(m.GetLog().front(), line);
}
