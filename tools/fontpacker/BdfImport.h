// Reads glyphs from a BDF bitmap font, for seeding the glyph source.
#pragma once
#include "Glyph.h"
#include <string>
#include <utility>
#include <vector>

enum class BdfLayout
{
	// Ink moved to the left edge, width = ink width + 1 column of spacing; blank glyphs get
	// the width of a space.
	Proportional,
	// Cells widened to 12 columns around their centre column, for line-drawing glyphs that
	// must join their neighbours.
	Wide,
};

// The font's glyphs inside the ranges (inclusive), on a glyphHeight-row cell whose
// baseline lies under row 9. Throws std::runtime_error for an unreadable file.
GlyphSet ImportBdf(const std::string &path, const std::vector<std::pair<uint32_t, uint32_t>> &ranges, BdfLayout layout);
