#include "screens/game/DrawGeometry.h"
#include <gtest/gtest.h>

namespace
{
	struct EndCase
	{
		Vec2<int> end;
		Vec2<int> snapped;
	};

	TEST(DrawGeometryTest, LinesSnapToTheAxesAndDiagonals)
	{
		const EndCase cases[] = {
			{ { 30, 14 }, { 30, 10 } },
			{ { 12, 40 }, { 10, 40 } },
			{ { 30, 28 }, { 29, 29 } },
			{ { -10, 28 }, { -9, 29 } },
			{ { -10, -12 }, { -11, -11 } },
			{ { 10, 10 }, { 10, 10 } },
		};
		for (auto &c : cases)
		{
			EXPECT_EQ(SnapLineEnd({ 10, 10 }, c.end), c.snapped) << c.end.x << "," << c.end.y;
		}
	}

	TEST(DrawGeometryTest, RectanglesBecomeSquares)
	{
		EXPECT_EQ(SquareRectEnd({ 10, 10 }, { 30, 20 }), Vec2<int>(25, 25));
		EXPECT_EQ(SquareRectEnd({ 10, 10 }, { 30, 0 }), Vec2<int>(25, -5));
		EXPECT_EQ(SquareRectEnd({ 10, 10 }, { 0, 30 }), Vec2<int>(-5, 25));
	}

	TEST(DrawGeometryTest, AreasIncludeBothClampedCornersInAnyOrder)
	{
		EXPECT_EQ(AreaBetween({ 0, 0 }, { 0, 0 }), Rect(0, 0, 1, 1));
		EXPECT_EQ(AreaBetween({ 20, 30 }, { 10, 5 }), Rect(10, 5, 11, 26));
		EXPECT_EQ(AreaBetween({ -5, 400 }, { 700, -3 }), Rect(0, 0, 612, 384));
	}

	TEST(DrawGeometryTest, RoundingOfNegativeNudges)
	{
		EXPECT_EQ(PositiveMod(-1, 4), 3);
		EXPECT_EQ(FloorDiv(-1, 4), -1);
		EXPECT_EQ(PositiveMod(5, 4), 1);
		EXPECT_EQ(FloorDiv(5, 4), 1);
	}

	TEST(DrawGeometryTest, APlacedSaveIsCentredOnThePointerAndMovedByWholeBlocks)
	{
		// 40 by 20 cells at the pointer (100, 100): x 100 - 18 = 82 gives block 20, y
		// 100 - 8 = 92 block 23.
		EXPECT_EQ(PlaceSaveBlock({ 100, 100 }, { 40, 20 }, { 0, 0 }), Vec2<int>(20, 23));
		// A nudge of 5 cells right: one whole block, and the model shifts the save by the
		// remaining cell, which grows it by a block that the centring leaves out.
		EXPECT_EQ(PlaceSaveBlock({ 100, 100 }, { 44, 20 }, { 5, 0 }), Vec2<int>(21, 23));
		// One cell up: block -1 and the remaining 3 cells in a save grown by a block.
		EXPECT_EQ(PlaceSaveBlock({ 100, 100 }, { 40, 24 }, { 0, -1 }), Vec2<int>(20, 22));
	}
}
