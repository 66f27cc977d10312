/*
 * Checks URL coding, string cleaning, temperature conversion and date formatting against literal
 * expected results. URL decoding is table-driven, while the other tests call the functions
 * directly. The date tests share a fixture that pins the process time zone to UTC and puts the old
 * one back, because their expected texts are UTC clock times.
 */
#include "common/Format.h"
#include "common/StringBuilder.h"
#include <gtest/gtest.h>
#include <cstdlib>

namespace
{
	TEST(URLTest, EncodeKeepsOnlyLettersAndDigits)
	{
		ByteString bytes = "a b/\xC3\xA9-_.~Z9";
		EXPECT_EQ(URLEncode(bytes), "a%20b%2F%C3%A9%2D%5F%2E%7EZ9");
		EXPECT_EQ(URLDecode(URLEncode(bytes)), bytes);
	}

	struct DecodeCase
	{
		const char *input;
		ByteString output;
	};

	void PrintTo(const DecodeCase &c, std::ostream *os)
	{
		*os << testing::PrintToString(std::string(c.input));
	}

	class URLDecodeTest : public testing::TestWithParam<DecodeCase>
	{
	};

	TEST_P(URLDecodeTest, Decodes)
	{
		EXPECT_EQ(URLDecode(GetParam().input), GetParam().output);
	}

	// A cut-off escape stays as written, as in 100% and 1%2, but a non-hex digit empties the whole
	// result, so ok%G1 loses its ok too. The %00 case passes a length because its expected text
	// starts with a zero byte.
	INSTANTIATE_TEST_SUITE_P(Inputs, URLDecodeTest, testing::Values(
		DecodeCase{ "a+b", "a b" },
		DecodeCase{ "100%", "100%" },
		DecodeCase{ "1%2", "1%2" },
		DecodeCase{ "%2f", "/" },
		DecodeCase{ "%2F", "/" },
		DecodeCase{ "%00x", ByteString("\0x", 2) },
		DecodeCase{ "ok%G1", "" },
		DecodeCase{ "%1G", "" },
		DecodeCase{ "%2B", "+" }
	));

	TEST(CleanStringTest, RemovesColourEscapesKeepsLineBreaks)
	{
		// 0x0F takes the next three units with it, 0x0E goes alone and a backspace takes one, here
		// the w. The literal is split after \x03 because the hex escape would otherwise swallow
		// the b.
		String text = U"a\x0F\x01\x02\x03" "b\x0E" "c\bwd\n\re";
		EXPECT_EQ(CleanString(text, false, false, false), String(U"abcd\n\re"));
		EXPECT_EQ(CleanString(text, false, true, false), String(U"abcd  e"));
	}

	TEST(CleanStringTest, EscapeCutOffByTheEnd)
	{
		EXPECT_EQ(CleanString(String(U"x\x0F\x01"), false, false, false), String(U"x"));
		EXPECT_EQ(CleanString(String(U"x\b"), false, false, false), String(U"x"));
	}

	TEST(CleanStringTest, FilterFlags)
	{
		EXPECT_EQ(CleanString(String("12a3"), false, false, true), String("123"));
		EXPECT_EQ(CleanString(String(U"1\n2"), false, false, true), String(U"1\n2"));
		EXPECT_EQ(CleanString(String(U"a\tb\n\u00E9~"), true, false, false), String(U"ab\n~"));
	}

	TEST(TemperatureTest, FormatsInEachScale)
	{
		auto format = [](int scale) {
			StringBuilder builder;
			builder.flags |= std::ios_base::fixed;
			builder.precision = 2;
			return FormatTemperature(builder, 273.15f, scale).Build();
		};
		// 273.15f lies about 0.000006 below 273.15, so a subtraction carried out in double could
		// print -0.00 here.
		EXPECT_EQ(format(1), String("0.00C"));
		EXPECT_EQ(format(2), String("32.00F"));
		EXPECT_EQ(format(0), String("273.15K"));
		EXPECT_EQ(format(7), String("273.15K"));
	}

	TEST(TemperatureTest, ParsesUnitsAndDefaultScale)
	{
		EXPECT_FLOAT_EQ(ParseTemperature(String("25C"), 0), 298.15f);
		EXPECT_EQ(ParseTemperature(String("25C"), 0), float(25.0 + 273.15));
		EXPECT_NEAR(ParseTemperature(String("77F"), 0), 298.15f, 1e-3f);
		// A written unit beats the default scale; without one, 300 under scale 1 is Celsius: 300 +
		// 273.15 = 573.15.
		EXPECT_EQ(ParseTemperature(String("300"), 0), 300.0f);
		EXPECT_FLOAT_EQ(ParseTemperature(String("300"), 1), 573.15f);
		EXPECT_EQ(ParseTemperature(String("300K"), 1), 300.0f);
	}

	TEST(TemperatureTest, ParseErrors)
	{
		// Taking the unit off K or C leaves nothing, which is reported apart from text that fails
		// to parse.
		for (auto text : { "", "K", "C" })
		{
			try
			{
				ParseTemperature(String(StringFromUtf8(text)), 0);
				ADD_FAILURE() << "no error for " << text;
			}
			catch (const std::out_of_range &error)
			{
				EXPECT_STREQ(error.what(), "empty string");
			}
		}
		for (auto text : { "25 C", "25c", "abc", "1,5" })
		{
			try
			{
				ParseTemperature(String(StringFromUtf8(text)), 0);
				ADD_FAILURE() << "no error for " << text;
			}
			catch (const std::runtime_error &error)
			{
				EXPECT_STREQ(error.what(), "Not a number");
			}
		}
	}

	class DateTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// The text is copied into oldTz because setenv may invalidate the pointer from getenv;
			// hadTz keeps an unset variable apart from an empty one.
			const char *tz = std::getenv("TZ");
			hadTz = tz != nullptr;
			if (hadTz)
			{
				oldTz = tz;
			}
			setenv("TZ", "UTC", 1);
			tzset();
		}

		void TearDown() override
		{
			if (hadTz)
			{
				setenv("TZ", oldTz.c_str(), 1);
			}
			else
			{
				unsetenv("TZ");
			}
			tzset();
		}

	private:
		bool hadTz = false;
		std::string oldTz;
	};

	// 2023-03-05 14:07:09 UTC
	constexpr std::int64_t march5 = 1678025229;
	constexpr std::int64_t day = 86400;

	TEST_F(DateTest, FormatDatePatterns)
	{
		EXPECT_EQ(FormatDate(march5, "%Y-%m-%dT%H:%M:%SZ", false), "2023-03-05T14:07:09Z");
		EXPECT_EQ(FormatDate(march5, "%Y-%m-%d %H.%M.%S", true), "2023-03-05 14.07.09");
		// Output of 200 characters comes back empty, not cut short.
		EXPECT_EQ(FormatDate(march5, ByteString(200, 'x'), false), "");
	}

	TEST_F(DateTest, RelativeDateChoosesByDistance)
	{
		EXPECT_EQ(FormatRelativeDate(march5, march5), "14:07:09");
		// 00:07:09 and 23:07:09 fall on the same day, so 23 hours apart still shows the time
		// alone.
		EXPECT_EQ(FormatRelativeDate(march5 - 14 * 3600, march5 + 9 * 3600), "00:07:09");
		EXPECT_EQ(FormatRelativeDate(march5, march5 + day), "05 March");
		EXPECT_EQ(FormatRelativeDate(march5, march5 + 31 * day), "05 March");
		EXPECT_EQ(FormatRelativeDate(march5 - 365 * day, march5), "05 Mar 2022");
	}
}
