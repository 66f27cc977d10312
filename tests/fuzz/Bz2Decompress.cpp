// Decompression of untrusted bytes must never read or write outside the buffers.
#include "client/codec/Bzip2.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
	std::vector<char> output;
	// A bound keeps corrupt streams that claim huge blocks from exhausting memory.
	Bz2Decompress(output, reinterpret_cast<const char *>(data), size, 16 << 20);
	return 0;
}
