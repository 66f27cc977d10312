/*
 * Checks how a charge spreads through conductive walls on the block grid. Tests write walls into
 * wallMap, start FillWallCharge at one block and read elecMap, where a newly filled block holds
 * 16. Calls take x before y, while the maps are indexed [y][x]. A block already at half charge or
 * more acts as a border, so a second fill over the same wires needs elecMap cleared first.
 */
#include "simulation/SimulationCatalog.h"
#include "../SimulationTestSupport.h"
#include <cstring>

namespace
{
class WallChargeTest : public WorldTest
{
protected:
	void HorizontalWire(int y, int x1, int x2, int wall = WL_WALLELEC)
	{
		for (int x = x1; x <= x2; x++)
		{
			sim->wallMap[y][x] = wall;
		}
	}

	void VerticalWire(int x, int y1, int y2, int wall = WL_WALLELEC)
	{
		for (int y = y1; y <= y2; y++)
		{
			sim->wallMap[y][x] = wall;
		}
	}

	int ChargedBlocks() const
	{
		int count = 0;
		for (auto &row : sim->elecMap)
		{
			for (std::uint8_t charge : row)
			{
				// Any nonzero charge counts, including one a test has set before the fill.
				count += charge != 0;
			}
		}
		return count;
	}
};

TEST_F(WallChargeTest, ConductiveWallTypes)
{
	for (int wall = 0; wall < UI_WALLCOUNT; wall++)
	{
		sim->wallMap[10][10] = std::uint8_t(wall);
		bool conductive = wall == WL_WALLELEC || wall == WL_EWALL || wall == WL_DETECT || wall == WL_ALLOWLIQUID ||
		                  wall == WL_ALLOWALLELEC || wall == WL_EHOLE || wall == WL_STASIS;
		EXPECT_EQ(sim->IsConductiveWall(10, 10), conductive) << wall;
	}
	// These lie one step outside each side of the grid and must be rejected before wallMap is
	// indexed.
	for (auto [bx, by] : { std::pair{ -1, 10 }, { 10, -1 }, { XCELLS, 10 }, { 10, YCELLS } })
	{
		EXPECT_FALSE(sim->IsConductiveWall(bx, by)) << bx << "," << by;
	}
}

TEST_F(WallChargeTest, ChargesOnlyBlocksBelowHalfCharge)
{
	struct Case
	{
		int wall;
		std::uint8_t charge;
		std::uint8_t expected;
	};
	// A charge of 7 rises to 16 while 8 stays, which puts the limit between them. The last two
	// walls do not conduct and keep what they had.
	for (Case c : { Case{ WL_WALLELEC, 0, 16 }, { WL_WALLELEC, 7, 16 }, { WL_WALLELEC, 8, 8 }, { WL_EWALL, 15, 15 },
	                { WL_WALL, 0, 0 }, { WL_FAN, 3, 3 } })
	{
		sim->wallMap[20][30] = std::uint8_t(c.wall);
		sim->elecMap[20][30] = c.charge;
		sim->FillWallCharge(30, 20);
		EXPECT_EQ(sim->elecMap[20][30], c.expected) << c.wall << " at " << int(c.charge);
	}
}

TEST_F(WallChargeTest, ChargesTheConnectedNetworkOnly)
{
	// An L of mixed conductive walls, and a separate wire that touches it only diagonally.
	HorizontalWire(30, 20, 40, WL_WALLELEC);
	VerticalWire(40, 31, 45, WL_DETECT);
	HorizontalWire(45, 41, 50, WL_EHOLE);
	VerticalWire(19, 31, 40, WL_ALLOWALLELEC);
	sim->wallMap[46][51] = WL_WALLELEC;
	// A block still charged from before stops the fill there.
	sim->elecMap[30][25] = 9;

	// The start is in the vertical part, so the charge has to travel both up to row 30 and down to
	// row 45.
	sim->FillWallCharge(40, 40);
	EXPECT_EQ(sim->elecMap[30][26], 16);
	EXPECT_EQ(sim->elecMap[30][40], 16);
	EXPECT_EQ(sim->elecMap[45][50], 16);
	EXPECT_EQ(sim->elecMap[30][25], 9);
	EXPECT_EQ(sim->elecMap[30][24], 0);
	EXPECT_EQ(sim->elecMap[35][19], 0);
	EXPECT_EQ(sim->elecMap[46][51], 0);
	// Row 30 gives x 26 to 40, column 40 gives y 31 to 45 and row 45 gives x 41 to 50; the last 1
	// is the block charged beforehand.
	EXPECT_EQ(ChargedBlocks(), 15 + 15 + 10 + 1);
}

TEST_F(WallChargeTest, CrossingWiresStaySeparate)
{
	HorizontalWire(40, 30, 50);
	VerticalWire(40, 30, 50);

	// Along the vertical wire the charge jumps over the crossing row.
	sim->FillWallCharge(40, 32);
	for (int y = 30; y <= 50; y++)
	{
		EXPECT_EQ(sim->elecMap[y][40], y == 40 ? 0 : 16) << y;
	}
	// The wire has 21 blocks, y 30 to 50, and the crossing block is left out.
	EXPECT_EQ(ChargedBlocks(), 20);

	// Along the horizontal wire it passes the crossing block but turns into neither arm.
	std::memset(sim->elecMap, 0, sizeof(sim->elecMap));
	sim->FillWallCharge(32, 40);
	for (int x = 30; x <= 50; x++)
	{
		EXPECT_EQ(sim->elecMap[40][x], 16) << x;
	}
	// All 21 blocks of the row are charged, crossing included, so the total leaves none for the
	// vertical arms.
	EXPECT_EQ(ChargedBlocks(), 21);
}

TEST_F(WallChargeTest, FillsAlongTheWorldsEdges)
{
	HorizontalWire(0, 0, XCELLS - 1);
	VerticalWire(0, 1, YCELLS - 1);
	HorizontalWire(YCELLS - 1, 1, XCELLS - 1);
	sim->FillWallCharge(XCELLS - 1, 0);
	EXPECT_EQ(sim->elecMap[0][0], 16);
	EXPECT_EQ(sim->elecMap[YCELLS - 1][0], 16);
	EXPECT_EQ(sim->elecMap[YCELLS - 1][XCELLS - 1], 16);
	// The top row has XCELLS blocks, the left column adds YCELLS - 1 and the bottom row XCELLS -
	// 1, with each corner counted once.
	EXPECT_EQ(ChargedBlocks(), 2 * XCELLS + YCELLS - 2);
}

TEST_F(WallChargeTest, FillsALargeSheet)
{
	for (int y = 0; y < YCELLS; y++)
	{
		HorizontalWire(y, 0, XCELLS - 1);
	}
	// Inside a full sheet each block has conductive neighbours on all four sides, like a crossing,
	// yet the fill may leave no gaps.
	sim->FillWallCharge(76, 48);
	EXPECT_EQ(ChargedBlocks(), NCELL);
}
}
