#include "common/ZeroPagesAllocator.h"
#include <algorithm>
#include <cstdlib>
#include <sys/mman.h>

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
