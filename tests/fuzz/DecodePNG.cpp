// Decoding untrusted PNG bytes must never crash or touch memory outside the buffers.
// libpng's messages go to standard error; run with -close_fd_mask=2 to keep them quiet.
#include "graphics/ImageFiles.h"
#include "graphics/VideoBuffer.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
	std::span<const char> bytes(reinterpret_cast<const char *>(data), size);
	DecodePNG(bytes);
	DecodePNG(bytes, 0x336699);
	return 0;
}
