#include "simulation/Sign.h"
#include <gtest/gtest.h>

TEST(SignTest, LinkMarkup)
{
	struct Case
	{
		const char *text;
		int bar;
		int type;
	};
	const Case cases[] = {
		{ "{c:123|Hello}", 6, 1 },
		{ "{t:9|x}", 4, 2 },
		{ "{b|Push}", 2, 3 },
		{ "{s:|all}", 3, 4 },
		{ "{s:sand box|x}", 11, 4 },
		{ "{c:12a|Hello}", 0, 0 },
		{ "{c:|x}", 0, 0 },
		{ "{b:x|y}", 0, 0 },
		{ "{c:123}", 0, 0 },
		{ "c:123|Hello", 0, 0 },
		{ "{x}", 0, 0 },
		{ "", 0, 0 },
	};
	for (const Case &c : cases)
	{
		Sign sign(StringFromUtf8(c.text), 10, 10, JUSTMODE_LEFT);
		EXPECT_EQ(sign.SplitLink(), std::make_pair(c.bar, c.type)) << c.text;
	}
}

TEST(SignTest, CleanSignTextRemovesEscapesAndCuts)
{
	struct Case
	{
		std::u32string text;
		std::u32string clean;
	};
	const Case cases[] = {
		{ U"\n\r\n", U"   " },
		{ U"\x0e", U"" },
		{ U"a\x08wb", U"ab" },
		{ U"a\x0f\x01\x02\x03" U"b", U"ab" },
		// Escapes that the text cuts short take what is left.
		{ U"a\x0f\x01", U"a" },
		{ U"a\x08", U"a" },
		// The unit after an 8 goes even when it is another escape.
		{ U"\x08\x0e" U"c", U"c" },
		{ U"\x08\n" U"c", U"c" },
	};
	for (const Case &c : cases)
	{
		EXPECT_EQ(std::u32string(CleanSignText(String(c.text))), c.clean);
	}
	String sixty(60, U'x');
	EXPECT_EQ(CleanSignText(sixty).size(), std::size_t(MAX_SIGN_TEXT));
	// The cut counts the cleaned text: escapes before the letters do not use it up.
	String escaped = String(U"\x0e\x0e\x0e") + sixty;
	EXPECT_EQ(CleanSignText(escaped).size(), std::size_t(MAX_SIGN_TEXT));
}
