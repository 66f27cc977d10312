/*
 * Checks wall placement and particle decoration by calling the simulation directly and reading
 * back wallMap and the particles' dcolour. Walls are kept per block of four cells, so cell
 * coordinates in a call are divided by four to find the entry to check. Decoration needs particles
 * to hold the colour, which is why those tests first place dust. The fill tests also pass a frame
 * of pixels, which decides how far the paint spreads.
 */
#include "simulation/SimulationTestSupport.h"
#include "simulation/BrushBitmap.h"
#include "simulation/CoordStack.h"
#include <vector>

namespace
{
	// bits has to stay declared before brush: members are initialised in declaration order, and
	// brush takes its pointer from bits.
	struct FullBrush
	{
		std::vector<std::uint8_t> bits;
		BrushBitmap brush;

		FullBrush(int rx, int ry) : bits(std::size_t((2 * rx + 1) * (2 * ry + 1)), 1), brush{ rx, ry, bits.data() }
		{
		}
	};

	// Pixels per row of the frames given to the fill. A row is longer than the world is wide, so y
	// * frameWidth + x finds a pixel and some columns lie outside the world.
	constexpr int frameWidth = 629;

	class WallDecorationTest : public WorldTest
	{
	protected:
		FullBrush point{ 0, 0 };

		Particle &Place(int x, int y, std::uint32_t dcolour = 0)
		{
			int i = sim->CreateParticle(-1, x, y, PT_DUST, 0);
			EXPECT_GE(i, 0);
			sim->parts[i].dcolour = dcolour;
			return sim->parts[i];
		}

		// Looks the particle up through the map, so the cell must hold one for the result to mean
		// anything.
		std::uint32_t Colour(int x, int y) const
		{
			return sim->parts[ID(sim->pmap[y][x])].dcolour;
		}

		void Fill(int x1, int y1, int x2, int y2)
		{
			for (int y = y1; y <= y2; y++)
			{
				for (int x = x1; x <= x2; x++)
				{
					Place(x, y);
				}
			}
		}
	};
}

TEST_F(WallDecorationTest, StreamWallBesideAnotherPlacesNothing)
{
	EXPECT_EQ(sim->CreateWalls(200, 200, 0, 0, WL_STREAM, nullptr), 1);
	// Cell 204 is in block 51, diagonal to block 50, and diagonal neighbours count too. The call
	// returns 1 although nothing is placed.
	EXPECT_EQ(sim->CreateWalls(204, 204, 0, 0, WL_STREAM, nullptr), 1);
	EXPECT_EQ(sim->wallMap[50][50], WL_STREAM);
	EXPECT_EQ(sim->wallMap[51][51], 0);
	// A line of stream walls therefore places every other block at most.
	sim->CreateWallLine(100, 100, 120, 100, 0, 0, WL_STREAM, nullptr);
	EXPECT_EQ(sim->wallMap[25][25], WL_STREAM);
	EXPECT_EQ(sim->wallMap[25][26], 0);
	EXPECT_EQ(sim->wallMap[25][27], WL_STREAM);
}

TEST_F(WallDecorationTest, WallLinesFillDiagonalGapsWithAnyBrushButStopAtTheEnd)
{
	for (int radius : { 0, 1 })
	{
		SCOPED_TRACE(radius);
		sim->ClearAll();
		FullBrush brush(radius, radius);
		sim->CreateWallLine(8, 8, 20, 20, 0, 0, WL_WALL, &brush.brush);
		EXPECT_EQ(sim->wallMap[2][2], WL_WALL);
		// The step from (11, 11) to (11, 12) links blocks (2, 2) and (3, 3) through (2, 3).
		EXPECT_EQ(sim->wallMap[3][2], WL_WALL);
		EXPECT_EQ(sim->wallMap[5][5], WL_WALL);
		EXPECT_EQ(sim->wallMap[2][3], 0);
		// The last step would reach (20, 21), below the end: not drawn.
		EXPECT_EQ(sim->wallMap[5][4], WL_WALL);
		EXPECT_EQ(sim->wallMap[6][5], 0);
	}
	// The radius of a brush reaches whole blocks around every stamp.
	sim->ClearAll();
	// Radii 4 and 8 around cell 100 span cells 96 to 104 and 92 to 108, so blocks 24 to 26 across
	// and 23 to 27 down.
	sim->CreateWallLine(100, 100, 100, 100, 4, 8, WL_FAN, nullptr);
	EXPECT_EQ(sim->wallMap[23][24], WL_FAN);
	EXPECT_EQ(sim->wallMap[27][26], WL_FAN);
	EXPECT_EQ(sim->wallMap[28][26], 0);
}

TEST_F(WallDecorationTest, WallBoxCoversEveryBlockOfItsCells)
{
	// The corners are given in reverse. Cells 8 to 15 and 8 to 12 touch blocks 2 and 3 on both
	// axes, and a block touched by one row of cells is set whole.
	sim->CreateWallBox(15, 12, 8, 8, WL_GRAV);
	for (int by = 1; by <= 4; by++)
	{
		for (int bx = 1; bx <= 4; bx++)
		{
			bool inside = bx >= 2 && bx <= 3 && by >= 2 && by <= 3;
			EXPECT_EQ(sim->wallMap[by][bx], inside ? WL_GRAV : 0) << bx << ", " << by;
		}
	}
	EXPECT_TRUE(sim->gravityWallChanged);
}

TEST_F(WallDecorationTest, FloodReplacingAWallByItselfEnds)
{
	// Cells 40 to 80 become blocks 10 to 20, both included.
	sim->CreateWallBox(40, 40, 80, 80, WL_FAN);
	// Replaced blocks still match the wall being searched for, so the flood cannot rely on the
	// change to stop it.
	EXPECT_EQ(sim->FloodWalls(60, 60, WL_FAN, WL_FAN), 1);
	EXPECT_EQ(sim->wallMap[15][15], WL_FAN);
	// The same area can still be replaced by another wall.
	EXPECT_EQ(sim->FloodWalls(60, 60, WL_WALL, WL_FAN), 1);
	EXPECT_EQ(sim->wallMap[10][10], WL_WALL);
	EXPECT_EQ(sim->wallMap[20][20], WL_WALL);
	EXPECT_EQ(sim->wallMap[21][21], 0);
}

TEST_F(WallDecorationTest, ModesChangeTheChannels)
{
	struct Case
	{
		int mode;
		std::uint32_t before;
		int r, g, b, a;
		std::uint32_t expected;
	};
	// Colours are packed as alpha, red, green, blue, so DRAW with alpha 40 gives 0x28 on top. The
	// other modes keep the alpha. SUBTRACT gives 100 - 2.55, rounded to 97 (0x61), and channels
	// stop at 0 and 255. An unknown mode such as 7 changes nothing.
	const Case cases[] = {
		{ DECO_DRAW, 0x00000000, 10, 20, 30, 40, 0x280A141E },
		{ DECO_CLEAR, 0xFF123456, 10, 20, 30, 40, 0 },
		// Red 100 + 2.55, rounded: 103.
		{ DECO_ADD, 0xFF640000, 255, 0, 0, 255, 0xFF670000 },
		{ DECO_ADD, 0x80FF0000, 255, 0, 0, 255, 0x80FF0000 },
		{ DECO_SUBTRACT, 0xFF640000, 255, 0, 0, 255, 0xFF610000 },
		{ DECO_SUBTRACT, 0xFF010000, 255, 0, 0, 255, 0xFF000000 },
		{ DECO_MULTIPLY, 0xFF646464, 255, 0, 0, 255, 0xFF656464 },
		{ DECO_DIVIDE, 0xFF646464, 255, 0, 0, 255, 0xFF636464 },
		{ 7, 0xFF646464, 255, 0, 0, 255, 0xFF646464 },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.mode);
		Particle &part = Place(100, 100, c.before);
		sim->ApplyDecoration(100, 100, c.r, c.g, c.b, c.a, c.mode);
		EXPECT_EQ(part.dcolour, c.expected);
		// Frees the cell for the next case, which places its particle at the same spot.
		sim->ClearAll();
	}
	// An energy particle is decorated where no other particle is; an empty cell is left.
	int photon = sim->CreateParticle(-1, 50, 50, PT_PHOT, 0);
	ASSERT_GE(photon, 0);
	sim->ApplyDecoration(50, 50, 1, 2, 3, 255, DECO_DRAW);
	EXPECT_EQ(sim->parts[photon].dcolour, 0xFF010203U);
	sim->ApplyDecoration(60, 60, 1, 2, 3, 255, DECO_DRAW);
}

TEST_F(WallDecorationTest, SmudgeAveragesTheRingOfNeighbours)
{
	sim->decoSpace = 1;
	Particle &target = Place(100, 100);
	for (int dx = -2; dx <= 2; dx++)
	{
		for (int dy = -2; dy <= 2; dy++)
		{
			// Leaves the 12 outer cells of the 5 by 5 area that are off both axes, six on each
			// side. The mean of 0x20 and 0x60 is 0x40, and likewise 0x60 and 0x80 for the other
			// channels.
			if (std::abs(dx) + std::abs(dy) >= 3)
			{
				Place(100 + dx, 100 + dy, dx < 0 ? 0xFF204060 : 0xFF6080A0);
			}
		}
	}
	// Cells inside the ring do not count, decorated or not.
	Place(101, 100, 0xFFFFFFFF);
	sim->ApplyDecoration(100, 100, 0, 0, 0, 0, DECO_SMUDGE);
	// The average, with the alpha of an undecorated target lowered by 3/255.
	EXPECT_EQ(target.dcolour, 0xFC406080U);
	// The target now has a colour of its own, so the second pass takes the full average alpha.
	sim->ApplyDecoration(100, 100, 0, 0, 0, 0, DECO_SMUDGE);
	EXPECT_EQ(target.dcolour, 0xFF406080U);
}

TEST_F(WallDecorationTest, SmudgeInTheColourSpaces)
{
	for (int space : { 0, 2, 3 })
	{
		SCOPED_TRACE(space);
		sim->ClearAll();
		sim->decoSpace = space;
		// Black but with full alpha, so the target counts as decorated and its alpha is expected
		// to stay at 255.
		Particle &target = Place(100, 100, 0xFF000000);
		for (int dx = -2; dx <= 2; dx++)
		{
			for (int dy = -2; dy <= 2; dy++)
			{
				if (std::abs(dx) + std::abs(dy) >= 3)
				{
					Place(100 + dx, 100 + dy, 0xFF808080);
				}
			}
		}
		sim->ApplyDecoration(100, 100, 0, 0, 0, 0, DECO_SMUDGE);
		// Equal neighbours average to themselves, up to rounding.
		for (int shift : { 0, 8, 16, 24 })
		{
			int channel = int(target.dcolour >> shift & 0xFF);
			EXPECT_NEAR(channel, shift == 24 ? 255 : 0x80, 1);
		}
	}
}

TEST_F(WallDecorationTest, SmudgeWithoutDecoratedNeighboursOrAtTheEdgeChangesNothing)
{
	Particle &alone = Place(100, 100, 0xFF112233);
	Fill(98, 98, 99, 102);
	sim->ApplyDecoration(100, 100, 0, 0, 0, 0, DECO_SMUDGE);
	EXPECT_EQ(alone.dcolour, 0xFF112233U);

	sim->ClearAll();
	Particle &edge = Place(5, 3, 0xFF112233);
	// Offset (2, 1) is part of the ring and decorated, so closeness to the edge is what keeps the
	// target unchanged.
	Place(7, 4, 0xFFFFFFFF);
	sim->ApplyDecoration(5, 3, 0, 0, 0, 0, DECO_SMUDGE);
	EXPECT_EQ(edge.dcolour, 0xFF112233U);
}

TEST_F(WallDecorationTest, PointDecorationLineCanPassItsEnd)
{
	Fill(8, 8, 14, 14);
	sim->ApplyDecorationLine(10, 10, 12, 11, 255, 255, 255, 255, DECO_DRAW, point.brush);
	// (10, 11) joins the first two steps, and the same extra stamp after the last step lands on
	// (12, 12), one below the end.
	for (auto [x, y] : { std::pair{ 10, 10 }, { 10, 11 }, { 11, 11 }, { 12, 11 }, { 12, 12 } })
	{
		EXPECT_EQ(Colour(x, y), 0xFFFFFFFFU) << x << ", " << y;
	}
	EXPECT_EQ(Colour(11, 10), 0U);
	EXPECT_EQ(Colour(13, 11), 0U);
	// A wider brush takes no extra stamps.
	sim->ClearAll();
	Fill(8, 8, 14, 14);
	FullBrush wide(1, 0);
	sim->ApplyDecorationLine(10, 10, 12, 11, 255, 255, 255, 255, DECO_DRAW, wide.brush);
	EXPECT_EQ(Colour(12, 12), 0U);
	// A stamp at (10, 11) would have covered x from 9 to 11, so an empty (9, 11) shows that none
	// was made.
	EXPECT_EQ(Colour(9, 11), 0U);
	EXPECT_EQ(Colour(13, 11), 0xFFFFFFFFU);
}

TEST_F(WallDecorationTest, DecorationBoxAndPoint)
{
	Fill(8, 8, 14, 14);
	sim->ApplyDecorationBox(12, 11, 10, 10, 1, 2, 3, 4, DECO_DRAW);
	int coloured = 0;
	for (int y = 8; y <= 14; y++)
	{
		for (int x = 8; x <= 14; x++)
		{
			coloured += Colour(x, y) != 0;
		}
	}
	EXPECT_EQ(coloured, 6);
	EXPECT_EQ(Colour(12, 11), 0x04010203U);
	FullBrush brush(1, 1);
	// Covers x 8 to 10 and y 12 to 14, so (10, 11) lies one row above the cleared area and keeps
	// its colour.
	sim->ApplyDecorationPoint(9, 13, 0, 0, 0, 0, DECO_CLEAR, brush.brush);
	EXPECT_EQ(Colour(10, 11), 0x04010203U);
	// The brush walk stops at the edge of the world.
	sim->ApplyDecorationPoint(0, 0, 9, 9, 9, 9, DECO_DRAW, brush.brush);
}

TEST_F(WallDecorationTest, DecorationFillPaintsTheMatchingRegion)
{
	std::vector<std::uint32_t> frame(std::size_t(frameWidth) * YRES, 0x000000);
	// A grey square of the frame, one pixel off by 14 in total and one by 15.
	for (int y = 20; y < 30; y++)
	{
		for (int x = 20; x < 30; x++)
		{
			frame[y * frameWidth + x] = 0x808080;
		}
	}
	// Differences are summed over the channels: 8 + 4 + 2 = 14 still matches, while 15 in red
	// alone does not. That leaves 99 of the 100 pixels.
	frame[20 * frameWidth + 20] = 0x888482;
	frame[29 * frameWidth + 29] = 0x8F8080;
	Fill(15, 15, 35, 35);
	sim->ApplyDecorationFill(frame.data(), 25, 25, 255, 0, 0, 255, 0x80, 0x80, 0x80);
	int painted = 0;
	for (int y = 15; y <= 35; y++)
	{
		for (int x = 15; x <= 35; x++)
		{
			painted += Colour(x, y) == 0xFFFF0000;
		}
	}
	EXPECT_EQ(painted, 99);
	EXPECT_EQ(Colour(20, 20), 0xFFFF0000U);
	EXPECT_EQ(Colour(29, 29), 0U);
	EXPECT_EQ(Colour(19, 25), 0U);

	// A start that differs by 15 or more, or lies right of the world, does nothing.
	sim->ApplyDecorationFill(frame.data(), 25, 25, 0, 255, 0, 255, 0x71, 0x80, 0x80);
	EXPECT_EQ(Colour(25, 25), 0xFFFF0000U);
	// The whole frame matches now, so colour cannot be what stops the next fill: column 620 is
	// inside the frame but past the world.
	std::fill(frame.begin(), frame.end(), 0x808080);
	sim->ApplyDecorationFill(frame.data(), 620, 100, 0, 255, 0, 255, 0x80, 0x80, 0x80);
	EXPECT_EQ(Colour(25, 25), 0xFFFF0000U);
}

TEST_F(WallDecorationTest, DecorationFillOfAWholeFrameStaysInTheWorld)
{
	std::vector<std::uint32_t> frame(std::size_t(frameWidth) * YRES, 0x102030);
	// Dust fills four rows at the top and four at the bottom. The fill starts between them and
	// must cross empty cells to reach the corners.
	Fill(0, 0, XRES - 1, 3);
	Fill(0, YRES - 4, XRES - 1, YRES - 1);
	sim->ApplyDecorationFill(frame.data(), 300, 200, 1, 2, 3, 4, 0x10, 0x20, 0x30);
	EXPECT_EQ(Colour(0, 0), 0x04010203U);
	EXPECT_EQ(Colour(XRES - 1, YRES - 1), 0x04010203U);
	// The stack of coordinates is shared, so a finished fill has to leave it empty for the next
	// user.
	EXPECT_EQ(CoordStack::Get().Size(), 0);
}
