#include "FrameTestSupport.h"
#include <algorithm>
#include <vector>

namespace
{
	// Small closed scenes stepped through whole frames with a fixed seed.
	class ScenesTest : public FrameTest
	{
	protected:
		// A diamond box with its inside spanning x1..x2, y1..y2. Its sides are three cells
		// thick: a path is tested every second cell, so fast particles jump thin walls.
		void Box(int x1, int y1, int x2, int y2)
		{
			Fill(PT_DMND, x1 - 3, y2 + 1, x2 + 3, y2 + 3);
			Fill(PT_DMND, x1 - 3, y1 - 3, x2 + 3, y1 - 1);
			Fill(PT_DMND, x1 - 3, y1, x1 - 1, y2);
			Fill(PT_DMND, x2 + 1, y1, x2 + 3, y2);
		}

		// Per column of x1..x2, how many cells of rows y1..y2 hold type t.
		std::vector<int> ColumnCounts(int t, int x1, int y1, int x2, int y2) const
		{
			std::vector<int> counts;
			for (int x = x1; x <= x2; x++)
			{
				int count = 0;
				for (int y = y1; y <= y2; y++)
				{
					count += TypeAt(x, y) == t;
				}
				counts.push_back(count);
			}
			return counts;
		}

		// The height of the topmost cell of type t per column, measured from the floor
		// row y2 (0 when the column holds none).
		std::vector<int> Heights(int t, int x1, int y1, int x2, int y2) const
		{
			std::vector<int> heights;
			for (int x = x1; x <= x2; x++)
			{
				int height = 0;
				for (int y = y1; y <= y2; y++)
				{
					if (TypeAt(x, y) == t)
					{
						height = y2 - y + 1;
						break;
					}
				}
				heights.push_back(height);
			}
			return heights;
		}
	};
}

TEST_F(ScenesTest, PowderPilesUp)
{
	Box(100, 150, 160, 250);
	Fill(PT_DUST, 126, 150, 133, 189);
	Frames(400);
	EXPECT_EQ(Count(PT_DUST), 320);
	std::vector<int> heights = Heights(PT_DUST, 100, 150, 160, 250);
	int peak = int(std::max_element(heights.begin(), heights.end()) - heights.begin());
	EXPECT_GT(std::count_if(heights.begin(), heights.end(), [](int h) { return h > 0; }), 8) << "the column spread";
	EXPECT_LT(heights[peak], 40) << "the column slumped";
	EXPECT_GT(heights[peak], 3) << "but did not level out";
	for (int k = 0; k + 1 <= peak; k++)
	{
		EXPECT_LE(heights[k], heights[k + 1] + 1) << "left flank at " << 100 + k;
	}
	for (int k = peak; k + 1 < int(heights.size()); k++)
	{
		EXPECT_GE(heights[k] + 1, heights[k + 1]) << "right flank at " << 100 + k;
	}
	for (int k = 0; k < int(heights.size()); k++)
	{
		EXPECT_EQ(ColumnCounts(PT_DUST, 100, 150, 160, 250)[k], heights[k]) << "no holes under the surface at " << 100 + k;
	}
	// The pile of this seed, column by column.
	EXPECT_EQ(heights, (std::vector<int>{ 0, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 2, 3, 4, 5, 5, 6, 7, 8, 9, 9, 10, 11, 12, 13, 14, 14, 15, 15, 14, 14, 14, 13, 12, 11, 10, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0 }));
}

TEST_F(ScenesTest, LiquidLevelsOut)
{
	Box(100, 200, 159, 250);
	Fill(PT_WATR, 100, 211, 109, 250);
	Frames(500);
	EXPECT_EQ(Count(PT_WATR), 400);
	std::vector<int> heights = Heights(PT_WATR, 100, 200, 159, 250);
	auto [low, high] = std::minmax_element(heights.begin(), heights.end());
	EXPECT_LE(*high - *low, 1) << "the surface is level";
	std::vector<int> counts = ColumnCounts(PT_WATR, 100, 200, 159, 250);
	EXPECT_EQ(counts, heights) << "no air pockets";
	EXPECT_EQ(heights, (std::vector<int>{ 6, 7, 7, 7, 6, 7, 7, 7, 7, 7, 6, 6, 7, 7, 6, 7, 7, 7, 6, 7, 7, 7, 7, 7, 6, 7, 6, 6, 7, 6, 7, 7, 7, 7, 6, 6, 7, 6, 7, 6, 6, 7, 7, 7, 7, 7, 6, 7, 7, 7, 7, 7, 6, 6, 7, 7, 7, 6, 6, 7 }));
}

TEST_F(ScenesTest, GasSpreadsThroughItsBox)
{
	Box(100, 100, 199, 199);
	Fill(PT_GAS, 145, 145, 154, 154);
	Frames(300);
	EXPECT_EQ(Count(PT_GAS), 100);
	int minX = XRES, maxX = 0, minY = YRES, maxY = 0;
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		if (sim->parts[i].type == PT_GAS)
		{
			int x = CellCoordinate(sim->parts[i].x);
			int y = CellCoordinate(sim->parts[i].y);
			minX = std::min(minX, x);
			maxX = std::max(maxX, x);
			minY = std::min(minY, y);
			maxY = std::max(maxY, y);
		}
	}
	EXPECT_GT(maxX - minX, 40);
	EXPECT_GT(maxY - minY, 40);
	EXPECT_GE(minX, 100);
	EXPECT_LE(maxX, 199);
	EXPECT_EQ(std::vector<int>({ minX, maxX, minY, maxY }), (std::vector<int>{ 100, 198, 101, 198 }));
}
