// The credits document (data/credits/credits.json), built in.
#pragma once
#include <cstddef>

extern const unsigned char creditsDocument[];
extern const std::size_t creditsDocumentSize;
