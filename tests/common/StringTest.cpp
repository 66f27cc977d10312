/*
 * Checks string literals, splitting, case mapping and the two builders. Split results are read
 * either as positions or through Before and After, with npos marking that nothing was found. The
 * builder tests treat flags, width, fill and precision as lasting settings that stay until the
 * caller changes them. Parts builds expected lists from UTF-8 text.
 */
#include "common/String.h"
#include "common/StringBuilder.h"
#include <gtest/gtest.h>
#include <thread>

namespace
{
	std::vector<String> Parts(std::initializer_list<const char *> parts)
	{
		std::vector<String> result;
		for (auto part : parts)
		{
			result.push_back(StringFromUtf8(part));
		}
		return result;
	}

	TEST(StringTest, LiteralsWidenByteByByte)
	{
		String text = "A\x7F";
		ASSERT_EQ(text.size(), 2u);
		EXPECT_EQ(text[1], char32_t(0x7F));
		EXPECT_TRUE(text.EqualsLiteral("A\x7F"));
		EXPECT_FALSE(text.EqualsLiteral("A"));
		EXPECT_FALSE(String("AB").EqualsLiteral("A"));
		EXPECT_EQ(PrependLiteral(" ", String("word")), String(" word"));
		EXPECT_EQ(StringFromLiteral("x") + "y", String("xy"));
	}

	TEST(StringTest, SplitAtSpacesOnlySplitsAtU0020)
	{
		// Two spaces enclose an empty part, kept only when the argument is true. Empty text gives
		// no part or one empty part by the same rule.
		EXPECT_EQ(String("a  b").SplitAtSpaces(false), Parts({ "a", "b" }));
		EXPECT_EQ(String("a  b").SplitAtSpaces(true), Parts({ "a", "", "b" }));
		EXPECT_EQ(String("").SplitAtSpaces(false), Parts({}));
		EXPECT_EQ(String("").SplitAtSpaces(true), Parts({ "" }));
		EXPECT_EQ(String(" a ").SplitAtSpaces(true), Parts({ "", "a", "" }));
		EXPECT_EQ(String("a\tb").SplitAtSpaces(false), Parts({ "a\tb" }));
	}

	TEST(StringSplitTest, ForwardAndReverseSplits)
	{
		String text = "key=value=x";
		auto forward = text.SplitBy(String("="));
		EXPECT_EQ(forward.Before(), String("key"));
		EXPECT_EQ(forward.After(), String("value=x"));

		auto reverse = text.SplitFromEndBy(String("="));
		EXPECT_EQ(reverse.Before(), String("key=value"));
		EXPECT_EQ(reverse.After(), String("x"));

		// A failed forward search puts all text from the start index in Before; a failed reverse
		// search mirrors this, putting the text up to its limit in After.
		auto missing = text.SplitBy(String("#"), 4);
		EXPECT_EQ(missing.Before(), String("value=x"));
		EXPECT_EQ(missing.After(), String());

		auto missingReverse = text.SplitFromEndBy(String("#"), 3);
		EXPECT_EQ(missingReverse.Before(), String());
		EXPECT_EQ(missingReverse.After(), String("key"));
	}

	TEST(StringSplitTest, BeginningBeyondTheTextThrows)
	{
		String text = "ab";
		StringSplit split(text, 5, StringSplit::npos, StringSplit::npos, false);
		// Construction accepts a start past the end; reading Before is what throws.
		EXPECT_THROW(split.Before(), std::out_of_range);
	}

	TEST(StringSplitTest, UnitSetSearches)
	{
		String text = "ab, cd";
		String breaks = " ,";
		EXPECT_EQ(text.SplitAtFirstOf(breaks).split, 2u);
		EXPECT_EQ(text.SplitAtFirstNotOf(breaks, 2).split, 4u);
		// The second argument is the last index considered: from 5 the space at 3 is found, while
		// 0 to 1 holds no break.
		EXPECT_EQ(text.SplitAtLastOf(breaks, 5).split, 3u);
		EXPECT_EQ(text.SplitAtLastOf(breaks, 1).split, StringSplit::npos);
		EXPECT_EQ(text.SplitAtFirstOf(breaks, 6).split, StringSplit::npos);
		EXPECT_EQ(text.SplitAtFirstOf(String()).split, StringSplit::npos);
	}

	TEST(StringTest, CaseMappingTouchesAsciiLettersOnly)
	{
		EXPECT_EQ(ByteString("mymod_Goo\xE9").ToUpper(), "MYMOD_GOO\xE9");
		EXPECT_EQ(ByteString("ABC").ToLower(), "abc");
		EXPECT_EQ(String(U"ab\u00E9").ToUpper(), String(U"AB\u00E9"));
	}

	TEST(StringBuilderTest, WidthStaysInForce)
	{
		StringBuilder builder;
		// A standard stream resets its width after one value; here both 7 and 12 are padded,
		// giving 007 and 012.
		builder.width = 3;
		builder.fill = U'0';
		builder.AppendInt(7).AppendInt(12);
		EXPECT_EQ(builder.Build(), String("007012"));
	}

	TEST(StringBuilderTest, UpperCaseHexWithFill)
	{
		StringBuilder builder;
		builder.flags = std::ios_base::hex | std::ios_base::uppercase;
		builder.width = 8;
		builder.fill = U'0';
		builder.AppendUnsigned(0xBEEFu);
		EXPECT_EQ(builder.Build(), String("0000BEEF"));
	}

	TEST(StringBuilderTest, DefaultFloatFormat)
	{
		EXPECT_EQ(StringBuilder().AppendFloat(0.1f).Build(), String("0.1"));
		EXPECT_EQ(StringFromNumber(0.5f), String("0.5"));
		EXPECT_EQ(StringFromNumber(100000.0f), String("100000"));
		// Six significant digits are the default, so 1234567 is rounded and switches to an
		// exponent.
		EXPECT_EQ(StringFromNumber(1234567.0f), String("1.23457e+06"));
		EXPECT_EQ(StringFromNumber(-42), String("-42"));
	}

	TEST(StringBuilderTest, FixedDecimalsForOneValue)
	{
		StringBuilder builder;
		builder.AppendFixed(2.0f, 2).AppendChar(' ').AppendFloat(2.0f);
		EXPECT_EQ(builder.Build(), String("2.00 2"));
		EXPECT_EQ(builder.precision, 6);
	}

	TEST(StringBuilderTest, PiecesAndSizes)
	{
		StringBuilder builder;
		const char32_t units[] = { U'x', U'y' };
		builder.AppendUnits(units, 2).AppendString(String("-")).AppendCodeUnit(U'\u00E9').AppendUtf8("\xC3\xA9");
		builder.AppendInt64(-5000000000).AppendSize(18446744073709551615u);
		EXPECT_EQ(builder.Build(), String(U"xy-\u00E9\u00E9-500000000018446744073709551615"));
	}

	TEST(StringBuilderTest, HighCharIsSignExtendedAndCannotBeEncoded)
	{
		StringBuilder builder;
		builder.AppendChar('\xE9');
		auto text = builder.Build();
		// Where char is signed, the byte E9 is -23 and widens to FFFFFFE9, far above the last code
		// point 10FFFF, hence the error below.
		EXPECT_EQ(text[0], char32_t(0xFFFFFFE9));
		EXPECT_THROW(StringToUtf8(text), ConversionError);
	}

	TEST(ByteStringBuilderTest, ZeroPaddedField)
	{
		ByteStringBuilder builder;
		builder.AppendText("file.temp.");
		builder.width = 5;
		builder.fill = '0';
		builder.AppendInt(42);
		// Width lasts, so without this reset the 7 and the 10 would be padded as well.
		builder.width = 0;
		builder.AppendChar('-').AppendUnsigned(7u).AppendSize(10).AppendBytes("\0z", 2);
		// The length is given because the text holds a zero byte.
		EXPECT_EQ(builder.Build(), ByteString("file.temp.00042-710\0z", 21));
	}

	TEST(StringBuilderTest, EachThreadFormatsWithItsOwnStreams)
	{
		String fromThread;
		std::thread([&] {
			StringBuilder builder;
			builder.precision = 3;
			fromThread = builder.AppendFloat(3.14159f).Build();
		}).join();
		EXPECT_EQ(fromThread, String("3.14"));
		// The precision of 3 set in the thread must not leak into this builder, which keeps its
		// six digits.
		EXPECT_EQ(StringBuilder().AppendFloat(3.14159f).Build(), String("3.14159"));
	}
}
