// Decoding untrusted PNG bytes must never crash or touch memory outside the buffers.
#include "graphics/ImageFiles.h"
#include "graphics/VideoBuffer.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
	static bool quiet = std::freopen("/dev/null", "w", stderr) != nullptr;
	(void)quiet;
	std::span<const char> bytes(reinterpret_cast<const char *>(data), size);
	DecodePNG(bytes);
	DecodePNG(bytes, 0x336699);
	return 0;
}
