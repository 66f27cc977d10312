/*
 * Gives out a constant byte array as text, without copying it.
 */
#include "lua/CompatChunk.h"
#include <cstddef>

extern const unsigned char compatChunkText[];
extern const std::size_t compatChunkTextSize;

std::string_view CompatChunk()
{
	return { reinterpret_cast<const char *>(compatChunkText), compatChunkTextSize };
}
