/*
 * Checks how wide and narrow strings turn into numbers and back. ToNumber must consume the whole
 * text: it throws by default, or gives 0 when called with true. ParseNumber instead reads a
 * leading number and returns a split at the point where it stopped. One test swaps the
 * process-wide locale to show that neither parsing nor formatting follows it.
 */
#include "common/String.h"
#include "common/StringBuilder.h"
#include <gtest/gtest.h>
#include <functional>
#include <locale>
#include <thread>

namespace
{
	// An exception of another type passes through the handler and fails the calling test.
	void ExpectNotANumber(const std::function<void()> &conversion)
	{
		try
		{
			conversion();
			ADD_FAILURE() << "no exception";
		}
		catch (const std::runtime_error &error)
		{
			EXPECT_STREQ(error.what(), "Not a number");
		}
	}

	struct IntCase
	{
		const char *text;
		bool valid;
		int value;
	};

	void PrintTo(const IntCase &c, std::ostream *os)
	{
		*os << testing::PrintToString(std::string(c.text));
	}

	class DecimalToNumberTest : public testing::TestWithParam<IntCase>
	{
	};

	TEST_P(DecimalToNumberTest, WholeTextOrNotANumber)
	{
		const auto &param = GetParam();
		String text = StringFromUtf8(param.text);
		if (param.valid)
		{
			EXPECT_EQ(text.ToNumber<int>(), param.value);
		}
		else
		{
			ExpectNotANumber([&] { text.ToNumber<int>(); });
		}
		EXPECT_EQ(text.ToNumber<int>(true), param.valid ? param.value : 0);
	}

	// The limit is exact: 2147483647 passes, while 2147483648 is refused instead of wrapping.
	INSTANTIATE_TEST_SUITE_P(Texts, DecimalToNumberTest, testing::Values(
		IntCase{ "12", true, 12 },
		IntCase{ "-7", true, -7 },
		IntCase{ "+3", true, 3 },
		IntCase{ "2147483647", true, 2147483647 },
		IntCase{ " 12", false, 0 },
		IntCase{ "12 ", false, 0 },
		IntCase{ "1.5", false, 0 },
		IntCase{ "0x10", false, 0 },
		IntCase{ "", false, 0 },
		IntCase{ "2147483648", false, 0 },
		IntCase{ "12x", false, 0 },
		IntCase{ "1-2", false, 0 }
	));

	TEST(HexToNumberTest, ReadsBase16Bits)
	{
		EXPECT_EQ(String("ff").ToHexNumber(), 255);
		EXPECT_EQ(String("FF").ToHexNumber(), 255);
		EXPECT_EQ(String("0xff").ToHexNumber(), 255);
		// The eight digits fill all 32 bits, so the result is read as a negative int.
		EXPECT_EQ(String("ffffffff").ToHexNumber(), -1);
		ExpectNotANumber([] { String("fg").ToHexNumber(); });
		ExpectNotANumber([] { String("").ToHexNumber(); });
	}

	TEST(FloatToNumberTest, ClassicSyntaxWhateverTheLocale)
	{
		EXPECT_EQ(String("1e3").ToNumber<float>(), 1000.0f);
		EXPECT_EQ(String(".5").ToNumber<float>(), 0.5f);
		ExpectNotANumber([] { String("1,5").ToNumber<float>(); });
		ExpectNotANumber([] { String("1.5 ").ToNumber<float>(); });
	}

	// A locale that writes 1.234,5: what a German user's global locale would do to streams.
	template<class Char>
	class CommaPunctuation : public std::numpunct<Char>
	{
	protected:
		Char do_decimal_point() const override
		{
			return Char(',');
		}

		Char do_thousands_sep() const override
		{
			return Char('.');
		}

		std::string do_grouping() const override
		{
			// The character's value is the group size, so this is a byte of value 3, not the
			// digit; the last size repeats for further groups.
			return "\3";
		}
	};

	TEST(NumberLocaleTest, GlobalLocaleWithCommaDoesNotMatter)
	{
		// Narrow and wide streams look up separate facets, hence two. The locale owns them and
		// deletes them with its last copy.
		std::locale comma(std::locale(std::locale::classic(), new CommaPunctuation<char>), new CommaPunctuation<wchar_t>);
		auto previous = std::locale::global(comma);
		// A new thread makes its streams after the change.
		std::thread([] {
			EXPECT_EQ(String("2.5").ToNumber<float>(true), 2.5f);
			EXPECT_EQ(String("2,5").ToNumber<float>(true), 0.0f);
			EXPECT_EQ(ByteString("1234").ToNumber<int>(true), 1234);
			StringBuilder builder;
			// With the global locale's punctuation these would come out as 1.234,5 and 1.234.567.
			builder.AppendFloat(1234.5f).AppendChar(' ').AppendInt(1234567);
			EXPECT_EQ(builder.Build(), String("1234.5 1234567"));
			ByteStringBuilder narrow;
			EXPECT_EQ(narrow.AppendInt(1234567).Build(), "1234567");
		}).join();
		// Restored after the join, so the worker runs entirely under the comma locale and later
		// tests do not.
		std::locale::global(previous);
	}

	TEST(ParseNumberTest, PartialParseSplitsAtTheNumberEnd)
	{
		String text = "12,34";
		int value = -1;
		auto split = text.ParseNumber(value);
		EXPECT_EQ(value, 12);
		EXPECT_EQ(split.split, 2u);
		// split and after are equal because no separator is consumed: the comma stays in After.
		EXPECT_EQ(split.after, 2u);
		EXPECT_EQ(split.Before(), String("12"));
		EXPECT_EQ(split.After(), String(",34"));
	}

	TEST(ParseNumberTest, NothingReadGivesNposAndZero)
	{
		String text = "abc";
		int value = 5;
		auto split = text.ParseNumber(value);
		// The earlier 5 is overwritten even though nothing was read.
		EXPECT_EQ(value, 0);
		EXPECT_EQ(split.split, StringSplit::npos);
		EXPECT_EQ(split.After(), String());
		EXPECT_EQ(split.Before(), String("abc"));
	}

	TEST(ParseNumberTest, SpacesAreNotSkipped)
	{
		int value = 0;
		EXPECT_EQ(String("1 2").ParseNumber(value).split, 1u);
		EXPECT_EQ(value, 1);
		EXPECT_EQ(String(" 5").ParseNumber(value).split, StringSplit::npos);
	}

	TEST(ParseNumberTest, UnsignedTakesTheBaseFromTheFlags)
	{
		unsigned int value = 0;
		// The third argument masks the flag bits being replaced; reading in base 16 takes 1f and
		// stops at z, index 2.
		auto split = String("1fz").ParseNumber(value, std::ios_base::hex, std::ios_base::basefield);
		EXPECT_EQ(value, 0x1Fu);
		EXPECT_EQ(split.split, 2u);
	}

	TEST(ByteStringToNumberTest, NarrowTwinOfDecimal)
	{
		EXPECT_EQ(ByteString("42").ToNumber<int>(), 42);
		EXPECT_EQ(ByteString("-42").ToNumber<int>(), -42);
		ExpectNotANumber([] { ByteString(" 42").ToNumber<int>(); });
		ExpectNotANumber([] { ByteString("42a").ToNumber<int>(); });
		ExpectNotANumber([] { ByteString("").ToNumber<int>(); });
		EXPECT_EQ(ByteString("x").ToNumber<int>(true), 0);
	}
}
