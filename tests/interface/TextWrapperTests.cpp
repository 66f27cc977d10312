/*
 * Checks the text wrapper by feeding it short strings and comparing the broken text, the per-unit
 * regions and the index lookups. Limits are computed with WidthOf from the font's glyph table, so
 * the expected breaks follow the font and not fixed pixel counts. An Index holds a raw, a wrapped
 * and a visible position, in that order; they drift apart when a break is inserted or an escape is
 * left out. Each Update replaces the former result, so lookups refer to the latest call.
 */
#include "graphics/Font.h"
#include "interface/TextWrapper.h"
#include <gtest/gtest.h>

namespace
{
	// Adds up the first entry of each unit's glyph data. Escape sequences would be counted as
	// glyphs, so pass plain text.
	int WidthOf(const String &text)
	{
		int width = 0;
		for (auto unit : text)
		{
			width += LookupGlyph(std::uint32_t(unit))[0];
		}
		return width;
	}

	TEST(TextWrapperTest, EmptyTextIsOneLineWithoutRegions)
	{
		TextWrapper wrapper;
		EXPECT_EQ(wrapper.Update(String(), true, 100), 1);
		EXPECT_TRUE(wrapper.regions.empty());
		EXPECT_EQ(wrapper.IndexAt(0, 0), TextWrapper::Index{});
		EXPECT_EQ(wrapper.IndexAt(50, 40), TextWrapper::Index{});
	}

	TEST(TextWrapperTest, SpaceAtABreakIsSwallowedOnlyWhenItOverflows)
	{
		TextWrapper wrapper;
		// With wrapping off the width of 1 has no effect.
		EXPECT_EQ(wrapper.Update("a b", false, 1), 1);
		EXPECT_EQ(wrapper.wrappedText, String("a b"));

		int letters = std::max(WidthOf("a"), WidthOf("b"));
		// The limit has to fit either letter but not "a ", or the space would not overflow.
		ASSERT_LT(letters, WidthOf("a "));
		EXPECT_EQ(wrapper.Update("a b", true, letters), 2);
		EXPECT_EQ(wrapper.wrappedText, String("a\nb"));
		// The break stands in the place of the space, so "b" keeps raw index 2 and wrapped index
		// 2, and the space still counts in visibleCount.
		auto &b = wrapper.regions[2];
		EXPECT_EQ(b.rawIndex, 2);
		EXPECT_EQ(b.visibleIndex, 2);
		EXPECT_EQ(b.line, 2);
		EXPECT_EQ(wrapper.visibleCount, 3);

		EXPECT_EQ(wrapper.Update("a b", true, WidthOf("a ")), 2);
		EXPECT_EQ(wrapper.wrappedText, String("a \nb"));
	}

	TEST(TextWrapperTest, WordsBreakAfterPunctuationOrBeforeTheWholeWord)
	{
		TextWrapper wrapper;
		// Overflowing inside "known" breaks after "well-".
		wrapper.Update("a well-known", true, WidthOf("a well-k"));
		EXPECT_EQ(wrapper.wrappedText, String("a well-\nknown"));
		// Overflowing inside "well" moves the whole word down.
		wrapper.Update("a well-known", true, WidthOf("a we"));
		// Just the start is compared, since the rest of the long word may be cut again at this
		// narrow limit.
		EXPECT_EQ(wrapper.wrappedText.substr(0, 7), String("a \nwell"));
	}

	TEST(TextWrapperTest, LongWordsAreCutAndWideUnitsGetTheirOwnLine)
	{
		TextWrapper wrapper;
		EXPECT_EQ(wrapper.Update("aaaaaaa", true, 3 * WidthOf("a")), 3);
		EXPECT_EQ(wrapper.wrappedText, String("aaa\naaa\na"));

		ASSERT_LT(WidthOf("i"), WidthOf("m"));
		// "m" is wider than the limit but still has to go somewhere, so widestLine can exceed the
		// width asked for.
		EXPECT_EQ(wrapper.Update("imi", true, WidthOf("i")), 3);
		EXPECT_EQ(wrapper.wrappedText, String("i\nm\ni"));
		EXPECT_EQ(wrapper.widestLine, WidthOf("m"));
	}

	TEST(TextWrapperTest, EscapesTakeNoRoomAndNoVisibleIndex)
	{
		TextWrapper wrapper;
		String text = String(U"\x0F\x10\x20\x30") + String("abc");
		wrapper.Update(text, false, 0);
		ASSERT_EQ(wrapper.regions.size(), 7u);
		// The four escape units keep regions of their own, so "a" is raw 4 but visible 0, at x 0.
		EXPECT_EQ(wrapper.regions[4].rawIndex, 4);
		EXPECT_EQ(wrapper.regions[4].visibleIndex, 0);
		EXPECT_EQ(wrapper.regions[4].x, 0);
		EXPECT_EQ(wrapper.visibleCount, 3);
		EXPECT_EQ(wrapper.IndexOfVisible(1), (TextWrapper::Index{ 5, 5, 1 }));

		// This escape ends one unit early: it is left out of the wrapped text, yet its units count
		// in the raw size, 2 + 3 = 5.
		wrapper.Update(String("ab") + String(U"\x0F\x01\x02"), false, 0);
		EXPECT_EQ(wrapper.wrappedText, String("ab"));
		EXPECT_EQ(wrapper.rawTextSize, 5);
	}

	TEST(TextWrapperTest, PointsMapToPositionsOnWrappedLines)
	{
		TextWrapper wrapper;
		wrapper.Update("a well-known", true, WidthOf("a well-k"));
		// "k" is raw 7, wrapped 8 (after the inserted break), visible 7.
		TextWrapper::Index k{ 7, 8, 7 };
		EXPECT_EQ(wrapper.IndexAt(0, 13), k);
		EXPECT_EQ(wrapper.IndexAt(1000, 3), k);
		EXPECT_EQ(wrapper.IndexAt(0, 0), TextWrapper::Index{});
		EXPECT_EQ(wrapper.IndexAt(0, -1), TextWrapper::Index{});
		EXPECT_EQ(wrapper.IndexAt(0, 100), wrapper.End());
		// Left and right of the middle of "w".
		int w = WidthOf("a ");
		// A click left of a glyph's middle gives the position before it, right of the middle the
		// one after.
		EXPECT_EQ(wrapper.IndexAt(w + 1, 5).rawIndex, 2);
		EXPECT_EQ(wrapper.IndexAt(w + WidthOf("w") - 1, 5).rawIndex, 3);

		auto point = wrapper.PointOfWrapped(8);
		EXPECT_EQ(point.position, Vec2<int>(0, 12));
		EXPECT_EQ(point.line, 2);
		// One past the last region is a valid position, the end of the text; one further gives
		// line -1.
		auto end = wrapper.PointOfWrapped(int(wrapper.regions.size()));
		EXPECT_EQ(end.position, Vec2<int>(WidthOf("known"), 12));
		EXPECT_EQ(wrapper.PointOfWrapped(-1).line, -1);
		EXPECT_EQ(wrapper.PointOfWrapped(int(wrapper.regions.size()) + 1).line, -1);
	}

	TEST(TextWrapperTest, SourceNewlineOwnsTheRestOfItsLine)
	{
		TextWrapper wrapper;
		wrapper.Update("ab\ncd", true, 100);
		int ab = WidthOf("ab");
		// The line break fills the line from the end of "ab" to the limit of 100, and its middle
		// divides "before the break" from "start of the next line".
		int middle = ab + (100 - ab) / 2;
		EXPECT_EQ(wrapper.IndexAt(middle - 1, 3), (TextWrapper::Index{ 2, 2, 2 }));
		EXPECT_EQ(wrapper.IndexAt(middle + 1, 3), (TextWrapper::Index{ 3, 3, 3 }));

		// The end of a text that ends in a line break is the start of the next line.
		wrapper.Update("ab\n", true, 100);
		auto end = wrapper.PointOfWrapped(3);
		EXPECT_EQ(end.position, Vec2<int>(0, 12));
		EXPECT_EQ(end.line, 2);
	}
}
