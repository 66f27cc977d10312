// The frame step must not allocate: this test executable counts the global allocations
// made while a counter is armed.
#include "FrameTestSupport.h"
#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
	std::atomic<bool> countingAllocations{ false };
	std::atomic<int> allocations{ 0 };
}

void *operator new(std::size_t size)
{
	if (countingAllocations)
	{
		allocations++;
	}
	if (void *memory = std::malloc(size ? size : 1))
	{
		return memory;
	}
	throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void *memory) noexcept
{
	std::free(memory);
}

[[gnu::noinline]] void operator delete(void *memory, std::size_t) noexcept
{
	std::free(memory);
}

namespace
{
	using FrameAllocationTest = FrameTest;
}

TEST_F(FrameAllocationTest, FramesOfABusyWorldAllocateNothing)
{
	sim->aheat_enable = 1;
	Fill(PT_DMND, 100, 300, 500, 302);
	Fill(PT_DUST, 120, 200, 180, 260);
	Fill(PT_WATR, 200, 200, 260, 260);
	Fill(PT_GAS, 300, 150, 360, 210);
	Fill(PT_PLEX, 400, 280, 420, 299);
	Add(PT_CLNE, 450, 250);
	Add(PT_WATR, 451, 250);
	Add(PT_LOVE, 50, 50);
	sim->pressure[72][105] = 3.0f;
	Frames(2);
	allocations = 0;
	countingAllocations = true;
	Frames(20);
	sim->UpdateUpTo(1000);
	sim->UpdateUpTo(MAX_PARTS);
	countingAllocations = false;
	EXPECT_EQ(allocations.load(), 0);
}
