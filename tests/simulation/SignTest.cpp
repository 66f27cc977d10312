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
