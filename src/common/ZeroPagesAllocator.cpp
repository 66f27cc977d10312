#include "common/ZeroPagesAllocator.h"
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

void *ZeroPages::Allocate(std::size_t bytes)
{
	void *block;
	if (bytes >= mappedBytes)
	{
		block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
		block = block == MAP_FAILED ? nullptr : block;
	}
	else
	{
		block = std::calloc(std::max<std::size_t>(bytes, 1), 1);
	}
	if (!block)
	{
		throw std::bad_alloc();
	}
	return block;
}

void ZeroPages::Release(void *block, std::size_t bytes)
{
	if (bytes >= mappedBytes)
	{
		munmap(block, bytes);
	}
	else
	{
		std::free(block);
	}
}

namespace
{
	bool PageIsZero(const unsigned char *page, std::size_t bytes)
	{
		std::uint64_t any = 0;
		for (std::size_t k = 0; k < bytes; k += sizeof(std::uint64_t))
		{
			std::uint64_t word;
			std::memcpy(&word, page + k, sizeof(word));
			any |= word;
		}
		return !any;
	}
}

std::size_t ZeroPages::GiveBackZeroPages(void *block, std::size_t bytes)
{
	static const auto page = std::size_t(sysconf(_SC_PAGESIZE));
	auto start = reinterpret_cast<std::uintptr_t>(block);
	std::uintptr_t first = (start + page - 1) / page * page;
	std::uintptr_t end = (start + bytes) / page * page;
	if (end <= first)
	{
		return 0;
	}
	// Pages not in memory read as zero already and are not read here, which would map them.
	std::vector<unsigned char> present((end - first) / page);
	if (mincore(reinterpret_cast<void *>(first), end - first, present.data()) != 0)
	{
		return 0;
	}
	std::size_t given = 0;
	// Runs of pages that are zero or not in memory go back with one call each.
	std::uintptr_t run = first;
	std::size_t inRun = 0;
	for (std::uintptr_t at = first; at <= end; at += page)
	{
		if (at < end)
		{
			bool resident = present[(at - first) / page] & 1;
			if (!resident)
			{
				continue;
			}
			if (PageIsZero(reinterpret_cast<const unsigned char *>(at), page))
			{
				inRun++;
				continue;
			}
		}
		if (inRun && madvise(reinterpret_cast<void *>(run), at - run, MADV_DONTNEED) == 0)
		{
			given += inRun * page;
		}
		run = at + page;
		inRun = 0;
	}
	return given;
}
