// The embedded font data: a bzip2 stream of well-formed glyph records with the coverage
// and the widths that text layout relies on.
#include "graphics/FontData.h"
#include <bzlib.h>
#include <gtest/gtest.h>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{
	struct GlyphRecord
	{
		int width;
		std::vector<uint8_t> coverage;
	};

	std::vector<unsigned char> Decompress()
	{
		bz_stream stream{};
		EXPECT_EQ(BZ2_bzDecompressInit(&stream, 0, 0), BZ_OK);
		std::vector<unsigned char> out;
		std::vector<char> chunk(1 << 16);
		stream.next_in = const_cast<char *>(reinterpret_cast<const char *>(compressedFontData));
		stream.avail_in = compressedFontDataSize;
		int result = BZ_OK;
		while (result == BZ_OK)
		{
			stream.next_out = chunk.data();
			stream.avail_out = unsigned(chunk.size());
			result = BZ2_bzDecompress(&stream);
			out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
		}
		unsigned trailing = stream.avail_in;
		BZ2_bzDecompressEnd(&stream);
		if (result != BZ_STREAM_END || trailing != 0)
		{
			throw std::runtime_error("font data is not one complete bzip2 stream");
		}
		return out;
	}

	// Walks the records by the reader's rules and fails the test at the first broken one.
	std::map<uint32_t, GlyphRecord> ParseRecords(const std::vector<unsigned char> &data)
	{
		std::map<uint32_t, GlyphRecord> glyphs;
		size_t offset = 0;
		long previous = -1;
		while (offset < data.size())
		{
			if (data.size() - offset < 4)
			{
				ADD_FAILURE() << "truncated record header at " << offset;
				break;
			}
			uint32_t codePoint = data[offset] | (data[offset + 1] << 8) | (data[offset + 2] << 16);
			int width = data[offset + 3];
			EXPECT_LT(codePoint, 0x110000u) << "at " << offset;
			EXPECT_LE(width, 64) << "U+" << std::hex << codePoint;
			EXPECT_GT(long(codePoint), previous) << "records out of order at " << offset;
			if (data.size() - offset - 4 < size_t(3 * width))
			{
				ADD_FAILURE() << "bitmap of U+" << std::hex << codePoint << " runs past the end";
				break;
			}
			GlyphRecord glyph{width, {}};
			for (int k = 0; k < 12 * width; k++)
			{
				glyph.coverage.push_back((data[offset + 4 + k / 4] >> (2 * (k % 4))) & 3);
			}
			glyphs.emplace(codePoint, std::move(glyph));
			previous = codePoint;
			offset += 4 + 3 * width;
		}
		return glyphs;
	}

	std::vector<std::pair<uint32_t, uint32_t>> Runs(const std::map<uint32_t, GlyphRecord> &glyphs)
	{
		std::vector<std::pair<uint32_t, uint32_t>> runs;
		for (const auto &entry : glyphs)
		{
			if (!runs.empty() && runs.back().second + 1 == entry.first)
			{
				runs.back().second = entry.first;
			}
			else
			{
				runs.emplace_back(entry.first, entry.first);
			}
		}
		return runs;
	}

	bool HasInk(const GlyphRecord &glyph)
	{
		for (uint8_t level : glyph.coverage)
		{
			if (level)
			{
				return true;
			}
		}
		return false;
	}

	class FontDataTest : public testing::Test
	{
	protected:
		static void SetUpTestSuite()
		{
			glyphs = new std::map<uint32_t, GlyphRecord>(ParseRecords(Decompress()));
		}

		static void TearDownTestSuite()
		{
			delete glyphs;
			glyphs = nullptr;
		}

		static const GlyphRecord *Find(uint32_t codePoint)
		{
			auto it = glyphs->find(codePoint);
			return it == glyphs->end() ? nullptr : &it->second;
		}

		static std::map<uint32_t, GlyphRecord> *glyphs;
	};

	std::map<uint32_t, GlyphRecord> *FontDataTest::glyphs = nullptr;
}

TEST_F(FontDataTest, RequiredCodePointsArePresentAndDrawn)
{
	std::vector<std::pair<uint32_t, uint32_t>> required = {{0x0000, 0x007E}, {0xE000, 0xE06E}, {0xFFFD, 0xFFFD}};
	for (auto [first, last] : required)
	{
		for (uint32_t codePoint = first; codePoint <= last; codePoint++)
		{
			const GlyphRecord *glyph = Find(codePoint);
			ASSERT_NE(glyph, nullptr) << "U+" << std::hex << codePoint << " is missing";
			if (codePoint > 0x20)
			{
				EXPECT_TRUE(HasInk(*glyph)) << "U+" << std::hex << codePoint << " is blank";
			}
		}
	}
}

TEST_F(FontDataTest, TellingWidths)
{
	struct Case
	{
		uint32_t first, last;
		int width;
	};
	const Case cases[] = {
		{0x0000, 0x0020, 5}, // control codes and space
		{'1', '1', 5},
		{'0', '0', 6},
		{'2', '9', 6},
		{'A', 'A', 6},
		{'M', 'M', 8},
		{'a', 'b', 5},
		{'i', 'i', 4},
		{'l', 'l', 4},
		{'.', '.', 3},
		{'|', '|', 2},
		{0x00AD, 0x00AD, 0}, // soft hyphen
		{0xFFFD, 0xFFFD, 10},
		{0xE06D, 0xE06D, 18}, // the widest glyph
	};
	for (const auto &c : cases)
	{
		for (uint32_t codePoint = c.first; codePoint <= c.last; codePoint++)
		{
			const GlyphRecord *glyph = Find(codePoint);
			ASSERT_NE(glyph, nullptr) << "U+" << std::hex << codePoint;
			EXPECT_EQ(glyph->width, c.width) << "U+" << std::hex << codePoint;
		}
	}
}

TEST_F(FontDataTest, WidthsStayInTheirRanges)
{
	for (const auto &[codePoint, glyph] : *glyphs)
	{
		if (codePoint >= 0x21 && codePoint <= 0x7E)
		{
			EXPECT_GE(glyph.width, 2) << "U+" << std::hex << codePoint;
			EXPECT_LE(glyph.width, 8) << "U+" << std::hex << codePoint;
		}
		else if (codePoint >= 0x2500 && codePoint <= 0x257F)
		{
			EXPECT_EQ(glyph.width, 12) << "U+" << std::hex << codePoint;
		}
		else if (codePoint >= 0xE000 && codePoint <= 0xE06E && codePoint != 0xE06D)
		{
			EXPECT_GE(glyph.width, 3) << "U+" << std::hex << codePoint;
			EXPECT_LE(glyph.width, 12) << "U+" << std::hex << codePoint;
		}
	}
}

// Lookup walks the runs of consecutive code points one by one, so the font keeps to the
// blocks it was laid out for: no stray glyph or gap may add runs.
TEST_F(FontDataTest, GlyphsLieInTheKnownRuns)
{
	const std::pair<uint32_t, uint32_t> known[] = {
		{0x0000, 0x007E}, {0x00A0, 0x02FF}, {0x0370, 0x0377}, {0x037A, 0x037F}, {0x0384, 0x038A},
		{0x038C, 0x038C}, {0x038E, 0x03A1}, {0x03A3, 0x052F}, {0x16A0, 0x16F8}, {0x2500, 0x257F},
		{0x3000, 0x303F}, {0x3131, 0x3163}, {0xAC00, 0xD7A3}, {0xE000, 0xE06E}, {0xFFFD, 0xFFFD},
	};
	auto runs = Runs(*glyphs);
	EXPECT_LE(runs.size(), std::size(known));
	for (auto [first, last] : runs)
	{
		bool inside = false;
		for (auto [knownFirst, knownLast] : known)
		{
			inside = inside || (first >= knownFirst && last <= knownLast);
		}
		EXPECT_TRUE(inside) << "run U+" << std::hex << first << "-U+" << last;
	}
}

// A save's score is drawn as digit glyphs over a frame of one left end, one middle piece per
// further character, and a right end; the frame's rim is the same sequence 14 code points
// lower at the same place, and the digits start 3 pixels in. Widths that disagree would
// tear the frame apart or let the digits run out of it.
TEST_F(FontDataTest, VoteCounterGlyphsLineUp)
{
	auto width = [](uint32_t codePoint) {
		const GlyphRecord *glyph = Find(codePoint);
		return glyph ? glyph->width : -1;
	};
	for (uint32_t frame = 0xE039; frame <= 0xE03C; frame++)
	{
		EXPECT_EQ(width(frame - 14), width(frame)) << "U+" << std::hex << frame;
	}
	int middle = width(0xE03C);
	EXPECT_EQ(width('-'), middle);
	for (uint32_t digit = 0xE02F; digit <= 0xE038; digit++)
	{
		EXPECT_EQ(width(digit), middle) << "U+" << std::hex << digit;
	}
	EXPECT_EQ(width(0xE03B), 3 + middle);
}
