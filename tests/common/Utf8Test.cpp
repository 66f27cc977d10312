/*
 * Pins down the conversions between UTF-8 bytes and 32-bit text, and the cutting of text to a
 * number of characters. A table of byte sequences fixes what decoding gives, the encode cases fix
 * the bytes of each length and the error, and a seeded random run joins the two directions. The
 * cutting cases with dots put one table through the UTF-8 form and, after decoding, through the
 * 32-bit form, so both must agree on where a character or a colour code ends.
 */
#include "common/RNG.h"
#include "common/String.h"
#include <gtest/gtest.h>

namespace
{
	struct DecodeCase
	{
		const char *name;
		// A hex escape takes in every hex digit after it, so a literal is split where such a
		// letter follows, as in "\x80" "a".
		ByteString bytes;
		// Made from a literal alone it would end at the first zero unit, so the case with a NUL
		// inside passes its length of 3.
		std::u32string units;
	};

	// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes
	// of the struct.
	void PrintTo(const DecodeCase &c, std::ostream *os)
	{
		*os << c.name;
	}

	class Utf8DecodeTest : public testing::TestWithParam<DecodeCase>
	{
	};

	TEST_P(Utf8DecodeTest, DecodesAsSpecified)
	{
		EXPECT_EQ(std::u32string(StringFromUtf8(GetParam().bytes)), GetParam().units);
	}

	// A rejected sequence gives up only its first byte, as a unit of the same value, and decoding
	// goes on at the next byte. So E2 82 "A" gives U+00E2, then 82 on its own, then A. F4 90 80 80
	// would be 0x110000, one past the last code point, and becomes four units.
	INSTANTIATE_TEST_SUITE_P(Sequences, Utf8DecodeTest, testing::Values(
		DecodeCase{ "Ascii", "aZ~", U"aZ~" },
		DecodeCase{ "TwoBytes", "\xC3\xA9", U"\u00E9" },
		DecodeCase{ "CutTwoBytes", "\xC3", U"\u00C3" },
		DecodeCase{ "OverlongTwoBytes", "\xC0\x80", U"\u00C0\u0080" },
		DecodeCase{ "OverlongThreeBytes", "\xE0\x80\x80", U"\u00E0\u0080\u0080" },
		DecodeCase{ "EncodedSurrogate", "\xED\xA0\x80", std::u32string(1, char32_t(0xD800)) },
		DecodeCase{ "FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600" },
		DecodeCase{ "AboveUnicode", "\xF4\x90\x80\x80", U"\u00F4\u0090\u0080\u0080" },
		DecodeCase{ "BadFollowerIsExaminedAgain", "\xE2\x82" "A", U"\u00E2\u0082A" },
		DecodeCase{ "LoneContinuation", "\x80" "a", U"\u0080a" },
		DecodeCase{ "ByteF5", "\xF5\x80\x80\x80", U"\u00F5\u0080\u0080\u0080" },
		DecodeCase{ "EmbeddedNul", ByteString("a\0b", 3), std::u32string(U"a\0b", 3) }
	), [](const testing::TestParamInfo<DecodeCase> &info) { return info.param.name; });

	TEST(Utf8EncodeTest, EncodesEachLength)
	{
		EXPECT_EQ(StringToUtf8(String(U"a")), "a");
		EXPECT_EQ(StringToUtf8(String(U"\u00E9")), "\xC3\xA9");
		// 0x20AC splits into 4, 6 and 6 bits, 0x2, 0x02 and 0x2C, set under the marks 0xE0, 0x80
		// and 0x80.
		EXPECT_EQ(StringToUtf8(String(U"\u20AC")), "\xE2\x82\xAC");
		EXPECT_EQ(StringToUtf8(String(U"\U0001F600")), "\xF0\x9F\x98\x80");
		EXPECT_EQ(StringToUtf8(String(U"\U0010FFFF")), "\xF4\x8F\xBF\xBF");
	}

	TEST(Utf8EncodeTest, SurrogateRoundTrips)
	{
		String surrogate(1, char32_t(0xD800));
		EXPECT_EQ(StringToUtf8(surrogate), "\xED\xA0\x80");
		EXPECT_EQ(StringFromUtf8(StringToUtf8(surrogate)), surrogate);
	}

	TEST(Utf8EncodeTest, InvalidByteComesBackAsItsCodePoint)
	{
		EXPECT_EQ(StringToUtf8(StringFromUtf8("\xE9")), "\xC3\xA9");
	}

	TEST(Utf8EncodeTest, UnitAboveUnicodeThrowsWithoutPartialResult)
	{
		String text = "ok";
		// The bad unit stands after two good ones, so the encoder meets it with output already
		// begun.
		text.push_back(char32_t(0x110000));
		try
		{
			StringToUtf8(text);
			FAIL() << "no ConversionError";
		}
		catch (const ConversionError &error)
		{
			EXPECT_STREQ(error.what(), "Could not convert to UTF-8");
		}
		// A byte 0x80 widened through a signed char gives this unit. Read as a signed number it is
		// negative, so only an unsigned comparison finds it above 0x10FFFF.
		EXPECT_THROW(StringToUtf8(String(1, char32_t(0xFFFFFF80))), ConversionError);
	}
}

namespace
{
	// Any bytes decode to units that encode; encoding the decoded text and decoding again
	// gives the same units (invalid bytes come back as their code points, surrogates as-is).
	TEST(Utf8RoundTripTest, DecodedTextAlwaysEncodes)
	{
		RNG rng({ 0x5EED, 614 });
		for (int round = 0; round < 2000; round++)
		{
			ByteString bytes;
			int length = rng.Between(0, 12);
			for (int i = 0; i < length; i++)
			{
				// Bias towards lead and continuation bytes so that sequences form.
				bytes.push_back(char(rng.Chance(3, 4) ? rng.Between(0x80, 0xF7) : rng.Between(0, 0xFF)));
			}
			String decoded = StringFromUtf8(bytes);
			// Each unit uses up at least one byte, so the text cannot be longer than its bytes.
			ASSERT_LE(decoded.size(), bytes.size());
			ByteString encoded;
			ASSERT_NO_THROW(encoded = StringToUtf8(decoded));
			ASSERT_EQ(StringFromUtf8(encoded), decoded);
		}
	}

	TEST(CutTextTest, KeepsWholeCharactersAndEndsACutTextWithDots)
	{
		struct Row
		{
			const char *name;
			ByteString text;
			size_t bound;
			// The dots count towards the bound: with 10, seven characters may stand before them.
			// In "abcde", code, "xyz" the code fills places 5 to 8 and would cross that limit, so
			// five characters stay and the result is 8 long.
			ByteString kept;
		};
		// "é" is two bytes, "€" three, "😀" four; "\xff" starts no sequence and is one
		// character of its own.
		const Row rows[] = {
			{ "at the bound", "abcdef", 6, "abcdef" },
			{ "one past the bound", "abcdefg", 6, "abc..." },
			{ "multi-byte, at the bound in characters, past it in bytes", "\xc3\xa9\xc3\xa9\xc3\xa9", 3, "\xc3\xa9\xc3\xa9\xc3\xa9" },
			{ "a cut after multi-byte characters", "\xe2\x82\xac\xe2\x82\xac\xf0\x9f\x98\x80\xf0\x9f\x98\x80xyz", 5, "\xe2\x82\xac\xe2\x82\xac..." },
			{ "an invalid byte counts as one", "\xff\xff\xff" "abcd", 6, "\xff\xff\xff..." },
			{ "a truncated sequence at the end counts by its bytes", "ab\xe2\x82", 4, "ab\xe2\x82" },
			{ "a bound below the dots", "abcdef", 2, ".." },
			// A colour code is its lead and three units, a named colour its lead and a letter.
			{ "a colour code before the cut stays", "ab\x0fRGBcdefgh", 10, "ab\x0fRGBc..." },
			{ "a colour code that ends at the cut stays", "abc\x0fRGBxyzw", 10, "abc\x0fRGB..." },
			{ "a colour code the cut would split goes whole", "abcde\x0fRGBxyz", 10, "abcde..." },
			{ "a named colour the cut would split goes whole", "abcdef\x08gxyz", 10, "abcdef..." },
			{ "a colour's units are not codes", "abc\x0f\x0f\x0f\x0fxyzw", 10, "abc\x0f\x0f\x0f\x0f..." },
			{ "a colour of multi-byte units the cut would split", "abcd\x0f\xc3\xa9\xc3\xa9\xc3\xa9" "efg", 10, "abcd..." },
			{ "nothing kept", "abc", 0, "" },
		};
		for (auto &row : rows)
		{
			auto cut = CutUtf8(row.text, row.bound);
			EXPECT_EQ(cut, row.kept) << row.name;
			// Cutting a result again must change nothing, its dots included.
			EXPECT_EQ(CutUtf8(cut, row.bound), cut) << row.name;
			// The same cut on the decoded text.
			auto decoded = StringFromUtf8(row.text);
			EXPECT_EQ(CutText(decoded, row.bound), StringFromUtf8(row.kept)) << row.name;
			EXPECT_LE(StringFromUtf8(cut).size(), row.bound) << row.name;
		}
	}

	TEST(CutTextTest, WithoutAMarkKeepsTheFirstCharactersAndNoSplitCode)
	{
		struct Row
		{
			const char *name;
			String text;
			size_t bound;
			String kept;
		};
		// No dots take up room here, so the whole bound is for text. With bound 6 a code starting
		// at place 3 would end at 7, and only "abc" stays.
		const Row rows[] = {
			{ "at the bound", U"abcdef", 6, U"abcdef" },
			{ "past the bound", U"abcdefg", 6, U"abcdef" },
			{ "a colour code that ends at the bound", U"ab\x0fRGBxy", 6, U"ab\x0fRGB" },
			{ "a colour code the bound would split", U"abc\x0fRGBxy", 6, U"abc" },
			{ "a named colour the bound would split", U"abcde\bgxy", 6, U"abcde" },
		};
		for (auto &row : rows)
		{
			EXPECT_EQ(CutTextWithoutMark(row.text, row.bound), row.kept) << row.name;
		}
	}
}
