// The human-readable glyph source of data/font: parsing and writing.
#pragma once
#include "Glyph.h"
#include <iosfwd>
#include <string>

// Adds every glyph of the file to glyphs. Throws std::runtime_error naming the file and
// line for a malformed block or a code point defined twice (also across files).
void ReadGlyphSource(const std::string &path, GlyphSet &glyphs);

// Writes one block in the format ReadGlyphSource reads.
void WriteGlyphSource(std::ostream &out, uint32_t codePoint, const Glyph &glyph);
