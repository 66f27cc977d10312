// The bitmap font: glyph records indexed by code point, and the process-wide built-in font.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

// A glyph is a pointer to its width byte, followed by 12 rows of width pixels of 2-bit
// coverage (0 empty to 3 full), packed four to a byte, first pixel in the low bits.
using Glyph = const unsigned char *;

constexpr int GlyphHeight = 12;
constexpr int LineHeight = 12;

// Coverage (0-3) of pixel k (row x width + column) of a glyph.
inline int GlyphCoverage(Glyph glyph, int k)
{
	return (glyph[1 + k / 4] >> ((k % 4) * 2)) & 3;
}

class Font
{
public:
	// Decompresses a bzip2 stream of glyph records and indexes it. On failure nothing changes.
	bool Load(const char *compressed, size_t size);

	// Indexes uncompressed glyph records: a 24-bit little-endian code point below U+110000,
	// a width of at most 64 and 3 x width bitmap bytes each, in strictly ascending code point
	// order, ending exactly at the end of the data.
	bool Index(std::vector<char> records);

	// The glyph of a code point, else that of U+FFFD, else an empty glyph of width 0.
	Glyph Lookup(std::uint32_t codePoint) const;

	size_t GlyphCount() const
	{
		return glyphs.size();
	}

private:
	Glyph Find(std::uint32_t codePoint) const;

	std::vector<char> data;
	// First and last code point of each run of consecutive code points, in record order.
	std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
	// Offset of each record's width byte within data, in record order.
	std::vector<std::uint32_t> glyphs;
};

// Loads a font on first use, exactly once even when several threads ask at the same time
// (the others wait). A failed load is not remembered: the next use tries again.
class LazyFont
{
public:
	using Loader = std::function<bool(Font &)>;

	explicit LazyFont(Loader newLoader);

	// Throws std::runtime_error("font data corrupt") when the loader fails.
	const Font &Get();

private:
	Loader loader;
	// Set, with release order, once font holds a loaded font; the fast path reads it alone.
	std::atomic<bool> loaded = false;
	// Held while a load runs, so that threads arriving meanwhile wait for its outcome.
	std::mutex loading;
	Font font;
};

// Loads the font built into the program; true on success.
bool LoadFontData();

// Looks a glyph up in the built-in font, loading it first if need be; throws
// std::runtime_error("font data corrupt") when the built-in data cannot be read.
Glyph LookupGlyph(std::uint32_t codePoint);
