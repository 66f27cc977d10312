/*
 * Checks glyph indexing, lookup and first-use loading against small hand-built glyph records.
 * RecordBuilder appends records to a byte vector, which goes either straight to Font::Index or
 * through bzip2 to Font::Load, so record errors can be tested without compression. Lookups are
 * judged mostly by the width byte, as the test glyphs are given different widths where they must
 * be told apart. The LazyFont tests count calls of their own loader callback, and the last test
 * goes through LoadFontData and LookupGlyph instead.
 */
#include "client/codec/Bzip2.h"
#include "graphics/Font.h"
#include <gtest/gtest.h>
#include <atomic>
#include <condition_variable>
#include <stdexcept>
#include <thread>

namespace
{
	// Builds glyph records; each glyph's pixels all have the given coverage.
	struct RecordBuilder
	{
		std::vector<char> bytes;

		RecordBuilder &Glyph(std::uint32_t codePoint, int width, int coverage = 3)
		{
			// The code point takes three bytes, lowest first, and the width the fourth: 0x400 with
			// width 8 gives 00 04 00 08. Nothing is checked here, so tests can also build records
			// that must be refused.
			bytes.push_back(char(codePoint & 0xFF));
			bytes.push_back(char((codePoint >> 8) & 0xFF));
			bytes.push_back(char((codePoint >> 16) & 0xFF));
			bytes.push_back(char(width));
			// Multiplying by 0x55 repeats the two-bit coverage in all four pairs of the byte: 2
			// gives 0xAA, 3 gives 0xFF.
			unsigned char fill = (unsigned char)(coverage * 0x55);
			// Twelve rows of width pixels at four pixels per byte take 3 * width bytes, so a glyph
			// of width 5 has 15.
			bytes.insert(bytes.end(), size_t(3 * width), char(fill));
			return *this;
		}

		std::vector<char> Compressed() const
		{
			std::vector<char> output;
			EXPECT_EQ(Bz2Compress(output, bytes.data(), bytes.size()), Bz2CompressResult::COMPRESS_OK);
			return output;
		}
	};

	int Width(Glyph glyph)
	{
		return glyph[0];
	}
}

TEST(FontTest, LooksUpGlyphsAcrossRuns)
{
	auto stream = RecordBuilder().Glyph('a', 5).Glyph('b', 6).Glyph('c', 7).Glyph(0x400, 8).Glyph(0xFFFD, 10).Compressed();
	Font font;
	ASSERT_TRUE(font.Load(stream.data(), stream.size()));
	EXPECT_EQ(font.GlyphCount(), 5u);
	EXPECT_EQ(Width(font.Lookup('a')), 5);
	EXPECT_EQ(Width(font.Lookup('c')), 7);
	EXPECT_EQ(Width(font.Lookup(0x400)), 8);
	// 'd' directly follows the run a to c, so an off-by-one at the end of a run would show here.
	EXPECT_EQ(Width(font.Lookup('d')), 10) << "missing code points give U+FFFD";
	EXPECT_EQ(Width(font.Lookup(0x110000)), 10);
	EXPECT_EQ(Width(font.Lookup(0xFFFFFFFF)), 10);
}

TEST(FontTest, WithoutReplacementGlyphAMissingCodePointIsEmpty)
{
	auto stream = RecordBuilder().Glyph('a', 5).Compressed();
	Font font;
	ASSERT_TRUE(font.Load(stream.data(), stream.size()));
	EXPECT_EQ(Width(font.Lookup('z')), 0);
}

TEST(FontTest, EmptyDataLoadsWithNoGlyphs)
{
	auto stream = RecordBuilder().Compressed();
	Font font;
	ASSERT_TRUE(font.Load(stream.data(), stream.size()));
	EXPECT_EQ(font.GlyphCount(), 0u);
	EXPECT_EQ(Width(font.Lookup('a')), 0);
}

TEST(FontTest, GlyphCoverageReadsBitPairsLowFirst)
{
	RecordBuilder records;
	records.Glyph('a', 4, 0);
	// Byte 4 is the first bitmap byte, after the four header bytes. At width 4 it holds exactly
	// row 0.
	records.bytes[4] = char(0b11100100); // pixels 0..3 of row 0: coverage 0, 1, 2, 3
	Font font;
	ASSERT_TRUE(font.Index(records.bytes));
	Glyph glyph = font.Lookup('a');
	for (int k = 0; k < 4; k++)
	{
		EXPECT_EQ(GlyphCoverage(glyph, k), k);
	}
	// Pixel 4 opens row 1 and lies in the next byte, which is still zero.
	EXPECT_EQ(GlyphCoverage(glyph, 4), 0);
}

TEST(FontTest, CorruptRecordsAreRefused)
{
	auto truncatedBitmap = RecordBuilder().Glyph('a', 5).bytes;
	truncatedBitmap.pop_back();
	auto shortHeader = RecordBuilder().Glyph('a', 5).bytes;
	shortHeader.insert(shortHeader.end(), { 'b', 0, 0 });
	// The bitmap has its full 195 bytes, so only the width breaks a rule.
	auto tooWide = RecordBuilder().Glyph('a', 65).bytes;
	auto beyondUnicode = RecordBuilder().Glyph(0x110000, 1).bytes;
	auto unordered = RecordBuilder().Glyph('b', 1).Glyph('a', 1).bytes;
	auto repeated = RecordBuilder().Glyph('a', 1).Glyph('a', 1).bytes;
	auto trailing = RecordBuilder().Glyph('a', 1).bytes;
	trailing.push_back(0);
	struct Case
	{
		const char *name;
		// A reference, so the vectors above must outlive the table.
		const std::vector<char> &records;
	};
	const Case cases[] = {
		{ "bitmap past the end", truncatedBitmap },
		{ "fewer than 4 bytes left", shortHeader },
		{ "width over 64", tooWide },
		{ "code point 0x110000", beyondUnicode },
		{ "descending code points", unordered },
		{ "repeated code point", repeated },
		{ "trailing byte", trailing },
	};
	for (const auto &c : cases)
	{
		Font font;
		EXPECT_FALSE(font.Index(c.records)) << c.name;
	}
	// Both limits are inclusive: the highest code point and width 64 are still accepted.
	auto widest = RecordBuilder().Glyph(0x10FFFF, 64).bytes;
	Font font;
	EXPECT_TRUE(font.Index(widest));
}

TEST(FontTest, FailedLoadKeepsThePreviousTables)
{
	auto good = RecordBuilder().Glyph('a', 5).bytes;
	Font font;
	ASSERT_TRUE(font.Index(good));
	// The 'b' record is valid by itself and the fault comes only with 'a', so a partly built index
	// must not replace the old one.
	auto bad = RecordBuilder().Glyph('b', 2).Glyph('a', 2).bytes;
	EXPECT_FALSE(font.Index(bad));
	EXPECT_EQ(Width(font.Lookup('a')), 5);
	const char garbage[] = "not bzip2";
	EXPECT_FALSE(font.Load(garbage, sizeof(garbage)));
	EXPECT_EQ(Width(font.Lookup('a')), 5);
}

TEST(LazyFontTest, CorruptDataThrowsAndIsRetried)
{
	// This compresses and decompresses normally; the load fails on the descending code points.
	auto bad = RecordBuilder().Glyph('b', 2).Glyph('a', 2).Compressed();
	auto good = RecordBuilder().Glyph('a', 5).Compressed();
	int attempts = 0;
	LazyFont lazy([&](Font &font) {
		attempts++;
		const auto &stream = attempts == 1 ? bad : good;
		return font.Load(stream.data(), stream.size());
	});
	try
	{
		lazy.Get();
		FAIL() << "expected a throw";
	}
	catch (const std::runtime_error &error)
	{
		EXPECT_STREQ(error.what(), "font data corrupt");
	}
	EXPECT_EQ(Width(lazy.Get().Lookup('a')), 5);
	EXPECT_EQ(Width(lazy.Get().Lookup('a')), 5);
	// One failed load and one good one: the third Get reuses the loaded font.
	EXPECT_EQ(attempts, 2);
}

TEST(LazyFontTest, RacingFirstUsesLoadOnce)
{
	auto stream = RecordBuilder().Glyph('a', 5).Compressed();
	std::atomic<int> loads = 0;
	std::atomic<int> arrived = 0;
	std::mutex mutex;
	std::condition_variable wake;
	bool release = false;
	LazyFont lazy([&](Font &font) {
		loads++;
		// Hold the load until the other thread is inside Get too.
		std::unique_lock lock(mutex);
		wake.wait(lock, [&] { return release; });
		return font.Load(stream.data(), stream.size());
	});
	auto use = [&] {
		// Counted before Get, because the thread that runs the loader stays blocked inside it
		// until release is set.
		arrived++;
		return Width(lazy.Get().Lookup('a'));
	};
	int first = 0, second = 0;
	std::thread a([&] { first = use(); });
	std::thread b([&] { second = use(); });
	while (arrived < 2)
	{
		std::this_thread::yield();
	}
	{
		// Setting the flag under the mutex keeps the change from falling between the loader's
		// check and its sleep, where the notification would be lost.
		std::lock_guard lock(mutex);
		release = true;
	}
	wake.notify_all();
	// The joins must come before first and second are read, as these are plain ints written by the
	// threads.
	a.join();
	b.join();
	EXPECT_EQ(loads, 1);
	EXPECT_EQ(first, 5);
	EXPECT_EQ(second, 5);
}

TEST(BuiltinFontTest, LoadsAndCoversItsRanges)
{
	ASSERT_TRUE(LoadFontData());
	EXPECT_EQ(Width(LookupGlyph('a')), 5);
	EXPECT_EQ(Width(LookupGlyph(0xFFFD)), 10);
	EXPECT_EQ(Width(LookupGlyph(0x0378)), 10) << "a missing code point draws U+FFFD";
}
