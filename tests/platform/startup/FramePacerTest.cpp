#include "platform/FramePacer.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace
{
	constexpr std::uint64_t ms = 1'000'000;

	ui::TickCap EveryIteration()
	{
		return { ui::TickCap::Kind::everyIteration, 0 };
	}

	ui::TickCap WithEachFrame()
	{
		return { ui::TickCap::Kind::withEachFrame, 0 };
	}

	ui::TickCap Rate(float rate)
	{
		return { ui::TickCap::Kind::explicitRate, rate };
	}

	// Drives the pacer like the main loop does, with a clock the test moves.
	struct FakeLoop
	{
		FramePacer pacer;
		std::uint64_t now = 0;
		std::vector<std::uint64_t> frames;
		std::vector<std::uint64_t> ticks;

		std::optional<std::uint64_t> Step(std::optional<int> drawCap, std::optional<ui::TickCap> tickCap)
		{
			auto due = pacer.Decide(now, drawCap, tickCap);
			if (due.tick)
			{
				pacer.TickDone(now, true);
				ticks.push_back(now);
			}
			if (due.frame)
			{
				pacer.FrameDone(now);
				frames.push_back(now);
			}
			return pacer.Wait(drawCap, tickCap);
		}

		// Sleeps like the main loop: the wait, at least 1 ms.
		void RunUntil(std::uint64_t end, std::optional<int> drawCap, std::optional<ui::TickCap> tickCap)
		{
			while (now < end)
			{
				auto wait = Step(drawCap, tickCap);
				now += std::max<std::uint64_t>(wait.value_or(1), 1) * ms;
			}
		}
	};

	TEST(FramePacerTest, Periods)
	{
		EXPECT_EQ(FramePacer::Period(60), 16'666'667u);
		EXPECT_EQ(FramePacer::Period(0), 1'000'000'000u);
		EXPECT_EQ(FramePacer::Period(-5), 1u);
		EXPECT_EQ(FramePacer::Period(1e12f), 1u);
		EXPECT_EQ(FramePacer::Period(std::nanf("")), 1'000'000'000u);
	}

	TEST(FramePacerTest, SixtyHertzFramesFallOnTheGrid)
	{
		FakeLoop loop;
		// First frame at once, then the wait is the distance to the next multiple of the period.
		EXPECT_EQ(loop.Step(60, WithEachFrame()), 16u);
		loop.now = 16 * ms;
		EXPECT_EQ(loop.Step(60, WithEachFrame()), 0u);
		EXPECT_EQ(loop.frames.size(), 1u);
		loop.now = 17 * ms;
		EXPECT_EQ(loop.Step(60, WithEachFrame()), 16u);
		EXPECT_EQ(loop.pacer.drawDue, 2 * 16'666'667u);
		EXPECT_EQ(loop.frames.size(), 2u);
		// Ticks that go with frames come at the frame rate.
		EXPECT_EQ(loop.ticks, loop.frames);
	}

	TEST(FramePacerTest, SixtyHertzForOneSecond)
	{
		FakeLoop loop;
		loop.RunUntil(1000 * ms, 60, WithEachFrame());
		EXPECT_GE(loop.frames.size(), 59u);
		EXPECT_LE(loop.frames.size(), 61u);
		EXPECT_EQ(loop.ticks.size(), loop.frames.size());
	}

	TEST(FramePacerTest, UncappedOrEveryIterationNeverWaits)
	{
		FramePacer pacer;
		EXPECT_EQ(pacer.Wait(std::nullopt, WithEachFrame()), std::nullopt);
		EXPECT_EQ(pacer.Wait(std::nullopt, Rate(30)), std::nullopt);
		EXPECT_EQ(pacer.Wait(60, EveryIteration()), std::nullopt);
		// No active window: nothing reaches a window and nothing holds the loop back.
		EXPECT_EQ(pacer.Wait(60, std::nullopt), std::nullopt);
		auto due = pacer.Decide(0, std::nullopt, EveryIteration());
		EXPECT_TRUE(due.frame);
		EXPECT_TRUE(due.tick);
	}

	TEST(FramePacerTest, BothCapsTakeTheSmallerWait)
	{
		FakeLoop loop;
		// 10 frames and 100 ticks per second: the tick schedule is the nearer one.
		EXPECT_EQ(loop.Step(10, Rate(100)), 10u);
		loop = FakeLoop();
		// 100 frames and 10 ticks per second: the frame schedule is the nearer one.
		EXPECT_EQ(loop.Step(100, Rate(10)), 10u);
		loop = FakeLoop();
		EXPECT_EQ(loop.Step(20, Rate(25)), 40u);
	}

	TEST(FramePacerTest, ExplicitTickRateRunsApartFromFrames)
	{
		FakeLoop loop;
		loop.RunUntil(1000 * ms, 10, Rate(100));
		EXPECT_NEAR(double(loop.ticks.size()), 100, 2);
		EXPECT_NEAR(double(loop.frames.size()), 10, 1);
	}

	TEST(FramePacerTest, MissedSlotsAreSkippedNotCaughtUp)
	{
		FakeLoop loop;
		loop.Step(60, WithEachFrame());
		// The loop stalls for half a second, thirty frame slots.
		loop.now = 500 * ms;
		EXPECT_EQ(loop.Step(60, WithEachFrame()), 0u);
		loop.RunUntil(600 * ms, 60, WithEachFrame());
		// Back on the grid after a frame or two; the missed slots are not drawn.
		EXPECT_LE(loop.frames.size(), 2u + 8u);
	}

	TEST(FramePacerTest, KeepsDrawingPastTheThirtyTwoBitMillisecondWrap)
	{
		FakeLoop loop;
		// 49.7 days, where a 32-bit millisecond count wraps to 0.
		loop.now = (std::uint64_t(1) << 32) * ms - 100 * ms;
		loop.RunUntil(loop.now + 1000 * ms, 60, WithEachFrame());
		EXPECT_GE(loop.frames.size(), 59u);
		EXPECT_GT(loop.frames.back(), (std::uint64_t(1) << 32) * ms);
	}

	TEST(FramePacerTest, GridsOfClientAndRateDisplay)
	{
		FramePacer pacer;
		EXPECT_TRUE(pacer.ClientTickDue(0));
		EXPECT_FALSE(pacer.ClientTickDue(99 * ms));
		EXPECT_TRUE(pacer.ClientTickDue(130 * ms));
		EXPECT_EQ(pacer.clientDue, 200 * ms);
		// A long stall skips the missed slots.
		EXPECT_TRUE(pacer.ClientTickDue(1050 * ms));
		EXPECT_EQ(pacer.clientDue, 1050 * ms);
		EXPECT_TRUE(pacer.RateDisplayDue(0));
		EXPECT_FALSE(pacer.RateDisplayDue(199 * ms));
		EXPECT_TRUE(pacer.RateDisplayDue(200 * ms));
		EXPECT_EQ(pacer.rateDisplayDue, 400 * ms);
	}

	TEST(FramePacerTest, MeasuredRateAveragesMeasuredTicks)
	{
		FramePacer pacer;
		EXPECT_TRUE(std::isinf(pacer.MeasuredRate()));
		std::uint64_t now = 0;
		for (int i = 0; i < 400; i++)
		{
			pacer.TickDone(now, true);
			now += 20 * ms;
		}
		EXPECT_NEAR(pacer.MeasuredRate(), 50.0f, 0.01f);
		// An unmeasured tick breaks the chain: the next interval is not counted.
		auto average = pacer.averageTickInterval;
		pacer.TickDone(now + 500 * ms, false);
		pacer.TickDone(now + 1000 * ms, true);
		EXPECT_EQ(pacer.averageTickInterval, average);
	}
}
