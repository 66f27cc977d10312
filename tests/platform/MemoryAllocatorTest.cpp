// The allocator settings the program starts with, seen in a fresh process: a large block
// freed does not pull later ones into the heap, and many threads share few arenas.
#include "platform/MemoryAllocator.h"
#include "common/ChildProcess.h"
#include <gtest/gtest.h>
#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
	constexpr const char *channelVariable = "VORLIX_ALLOCATOR_CHANNEL";

	// Keeps the compiler from leaving out a block that is allocated and freed unread.
	void *Touched(void *block, std::size_t size)
	{
		std::memset(block, 1, size);
		asm volatile("" : : "r"(block) : "memory");
		return block;
	}

	// The heaps glibc's malloc_info lists: the main arena and every arena made since.
	int ArenaCount()
	{
		char *text = nullptr;
		std::size_t size = 0;
		FILE *stream = open_memstream(&text, &size);
		malloc_info(0, stream);
		std::fclose(stream);
		int count = 0;
		for (const char *at = text; (at = std::strstr(at, "<heap nr=")); at++)
		{
			count++;
		}
		std::free(text);
		return count;
	}

	// In the fresh process: the settings, then a block of 8 MiB freed (which, left to itself,
	// the allocator takes as its new mmap threshold) and one of 1 MiB; then eight threads
	// that allocate while all of them live. Reports whether the settings were taken, how
	// much of the 1 MiB block came in a mapping of its own, and the arenas.
	std::string Measure()
	{
		bool taken = MemoryAllocator::KeepLargeBlocksApart();
		std::free(Touched(std::malloc(8 << 20), 8 << 20));
		std::size_t mappedBefore = mallinfo2().hblkhd;
		void *medium = Touched(std::malloc(1 << 20), 1 << 20);
		std::size_t mappedWith = mallinfo2().hblkhd;
		std::free(medium);
		std::size_t mappedAfter = mallinfo2().hblkhd;

		std::barrier allAlive(8);
		std::vector<std::thread> threads;
		for (int i = 0; i < 8; i++)
		{
			threads.emplace_back([&allAlive] {
				void *block = Touched(std::malloc(64), 64);
				allAlive.arrive_and_wait();
				std::free(block);
			});
		}
		for (auto &thread : threads)
		{
			thread.join();
		}
		std::ostringstream report;
		report << taken << ' ' << (mappedWith - mappedBefore) << ' ' << (mappedWith - mappedAfter) << ' ' << ArenaCount();
		return report.str();
	}
}

TEST(MemoryAllocatorTest, LargeBlocksStayInTheirOwnMappingsAndThreadsShareFewArenas)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
	GTEST_SKIP() << "the sanitizer's allocator replaces glibc's";
#endif
	if (const char *channel = std::getenv(channelVariable))
	{
		std::string report = Measure();
		ASSERT_EQ(write(std::atoi(channel), report.data(), report.size()), ssize_t(report.size()));
		return;
	}
	// A fresh run of this program, which has made no threads and no arenas yet.
	auto child = SpawnTestWithChannel("MemoryAllocatorTest.*", channelVariable);
	ASSERT_GT(child.pid, 0);
	std::string report;
	char buffer[256];
	ssize_t count;
	while ((count = read(child.channel, buffer, sizeof(buffer))) > 0)
	{
		report.append(buffer, std::size_t(count));
	}
	close(child.channel);
	int status = 0;
	waitpid(child.pid, &status, 0);
	ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;

	std::istringstream fields(report);
	bool taken = false;
	std::size_t mappedGrowth = 0, mappedReturned = 0;
	int arenas = 0;
	ASSERT_TRUE(fields >> taken >> mappedGrowth >> mappedReturned >> arenas) << report;
	EXPECT_TRUE(taken);
	EXPECT_GE(mappedGrowth, std::size_t(1 << 20));
	EXPECT_EQ(mappedReturned, mappedGrowth);
	EXPECT_LE(arenas, MemoryAllocator::arenaCount);
}
