/*
 * Hands out zeroed blocks, mapped from mappedBytes upwards and from calloc below that, and
 * separately gives zero pages of a block back to the system. Nothing records where a block came
 * from: Release repeats the size test of Allocate, so it must be given the same size.
 */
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
		// calloc may answer a request for zero bytes with null, which would be taken for
		// exhaustion below.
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
		// Reads whole words, so bytes must be a multiple of eight, as a page size is.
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
	return GiveBackZeroPages(block, bytes, [](void *first, std::size_t length, unsigned char *present) {
		return mincore(first, length, present) == 0;
	});
}

std::size_t ZeroPages::GiveBackZeroPages(void *block, std::size_t bytes, PageResidency residency)
{
	static const auto page = std::size_t(sysconf(_SC_PAGESIZE));
	auto start = reinterpret_cast<std::uintptr_t>(block);
	// Rounded inwards, since a page shared with a neighbouring block must not be dropped. With
	// 4096-byte pages, 10000 bytes at address 5000 leave 8192 to 12288, one page.
	std::uintptr_t first = (start + page - 1) / page * page;
	std::uintptr_t end = (start + bytes) / page * page;
	if (end <= first)
	{
		return 0;
	}
	// Reading a page not in memory would bring it in; so it is neither read nor handed back.
	std::vector<unsigned char> present((end - first) / page);
	if (!residency(reinterpret_cast<void *>(first), end - first, present.data()))
	{
		return 0;
	}
	std::size_t given = 0;
	// Runs of zero pages in memory go back with one call each.
	std::uintptr_t run = first;
	// The pass with at equal to end looks at no page; it only hands back a run that reaches the
	// last one.
	for (std::uintptr_t at = first; at <= end; at += page)
	{
		if (at < end && (present[(at - first) / page] & 1) &&
			PageIsZero(reinterpret_cast<const unsigned char *>(at), page))
		{
			continue;
		}
		if (at > run && madvise(reinterpret_cast<void *>(run), at - run, MADV_DONTNEED) == 0)
		{
			given += at - run;
		}
		run = at + page;
	}
	return given;
}
