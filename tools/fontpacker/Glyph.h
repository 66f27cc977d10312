// A glyph of the built-in font as the packer sees it: one coverage level (0..3) per pixel.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

constexpr int glyphHeight = 12;
constexpr int maxGlyphWidth = 64;
constexpr uint32_t codePointLimit = 0x110000;

struct Glyph
{
	int width = 0;
	// Row-major, glyphHeight rows of width levels each.
	std::vector<uint8_t> coverage;

	uint8_t At(int column, int row) const
	{
		return coverage[row * width + column];
	}
};

// Keyed by code point, so iteration is in ascending code point order.
using GlyphSet = std::map<uint32_t, Glyph>;
