// The built-in font as stored in the program: one bzip2 stream of glyph records, each a
// 24-bit little-endian code point, a width byte and the 12-row bitmap at 2 bits a pixel
// (3 x width bytes), in ascending code point order. Generated from data/font by the build.
#pragma once

extern const unsigned char compressedFontData[];
extern const unsigned int compressedFontDataSize;
