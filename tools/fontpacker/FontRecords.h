// Turns a glyph set into the font's record stream, compressed, and into the C++ source
// that embeds it.
#pragma once
#include "Glyph.h"
#include <iosfwd>
#include <vector>

// One record per glyph in ascending code point order: 24-bit little-endian code point,
// width byte, then the bitmap, 2 bits per pixel in row order, first pixel of each byte in
// its two least significant bits (3 x width bytes).
std::vector<unsigned char> PackRecords(const GlyphSet &glyphs);

// A bzip2 stream (block size 9). Throws std::runtime_error when libbz2 fails.
std::vector<unsigned char> Bz2Compress(const std::vector<unsigned char> &data);

// Defines compressedFontData and compressedFontDataSize as declared in graphics/FontData.h.
void WriteFontDataSource(std::ostream &out, const std::vector<unsigned char> &compressed);
