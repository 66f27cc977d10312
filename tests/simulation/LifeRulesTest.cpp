/*
 * Checks the text form of Life rules against their packed integers in both directions, sends the
 * built-in table through serialising and parsing so that each entry must survive the round trip,
 * and tests which characters a name may hold.
 */
#include "simulation/LifeRules.h"
#include <gtest/gtest.h>

TEST(LifeRulesTest, ParseRuleTexts)
{
	struct Case
	{
		const char *text;
		// Survival on n neighbours is bit n, birth on n is bit 8 + n, and the state count minus 2
		// starts at bit 17: S23 gives 4 + 8, B3 gives 2048, together 2060. -1 means the text is
		// refused.
		int rule;
	};
	const Case cases[] = {
		{ "B3/S23", 2060 },
		{ "b3/S23", 2060 },
		{ "X3/S23", 2060 },
		{ "B3/s23", -1 },
		{ "B/S23", -1 },
		{ "B3/S", 2048 },
		{ "", -1 },
		{ "B", -1 },
		{ "B37/S3458/4", 297272 },
		{ "B37/S3458/1", -1 },
		{ "B37/S3458/18", -1 },
		{ "B37/S3458/17", 297272 - (2 << 17) + (15 << 17) },
		{ "B37/S3458/", -1 },
		{ "B37/S3458/4x", -1 },
		{ "B09/S23", -1 },
		{ "B3/S239", -1 },
		{ "B33/S2332", 2060 },
	};
	for (const Case &c : cases)
	{
		EXPECT_EQ(ParseLifeRule(String(StringFromUtf8(c.text))), c.rule) << c.text;
	}
}

TEST(LifeRulesTest, SerialiseAndTheBuiltinTableAgree)
{
	EXPECT_EQ(SerialiseLifeRule(1024), String("B2/S"));
	EXPECT_EQ(SerialiseLifeRule(297272), String("B37/S3458/4"));
	for (const BuiltinGol &gol : builtinGol)
	{
		String text = SerialiseLifeRule(gol.rule);
		EXPECT_EQ(ParseLifeRule(text), gol.rule) << StringToUtf8(gol.name);
	}
	EXPECT_EQ(builtinGol[0].name, String("GOL"));
	EXPECT_EQ(builtinGol[19].legacyType, 142);
	EXPECT_EQ(builtinGol[23].colour2, RGB(0x96, 0x96, 0x00));
}

TEST(LifeRulesTest, GolNames)
{
	for (const char *name : { "GOL-8", "abc", "Z0", "" })
	{
		EXPECT_TRUE(ValidateGolName(String(StringFromUtf8(name)))) << name;
	}
	for (const char *name : { "GOL9", "a b", "a_b" })
	{
		EXPECT_FALSE(ValidateGolName(String(StringFromUtf8(name)))) << name;
	}
}
