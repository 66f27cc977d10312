// Counts the global allocations an executable makes while the counter is armed, by
// replacing the global allocation functions: include it in exactly one source file of an
// executable.
#pragma once
#include <atomic>
#include <cstdlib>
#include <new>

// Counted while armed, on every thread.
inline std::atomic<bool> countingAllocations{ false };
inline std::atomic<int> allocations{ 0 };

// Every unaligned form is replaced, so that no allocation pairs this malloc with another
// allocator's release (sanitizer builds bring their own).
namespace
{
	// Out of line, so that the compiler does not pair an inlined malloc with a sized delete.
	[[gnu::noinline]] void *CountedAllocation(std::size_t size) noexcept
	{
		if (countingAllocations)
		{
			allocations++;
		}
		return std::malloc(size ? size : 1);
	}
}

void *operator new(std::size_t size)
{
	if (void *memory = CountedAllocation(size))
	{
		return memory;
	}
	throw std::bad_alloc();
}

void *operator new[](std::size_t size)
{
	return operator new(size);
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
	return CountedAllocation(size);
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
	return CountedAllocation(size);
}

[[gnu::noinline]] void operator delete(void *memory) noexcept
{
	std::free(memory);
}

[[gnu::noinline]] void operator delete[](void *memory) noexcept
{
	std::free(memory);
}

[[gnu::noinline]] void operator delete(void *memory, std::size_t) noexcept
{
	std::free(memory);
}

[[gnu::noinline]] void operator delete[](void *memory, std::size_t) noexcept
{
	std::free(memory);
}

[[gnu::noinline]] void operator delete(void *memory, const std::nothrow_t &) noexcept
{
	std::free(memory);
}

[[gnu::noinline]] void operator delete[](void *memory, const std::nothrow_t &) noexcept
{
	std::free(memory);
}
