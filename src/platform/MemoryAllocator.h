// How the C library's allocator keeps the memory the program frees.
#pragma once
#include <cstddef>

// The program frees blocks of many megabytes now and then (undo snapshots and deltas, saves
// being captured, compressed and previewed) on several threads. Left to itself, glibc's
// allocator raises its mmap threshold to the largest block freed so far and gives each new
// thread an arena of its own (up to eight per processor), so such blocks come to live in
// the arenas afterwards and what they held stays resident there once freed. These settings
// keep blocks from largeBlockBytes on in mappings of their own, returned as they are freed,
// and let the threads share at most arenaCount arenas. Call before any thread starts; true
// when the allocator took them (an allocator that replaces glibc's, as the sanitizers'
// does, keeps its own ways).
namespace MemoryAllocator
{
	constexpr std::size_t largeBlockBytes = 256 * 1024;
	constexpr int arenaCount = 2;

	bool KeepLargeBlocksApart();
}
