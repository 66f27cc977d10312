/*
 * Turns a compressed stream into glyph records and finds them by code point. Load decompresses and
 * passes the bytes to Index, which checks every record once; Find relies on those checks and reads
 * without its own. Glyphs found this way point into the font's data, so they last only until
 * another successful Index replaces it.
 */
#include "graphics/Font.h"
#include "client/codec/Bzip2.h"
#include <stdexcept>

namespace
{
	constexpr std::uint32_t replacementCharacter = 0xFFFD;
	constexpr unsigned char emptyGlyph[1] = { 0 };
}

bool Font::Load(const char *compressed, size_t size)
{
	std::vector<char> records;
	if (Bz2Decompress(records, compressed, size) != Bz2DecompressResult::DECOMPRESS_OK)
	{
		return false;
	}
	return Index(std::move(records));
}

bool Font::Index(std::vector<char> records)
{
	std::vector<std::pair<std::uint32_t, std::uint32_t>> newRanges;
	std::vector<std::uint32_t> newGlyphs;
	auto *bytes = reinterpret_cast<const unsigned char *>(records.data());
	size_t size = records.size();
	size_t offset = 0;
	while (offset < size)
	{
		if (size - offset < 4)
		{
			return false;
		}
		std::uint32_t codePoint = bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16;
		size_t width = bytes[offset + 3];
		// Twelve rows at 2 bits a pixel make 24 x width bits, hence 3 x width bytes. The
		// subtraction cannot wrap, as four bytes are known to remain.
		if (codePoint >= 0x110000 || width > 64 || size - offset - 4 < 3 * width)
		{
			return false;
		}
		// The last run ends at the latest code point accepted, so this refuses duplicates as well
		// as descending order; Find needs the order to stop early.
		if (!newRanges.empty() && codePoint <= newRanges.back().second)
		{
			return false;
		}
		if (newRanges.empty() || codePoint != newRanges.back().second + 1)
		{
			newRanges.push_back({ codePoint, codePoint });
		}
		else
		{
			newRanges.back().second = codePoint;
		}
		newGlyphs.push_back(std::uint32_t(offset + 3));
		offset += 4 + 3 * width;
	}
	data = std::move(records);
	ranges = std::move(newRanges);
	glyphs = std::move(newGlyphs);
	return true;
}

Glyph Font::Find(std::uint32_t codePoint) const
{
	// Counts the glyphs of the runs already skipped. With runs 32 to 126 and 160 to 255, code
	// point 161 is glyph 95 + 1 = 96.
	size_t passed = 0;
	for (auto [first, last] : ranges)
	{
		if (codePoint < first)
		{
			break;
		}
		if (codePoint <= last)
		{
			return reinterpret_cast<Glyph>(data.data()) + glyphs[passed + (codePoint - first)];
		}
		passed += last - first + 1;
	}
	return nullptr;
}

Glyph Font::Lookup(std::uint32_t codePoint) const
{
	if (auto glyph = Find(codePoint))
	{
		return glyph;
	}
	if (auto glyph = Find(replacementCharacter))
	{
		return glyph;
	}
	return emptyGlyph;
}

LazyFont::LazyFont(Loader newLoader) : loader(std::move(newLoader))
{
}

const Font &LazyFont::Get()
{
	// A mutex and a flag rather than std::call_once: a failed load has to be retried, and
	// call_once after an exceptional call is not dependable everywhere (it can hang).
	if (!loaded.load(std::memory_order_acquire))
	{
		std::lock_guard lock(loading);
		// Asked again under the lock, since another thread may have finished the load while this
		// one waited.
		if (!loaded.load(std::memory_order_relaxed))
		{
			if (!loader(font))
			{
				throw std::runtime_error("font data corrupt");
			}
			loaded.store(true, std::memory_order_release);
		}
	}
	return font;
}
