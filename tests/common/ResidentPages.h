// How much of a block of memory the process has written: its pages present in memory.
#pragma once
#include <sys/mman.h>
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <vector>

// The count of the block's pages that mincore reports present; a page only ever read maps
// the system's zero page and counts too. std::size_t(-1) when mincore fails.
inline std::size_t ResidentPages(const void *block, std::size_t bytes)
{
	std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
	auto begin = reinterpret_cast<std::uintptr_t>(block) / page * page;
	auto end = reinterpret_cast<std::uintptr_t>(block) + bytes;
	std::vector<unsigned char> present((end - begin + page - 1) / page);
	if (mincore(reinterpret_cast<void *>(begin), end - begin, present.data()) != 0)
	{
		return std::size_t(-1);
	}
	std::size_t count = 0;
	for (unsigned char flags : present)
	{
		count += flags & 1;
	}
	return count;
}
