/*
 * Runs numbered parts through the worker pool and checks that each runs once, that exceptions come
 * out at the caller and that repeated calls make no further threads. ForEach gets the number of
 * parts up front; ForEachStarted runs a feed, which releases the next part with each start() after
 * writing that part's input. The number of workers is shared by the whole process, so each case
 * sets it before its calls. The calls must return only after their parts are done, since the
 * lambdas refer to locals and the results are read without locks.
 */
#include "common/WorkerPool.h"
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <dirent.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
	// Restores the machine's number of workers after each case.
	class WorkerPoolTest : public ::testing::Test
	{
	protected:
		// The fixture is destroyed even when an ASSERT ends the case early, so its setting does
		// not reach the next case.
		~WorkerPoolTest() override
		{
			WorkerPool::SetWorkers(0);
		}
	};

	// Linux lists one entry per thread of the process here; where the directory cannot be opened
	// the count is 0.
	int ThreadsOfProcess()
	{
		int count = 0;
		if (DIR *tasks = opendir("/proc/self/task"))
		{
			while (dirent *entry = readdir(tasks))
			{
				// Leaves out "." and ".."; the threads' entries are named by number.
				count += entry->d_name[0] != '.';
			}
			closedir(tasks);
		}
		return count;
	}
}

TEST_F(WorkerPoolTest, EveryPartRunsExactlyOnceWhateverTheWorkers)
{
	for (int workers : { 1, 2, 4, 8 })
	{
		WorkerPool::SetWorkers(workers);
		EXPECT_EQ(WorkerPool::Workers(), workers);
		for (int count : { 0, 1, 3, 97, 1000 })
		{
			// The extra slot catches a part numbered count, one past the last, and gives the run
			// with 0 parts something to check.
			std::vector<std::atomic<int>> runs(std::size_t(count) + 1);
			WorkerPool::ForEach(count, [&](int part) {
				runs[std::size_t(part)]++;
			});
			for (int k = 0; k < count; k++)
			{
				EXPECT_EQ(runs[std::size_t(k)], 1) << "part " << k << " of " << count << " with " << workers << " workers";
			}
			EXPECT_EQ(runs[std::size_t(count)], 0);
		}
	}
}

TEST_F(WorkerPoolTest, OneWorkerRunsThePartsInOrderOnTheCaller)
{
	WorkerPool::SetWorkers(1);
	// Neither this vector nor the flag below is guarded: that holds only because one worker means
	// the calling thread alone.
	std::vector<int> order;
	auto caller = std::this_thread::get_id();
	bool elsewhere = false;
	WorkerPool::ForEach(50, [&](int part) {
		order.push_back(part);
		elsewhere |= std::this_thread::get_id() != caller;
	});
	ASSERT_EQ(order.size(), 50u);
	for (int k = 0; k < 50; k++)
	{
		EXPECT_EQ(order[std::size_t(k)], k);
	}
	EXPECT_FALSE(elsewhere);
}

TEST_F(WorkerPoolTest, SeveralWorkersRunPartsAtTheSameTime)
{
	// A machine of one processor has no second thread to offer.
	if (std::thread::hardware_concurrency() < 2)
	{
		GTEST_SKIP() << "one processor";
	}
	WorkerPool::SetWorkers(2);
	// Each of the two parts waits for the other to start: they finish only side by side.
	std::atomic<int> started{ 0 };
	std::atomic<bool> timedOut{ false };
	WorkerPool::ForEach(2, [&](int) {
		started++;
		// Without a deadline, a pool that ran the parts one after the other would hang here, the
		// first part waiting for a second that never starts.
		auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
		while (started < 2)
		{
			if (std::chrono::steady_clock::now() > deadline)
			{
				timedOut = true;
				return;
			}
			std::this_thread::yield();
		}
	});
	EXPECT_FALSE(timedOut);
}

TEST_F(WorkerPoolTest, ThreadsAreMadeOnceNotPerCall)
{
	WorkerPool::SetWorkers(4);
	std::atomic<int> sink{ 0 };
	auto work = [&](int part) {
		sink += part;
	};
	// This first call brings up the threads, so the count taken next already includes them.
	WorkerPool::ForEach(64, work);
	int threads = ThreadsOfProcess();
	for (int k = 0; k < 200; k++)
	{
		WorkerPool::ForEach(64, work);
	}
	EXPECT_LE(ThreadsOfProcess(), threads);
	// Parts 0 to 63 add up to 2016, and there were 201 calls, the first one and the 200 of the
	// loop.
	EXPECT_EQ(sink, 201 * (63 * 64 / 2));
}

TEST_F(WorkerPoolTest, AnExceptionOfAPartReachesTheCaller)
{
	for (int workers : { 1, 4 })
	{
		WorkerPool::SetWorkers(workers);
		std::atomic<int> runs{ 0 };
		EXPECT_THROW(WorkerPool::ForEach(16, [&](int part) {
			runs++;
			if (part == 5)
			{
				throw std::runtime_error("part failed");
			}
		}), std::runtime_error);
		// How many other parts ran before the exception stopped the call is left open; at least
		// the failing one did.
		EXPECT_GE(runs, 1);
		// The pool is usable again afterwards.
		std::atomic<int> after{ 0 };
		WorkerPool::ForEach(16, [&](int) {
			after++;
		});
		EXPECT_EQ(after, 16);
	}
}

// Parts handed over one by one while the caller works out what they need.
TEST_F(WorkerPoolTest, StartedPartsRunOnceEachAndSeeWhatWasFedBeforeThem)
{
	for (int workers : { 1, 2, 4, 8 })
	{
		WorkerPool::SetWorkers(workers);
		for (int count : { 0, 1, 3, 97 })
		{
			SCOPED_TRACE(std::to_string(count) + " parts, " + std::to_string(workers) + " workers");
			// Written by the feed just before each start, read by that part only.
			std::vector<int> inputs(std::size_t(count) + 1, -1);
			std::vector<std::atomic<int>> runs(std::size_t(count) + 1);
			// Plain ints, so the pool must order things: a part sees what was written before its
			// start(), and the caller sees what the parts wrote once the call returns.
			std::vector<int> seen(std::size_t(count) + 1, -1);
			WorkerPool::ForEachStarted(
				[&](int part) {
					runs[std::size_t(part)]++;
					seen[std::size_t(part)] = inputs[std::size_t(part)];
				},
				[&](WorkerPool::FunctionRef<void()> start) {
					for (int k = 0; k < count; k++)
					{
						// Must come before start(), after which the part may already be reading
						// its input on another thread.
						inputs[std::size_t(k)] = 1000 + k;
						start();
					}
				});
			for (int k = 0; k < count; k++)
			{
				EXPECT_EQ(runs[std::size_t(k)], 1) << "part " << k;
				EXPECT_EQ(seen[std::size_t(k)], 1000 + k) << "part " << k;
			}
			EXPECT_EQ(runs[std::size_t(count)], 0);
		}
	}
}

TEST_F(WorkerPoolTest, OneWorkerRunsEachStartedPartOnTheCallerAtItsStart)
{
	WorkerPool::SetWorkers(1);
	auto caller = std::this_thread::get_id();
	std::vector<int> events;
	bool elsewhere = false;
	WorkerPool::ForEachStarted(
		[&](int part) {
			events.push_back(part);
			elsewhere |= std::this_thread::get_id() != caller;
		},
		[&](WorkerPool::FunctionRef<void()> start) {
			for (int k = 0; k < 4; k++)
			{
				// Marks the feed's own step, so the list shows that start() returns only after its
				// part has run: -1, 0, -1, 1 and so on.
				events.push_back(-1);
				start();
			}
		});
	EXPECT_EQ(events, (std::vector<int>{ -1, 0, -1, 1, -1, 2, -1, 3 }));
	EXPECT_FALSE(elsewhere);
}

TEST_F(WorkerPoolTest, AnExceptionOfTheFeedOrAStartedPartReachesTheCallerOnceThePartsAreDone)
{
	for (int workers : { 1, 4 })
	{
		WorkerPool::SetWorkers(workers);
		SCOPED_TRACE(std::to_string(workers) + " workers");
		std::atomic<int> running{ 0 };
		std::atomic<int> finished{ 0 };
		// Goes up only after a start() has returned, and stands at 5 when the feed throws.
		int started = 0;
		auto part = [&](int) {
			running++;
			// Keeps parts busy long enough that, with four workers, some are likely still running
			// when the feed throws; a call returning too early would then leave running above 0.
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
			running--;
			finished++;
		};
		EXPECT_THROW(WorkerPool::ForEachStarted(part, [&](WorkerPool::FunctionRef<void()> start) {
			for (; started < 5; started++)
			{
				start();
			}
			throw std::runtime_error("feed failed");
		}), std::runtime_error);
		// Nothing runs on once the call has returned; a cancelled part may not have begun.
		EXPECT_EQ(running, 0);
		EXPECT_LE(finished, started);
		// Now the feed itself throws nothing. With four workers the failing part may run on
		// another thread, and its exception has to be carried over to the caller.
		EXPECT_THROW(WorkerPool::ForEachStarted(
			[](int part) {
				if (part == 2)
				{
					throw std::runtime_error("part failed");
				}
			},
			[](WorkerPool::FunctionRef<void()> start) {
				for (int k = 0; k < 6; k++)
				{
					start();
				}
			}), std::runtime_error);
	}
}

// Callers on several threads at once, more than the pool has room for: a caller that finds
// no room has its feed run by one of the pool's threads, and still gets every part once,
// each seeing what its feed wrote.
TEST_F(WorkerPoolTest, StartedPartsOfCallersOnSeveralThreadsAtOnce)
{
	WorkerPool::SetWorkers(2);
	constexpr int callers = 6;
	constexpr int parts = 8;
	std::vector<std::thread> threads;
	// The threads only add up mismatches, and the one check is made after they are joined.
	std::atomic<int> wrong{ 0 };
	for (int caller = 0; caller < callers; caller++)
	{
		// The number is copied because the loop moves on while the thread runs; the shared counter
		// outlives the threads, which are joined below.
		threads.emplace_back([&wrong, caller] {
			for (int round = 0; round < 200; round++)
			{
				std::vector<int> inputs(parts, -1);
				std::vector<int> seen(parts, -1);
				int fed = 0;
				WorkerPool::ForEachStarted(
					[&](int part) {
						seen[std::size_t(part)] = inputs[std::size_t(part)];
					},
					[&](WorkerPool::FunctionRef<void()> start) {
						for (; fed < parts; fed++)
						{
							// Parts go up to 7, so no two callers share a value: caller 3 writes
							// 305 for part 5, and an input from another caller would show.
							inputs[std::size_t(fed)] = caller * 100 + fed;
							start();
						}
					});
				for (int k = 0; k < parts; k++)
				{
					wrong += seen[std::size_t(k)] != caller * 100 + k;
				}
				// The feed may have run on another thread, yet its count must be complete and
				// visible here.
				wrong += fed != parts;
			}
		});
	}
	for (auto &thread : threads)
	{
		thread.join();
	}
	EXPECT_EQ(wrong, 0);
}
