#include "platform/MemoryAllocator.h"
#include <malloc.h>

bool MemoryAllocator::KeepLargeBlocksApart()
{
	// Setting the threshold also fixes the trim threshold at its default, so the top of a
	// heap goes back once more than that lies free there.
	bool threshold = mallopt(M_MMAP_THRESHOLD, int(largeBlockBytes)) == 1;
	bool arenas = mallopt(M_ARENA_MAX, arenaCount) == 1;
	return threshold && arenas;
}
