/*
 * Exercises the editing calls of a world: brushes, lines, boxes, flood fills, area clearing,
 * sampling and walls. Each test draws into the world and then reads back pmap, partCount, wallMap
 * or the return value. Positions are given in cells, while walls and air use blocks of 4 by 4
 * cells, and both maps are indexed row first, so cell (50, 60) lies in block [15][12]. Particle
 * ids are handed out in ascending order in an empty world, and several tests use them to prove the
 * order in which cells were visited. Return values differ between the calls, so the particle count
 * often has to confirm the outcome.
 */
#include "SimulationTestSupport.h"
#include "simulation/BrushBitmap.h"
#include <vector>

namespace
{
	// A brush of the given radii; every offset set unless a shape is given.
	struct TestBrush
	{
		// Members are initialised in declaration order, so bits must stay ahead of brush, which is
		// built from its data pointer.
		std::vector<std::uint8_t> bits;
		BrushBitmap brush;

		// Each side spans twice its radius plus the centre: radii (1, 0) give 3 * 1 = 3 entries,
		// and (0, 0) gives a single one.
		TestBrush(int rx, int ry) : bits(size_t((2 * rx + 1) * (2 * ry + 1)), 1), brush{ rx, ry, bits.data() }
		{
		}

		// The shape has to hold (2 * rx + 1) * (2 * ry + 1) entries, row after row, which is 9 for
		// radii (1, 1).
		TestBrush(int rx, int ry, std::vector<std::uint8_t> shape) : bits(std::move(shape)), brush{ rx, ry, bits.data() }
		{
		}
	};

	// Stores the value given to CreateParticle where the test can see it.
	void StoreValueInTmp(Simulation *sim, int i, int, int, int, int v)
	{
		sim->parts[i].tmp = v;
	}

	class EditingTest : public WorldTest
	{
	protected:
		int TypeAt(int x, int y) const
		{
			// A pmap entry packs a particle id with its type, and TYP takes out the type, so an
			// empty cell gives 0.
			return TYP(sim->pmap[y][x]);
		}
	};
}

TEST_F(EditingTest, PointBrushDrawsOneCell)
{
	TestBrush point(0, 0);
	// CreateParts gives 0 when it has drawn; a refused lightning stroke further down gives 1.
	EXPECT_EQ(sim->CreateParts(100, 100, PT_DUST, point.brush, 0), 0);
	EXPECT_EQ(sim->partCount, 1);
	EXPECT_EQ(TypeAt(100, 100), PT_DUST);
}

TEST_F(EditingTest, BrushWalkVisitsSetOffsetsFromTheBottomRowInsideTheWorld)
{
	// A plus sign: offsets (0, -1), (-1, 0), (0, 0), (1, 0), (0, 1).
	TestBrush plus(1, 1, { 0, 1, 0, 1, 1, 1, 0, 1, 0 });
	// The ids record the walk: (50, 51) gets 0, then (49, 50), (50, 50) and (51, 50) get 1 to 3,
	// and (50, 49) gets 4.
	sim->CreateParts(50, 50, PT_DUST, plus.brush, 0);
	EXPECT_EQ(sim->partCount, 5);
	EXPECT_EQ(sim->pmap[49][49], 0);
	// An empty cell would also give id 0, so the count of 5 above is what proves that this cell
	// was filled.
	EXPECT_EQ(ID(sim->pmap[51][50]), 0);
	EXPECT_EQ(ID(sim->pmap[50][49]), 1);
	EXPECT_EQ(ID(sim->pmap[49][50]), 4);
	// Offsets outside the world are skipped.
	sim->CreateParts(0, 0, PT_DUST, plus.brush, 0);
	// At the corner only (0, 0), (1, 0) and (0, 1) are inside, which makes 5 + 3 = 8.
	EXPECT_EQ(sim->partCount, 8);
}

TEST_F(EditingTest, PointLinesAreFourConnectedAndStopAtTheEnd)
{
	TestBrush point(0, 0);
	// Each change of row adds a corner cell so that no two neighbours touch only diagonally: 3
	// steps across, 1 down and the start make 5 cells.
	sim->CreateLine(10, 10, 13, 11, PT_DUST, point.brush, 0);
	const int expected[][2] = { { 10, 10 }, { 11, 10 }, { 11, 11 }, { 12, 11 }, { 13, 11 } };
	for (auto [x, y] : expected)
	{
		EXPECT_EQ(TypeAt(x, y), PT_DUST) << x << "," << y;
	}
	EXPECT_EQ(sim->partCount, 5);
	sim->ClearAll();
	sim->CreateLine(12, 12, 10, 10, PT_DUST, point.brush, 0);
	EXPECT_EQ(sim->partCount, 5);
	EXPECT_EQ(TypeAt(10, 11), PT_DUST);
	EXPECT_EQ(TypeAt(11, 12), PT_DUST);
	// One more corner step after the end point (12, 12) would have landed here.
	EXPECT_EQ(sim->pmap[13][12], 0);
	// A wider brush makes no extra stamps.
	sim->ClearAll();
	TestBrush wide(1, 0);
	sim->CreateLine(100, 100, 100, 104, PT_DUST, wide.brush, 0);
	EXPECT_EQ(sim->partCount, 15);
}

TEST_F(EditingTest, LightningTakesTheBrushSizeAsLifeAndWaits)
{
	// With this Create function in place, tmp shows the value that the drawing call worked out for
	// the particle.
	catalog.elements[PT_LIGH].Create = &StoreValueInTmp;
	sim->activeFrameCount = 100;
	TestBrush large(30, 40);
	// The radii add up to 70, which is capped at 55. The wait is a quarter of that, rounded down:
	// 55 / 4 = 13, so the next stroke may come in frame 113.
	EXPECT_EQ(sim->CreateParts(300, 200, PT_LIGH, large.brush, 0), 0);
	EXPECT_EQ(sim->partCount, 1);
	EXPECT_EQ(sim->parts[ID(sim->pmap[200][300])].tmp, 55);
	EXPECT_EQ(sim->nextLightningFrame, 113);
	EXPECT_EQ(sim->CreateParts(320, 200, PT_LIGH, large.brush, 0), 1);
	EXPECT_EQ(sim->partCount, 1);
	// The waiting time ends in the very frame that nextLightningFrame names.
	sim->activeFrameCount = 113;
	TestBrush small(1, 1);
	EXPECT_EQ(sim->CreateParts(320, 200, PT_LIGH, small.brush, 0), 0);
	EXPECT_EQ(sim->parts[ID(sim->pmap[200][320])].tmp, 2);
	// 2 / 4 rounds down to 0, but the wait is at least one frame.
	EXPECT_EQ(sim->nextLightningFrame, 114);
	// The rectangle form draws only the centre too.
	sim->activeFrameCount = 200;
	EXPECT_EQ(sim->CreatePartsRect(-2, 100, 100, 5, 5, PT_LIGH, 0), 1);
	EXPECT_EQ(sim->parts[ID(sim->pmap[100][100])].tmp, 10);
	EXPECT_EQ(sim->partCount, 3);
	// The rectangle form gives 1 even when the stroke is refused, so only the unchanged count
	// shows that nothing was drawn.
	EXPECT_EQ(sim->CreatePartsRect(-2, 110, 100, 5, 5, PT_LIGH, 0), 1);
	EXPECT_EQ(sim->partCount, 3);
}

TEST_F(EditingTest, TeslaCoilValueFromTheBrushAndFixedInBoxes)
{
	catalog.elements[PT_TESC].Create = &StoreValueInTmp;
	TestBrush large(100, 100);
	TestBrush small(2, 1);
	sim->CreateParts(300, 200, PT_TESC, large.brush, 0);
	// The size is 4 * rx + 4 * ry + 7 with a limit of 300. Radii (100, 100) would give 807 and are
	// capped, while (2, 1) below give 8 + 4 + 7 = 19.
	EXPECT_EQ(sim->parts[ID(sim->pmap[200][300])].tmp, 300);
	sim->ClearAll();
	sim->CreateParts(300, 200, PT_TESC, small.brush, 0);
	EXPECT_EQ(sim->parts[ID(sim->pmap[200][300])].tmp, 19);
	sim->ClearAll();
	// A box replaces the carried 99 by the size for radii (0, 0), which is 7. It covers 3 * 2 = 6
	// cells.
	sim->CreateBox(-2, 10, 10, 12, 11, PT_TESC | 99 << PMAPBITS, 0);
	EXPECT_EQ(sim->partCount, 6);
	EXPECT_EQ(sim->parts[ID(sim->pmap[10][12])].tmp, 7);
}

TEST_F(EditingTest, ACoilThatCarriesItsSizeKeepsIt)
{
	catalog.elements[PT_TESC].Create = &StoreValueInTmp;
	TestBrush point(0, 0);
	// Rectangles and fills of the coil tool size it from a brush of radius (5, 5).
	int sized = PT_TESC | 47 << PMAPBITS;
	sim->CreatePartsRect(-2, 100, 100, 0, 0, sized, 0);
	// Radii (0, 0) alone would give 7, so 47 can only be the carried value.
	EXPECT_EQ(sim->parts[ID(sim->pmap[100][100])].tmp, 47);
	sim->CreateParts(110, 100, sized, point.brush, 0);
	EXPECT_EQ(sim->parts[ID(sim->pmap[100][110])].tmp, 47);
	// A plain coil still takes the size of the radii it is drawn with.
	sim->CreatePartsRect(-2, 200, 100, 5, 5, PT_TESC, 0);
	EXPECT_EQ(sim->parts[ID(sim->pmap[100][200])].tmp, 47);
	sim->CreatePartsRect(-2, 300, 100, 0, 0, PT_TESC, 0);
	EXPECT_EQ(sim->parts[ID(sim->pmap[100][300])].tmp, 7);
}

TEST_F(EditingTest, BoxesRunFromTheBottomRowUp)
{
	// The corners may come in any order. Row 11 is filled first, from left to right, so (10, 11)
	// gets id 0 and (12, 10) gets id 5.
	sim->CreateBox(-2, 12, 11, 10, 10, PT_DUST, 0);
	EXPECT_EQ(sim->partCount, 6);
	EXPECT_EQ(ID(sim->pmap[11][10]), 0);
	EXPECT_EQ(ID(sim->pmap[10][12]), 5);
	// Lightning in a box: one cell per frame, with life 0.
	catalog.elements[PT_LIGH].Create = &StoreValueInTmp;
	sim->ClearAll();
	sim->activeFrameCount = 5;
	sim->CreateBox(-2, 10, 10, 12, 12, PT_LIGH | 30 << PMAPBITS, 0);
	EXPECT_EQ(sim->partCount, 1);
	// The box starts at its bottom left cell, so that is where the single stroke lands; the
	// carried 30 is dropped.
	EXPECT_EQ(sim->parts[ID(sim->pmap[12][10])].tmp, 0);
	EXPECT_EQ(sim->nextLightningFrame, 6);
}

TEST_F(EditingTest, ReplaceModeConvertsInPlace)
{
	int sand = sim->CreateParticle(-1, 50, 50, PT_SAND, 0);
	TestBrush brush(1, 1);
	sim->replaceModeFlags = REPLACE_MODE;
	// Flags of -1 stand for the world's replaceModeFlags. The eight empty cells under the brush
	// stay empty, since replacing needs a particle to convert.
	sim->CreateParts(50, 50, PT_WATR, brush.brush, -1);
	EXPECT_EQ(sim->partCount, 1);
	EXPECT_EQ(sim->parts[sand].type, PT_WATR);
	// The id is the same as before, so indices held elsewhere still refer to this particle.
	EXPECT_EQ(sim->pmap[50][50], PMAP(sand, PT_WATR));
	EXPECT_EQ(sim->pmap[50][51], 0);
	// With an element chosen only that element is replaced.
	int stone = sim->CreateParticle(-1, 51, 50, PT_STNE, 0);
	sim->replaceModeElement = PT_WATR;
	sim->CreateParts(50, 50, PT_DUST, brush.brush, -1);
	EXPECT_EQ(sim->parts[sand].type, PT_DUST);
	EXPECT_EQ(sim->parts[stone].type, PT_STNE);
	// Erasing in replace mode removes only the chosen element.
	sim->replaceModeElement = PT_STNE;
	sim->CreateParts(50, 50, 0, brush.brush, -1);
	EXPECT_EQ(sim->parts[stone].type, 0);
	EXPECT_EQ(sim->parts[sand].type, PT_DUST);
	// Explicit flags win over the world's.
	sim->CreateParts(60, 60, PT_DUST, brush.brush, 0);
	// One dust particle was left after the erasing, and flags of 0 let the brush fill 9 empty
	// cells.
	EXPECT_EQ(sim->partCount, 10);
}

TEST_F(EditingTest, SpecificDeleteRemovesOnlyTheChosenElement)
{
	int sand = sim->CreateParticle(-1, 50, 50, PT_SAND, 0);
	int stone = sim->CreateParticle(-1, 51, 50, PT_STNE, 0);
	int photon = sim->CreateParticle(-1, 52, 50, PT_PHOT, 0);
	int dust = sim->CreateParticle(-1, 53, 50, PT_DUST, 0);
	TestBrush brush(1, 0);
	sim->replaceModeFlags = SPECIFIC_DELETE;
	sim->replaceModeElement = PT_SAND;
	// The brush covers sand, stone and the photon. Water is the type asked for, but this mode only
	// deletes, so the count drops from 4 to 3.
	sim->CreateParts(51, 50, PT_WATR, brush.brush, -1);
	EXPECT_EQ(sim->parts[sand].type, 0);
	EXPECT_EQ(sim->parts[stone].type, PT_STNE);
	EXPECT_EQ(sim->partCount, 3);
	// Erasing deletes whatever is there, energy particles first.
	sim->CreateParts(52, 50, 0, brush.brush, -1);
	EXPECT_EQ(sim->parts[stone].type, 0);
	EXPECT_EQ(sim->parts[photon].type, 0);
	EXPECT_EQ(sim->parts[dust].type, 0);
}

TEST_F(EditingTest, SingleCellResults)
{
	EXPECT_EQ(sim->EditParticleAt(-2, 20, 20, PT_DUST, 0), 0);
	EXPECT_EQ(sim->EditParticleAt(-2, 20, 20, PT_DUST, 0), 1);
	// A cell outside the world gives 0 just like a success, so 0 alone does not prove that a
	// particle was made.
	EXPECT_EQ(sim->EditParticleAt(-2, -1, 20, PT_DUST, 0), 0);
	EXPECT_EQ(sim->CreatePartsRect(-2, 30, 30, 1, 1, PT_DUST, 0), 1);
	// This square shares 2 * 2 cells with the previous one. Five cells are new, but the result is
	// 0 because the other four were refused.
	EXPECT_EQ(sim->CreatePartsRect(-2, 31, 31, 1, 1, PT_DUST, 0), 0);
	EXPECT_EQ(sim->partCount, 1 + 9 + 5);
}

TEST_F(EditingTest, FloodFillsTheLiveAreaInsideWalls)
{
	// A wall ring of blocks around blocks 10..14 by 10..14.
	for (int b = 9; b <= 15; b++)
	{
		sim->wallMap[9][b] = WL_WALL;
		sim->wallMap[15][b] = WL_WALL;
		sim->wallMap[b][9] = WL_WALL;
		sim->wallMap[b][15] = WL_WALL;
	}
	// The -1 lets the start cell decide what is filled, here empty space. Blocks 10 to 14 are
	// cells 40 to 59, hence 20 by 20 particles.
	EXPECT_EQ(sim->FloodParts(48, 48, PT_SAND, -1, 0), 1);
	EXPECT_EQ(sim->partCount, 20 * 20);
	EXPECT_EQ(TypeAt(40, 40), PT_SAND);
	EXPECT_EQ(TypeAt(59, 59), PT_SAND);
	EXPECT_EQ(sim->pmap[39][40], 0);
	// Walls that let powders through do not stop it.
	sim->ClearAll();
	sim->wallMap[20][20] = WL_ALLOWPOWDER;
	sim->CreateBox(-2, 70, 70, 110, 70, PT_STNE, 0);
	sim->CreateBox(-2, 70, 90, 110, 90, PT_STNE, 0);
	sim->CreateBox(-2, 70, 71, 70, 89, PT_STNE, 0);
	sim->CreateBox(-2, 110, 71, 110, 89, PT_STNE, 0);
	int before = sim->partCount;
	// The start lies inside the powder wall itself, which covers cells 80 to 83. The stone frame
	// leaves 71 to 109 by 71 to 89 free, or 39 * 19 cells.
	EXPECT_EQ(sim->FloodParts(80, 80, PT_SAND, -1, 0), 1);
	EXPECT_EQ(sim->partCount - before, 39 * 19);
	EXPECT_EQ(TypeAt(81, 81), PT_SAND);
}

TEST_F(EditingTest, FloodOfAnEmptyWorldStaysInTheLiveArea)
{
	EXPECT_EQ(sim->FloodParts(300, 200, PT_DUST, -1, 0), 1);
	// A margin of 4 cells on each side stays empty, so both dimensions lose 8.
	EXPECT_EQ(sim->partCount, (XRES - 8) * (YRES - 8));
	EXPECT_EQ(TypeAt(4, 4), PT_DUST);
	EXPECT_EQ(TypeAt(XRES - 5, YRES - 5), PT_DUST);
	EXPECT_EQ(sim->pmap[3][10], 0);
	EXPECT_EQ(sim->pmap[10][XRES - 4], 0);
}

TEST_F(EditingTest, FloodRefusals)
{
	// Refused fills give 1 as well, so the particle counts in this test carry the proof.
	EXPECT_EQ(sim->FloodParts(300, 200, PT_SPRK, -1, 0), 1);
	EXPECT_EQ(sim->FloodParts(2, 200, PT_DUST, -1, 0), 1);
	EXPECT_EQ(sim->partCount, 0);
	sim->wallMap[50][75] = WL_WALL;
	// Cell (301, 201) falls in the walled block [50][75], since 301 / 4 = 75 and 201 / 4 = 50.
	EXPECT_EQ(sim->FloodParts(301, 201, PT_DUST, -1, 0), 1);
	sim->CreateParticle(-1, 100, 100, PT_STNE, 0);
	EXPECT_EQ(sim->FloodParts(100, 100, PT_DUST, -1, 0), 1);
	// An explicit type to replace with a start outside the grid is refused, not read.
	EXPECT_EQ(sim->FloodParts(-10, 5000, PT_DUST, 0, 0), 1);
	EXPECT_EQ(sim->partCount, 1);
}

TEST_F(EditingTest, ErasingFloodRemovesOneBodyOrItsWalls)
{
	sim->CreateBox(-2, 100, 100, 109, 100, PT_STNE, 0);
	sim->CreateBox(-2, 110, 100, 119, 100, PT_SAND, 0);
	sim->CreateBox(-2, 100, 102, 109, 102, PT_STNE, 0);
	// Sand touches the stone row but is another type, and the second stone row is cut off by the
	// empty row 101, so 10 of the 30 particles go.
	EXPECT_EQ(sim->FloodParts(100, 100, 0, -1, 0), 1);
	EXPECT_EQ(sim->partCount, 20);
	EXPECT_EQ(TypeAt(110, 100), PT_SAND);
	EXPECT_EQ(TypeAt(105, 102), PT_STNE);

	// On an empty cell the connected walls of the start's type go.
	for (int b = 30; b <= 33; b++)
	{
		sim->wallMap[30][b] = WL_FAN;
	}
	sim->wallMap[30][34] = WL_WALL;
	EXPECT_EQ(sim->FloodParts(121, 121, 0, -1, 0), 1);
	for (int b = 30; b <= 33; b++)
	{
		EXPECT_EQ(sim->wallMap[30][b], 0) << b;
	}
	EXPECT_EQ(sim->wallMap[30][34], WL_WALL);
	// With neither a particle nor a wall at the start there is nothing to erase, which gives -1.
	EXPECT_EQ(sim->FloodParts(200, 300, 0, -1, 0), -1);
}

TEST_F(EditingTest, FloodOfAFullWorldFitsItsStack)
{
	// Erasing a world of one element from the top row is the deepest fill there is.
	for (int i = 0; i < MAX_PARTS; i++)
	{
		// The division and remainder give each index its own cell, row by row. The assertion stops
		// the loop at the first particle that cannot be made.
		ASSERT_GE(sim->CreateParticle(-3, i % XRES, i / XRES, PT_DUST, 0), 0);
	}
	EXPECT_EQ(sim->FloodParts(0, 0, 0, -1, 0), 1);
	EXPECT_EQ(sim->partCount, 0);
	EXPECT_EQ(sim->elementCount[PT_DUST], 0);
}

TEST_F(EditingTest, FloodThatFillsItsStackEndsWithMinusOne)
{
	sim->CreateBox(-2, 10, 10, 109, 59, PT_DUST, 0);
	// The last argument limits the stack, and 1000 entries are too few for this body of 5000
	// cells.
	EXPECT_EQ(sim->FloodParts(10, 10, 0, -1, 0, 1000), -1);
	// The cells changed before the stop stay changed.
	EXPECT_GT(sim->partCount, 0);
	EXPECT_LT(sim->partCount, 100 * 50);
	// The count per element must agree with the total even after a fill that stopped early.
	EXPECT_EQ(sim->elementCount[PT_DUST], sim->partCount);
	// The start must still hold dust, as an empty one would turn to erasing walls. This run uses
	// the default stack size and clears the rest.
	EXPECT_EQ(sim->FloodParts(10, 59, 0, -1, 0), 1);
	EXPECT_EQ(sim->partCount, 0);
}

TEST_F(EditingTest, ClearAreaKeepsSignsWithoutText)
{
	sim->CreateBox(-2, 0, 0, 20, 20, PT_DUST, 0);
	sim->CreateParticle(-3, 611, 383, PT_DUST, 0);
	sim->wallMap[0][0] = WL_WALL;
	// Block [95][152] holds the last cell, (611, 383). Removing its gravity wall is what raises
	// gravityWallChanged.
	sim->wallMap[95][152] = WL_GRAV;
	sim->elecMap[10][10] = 16;
	sim->signs.emplace_back("text", 10, 10, JUSTMODE_LEFT);
	sim->signs.emplace_back("", 20, 20, JUSTMODE_LEFT);
	sim->signs.emplace_back("edge", 611, 383, JUSTMODE_LEFT);
	sim->ClearArea(0, 0, 611, 383);
	EXPECT_EQ(sim->partCount, 0);
	EXPECT_EQ(sim->wallMap[0][0], 0);
	EXPECT_EQ(sim->wallMap[95][152], 0);
	EXPECT_EQ(sim->elecMap[10][10], 0);
	EXPECT_TRUE(sim->gravityWallChanged);
	ASSERT_EQ(sim->signs.size(), 1U);
	EXPECT_TRUE(sim->signs[0].text.empty());
}

TEST_F(EditingTest, ClearAreaStaysInsideItsBox)
{
	sim->CreateBox(-2, 10, 10, 30, 30, PT_DUST, 0);
	sim->signs.emplace_back("in", 15, 15, JUSTMODE_LEFT);
	sim->signs.emplace_back("out", 25, 25, JUSTMODE_LEFT);
	sim->ClearArea(10, 10, 10, 10);
	// Both ends are included, so a size of 10 from 10 clears cells 10 to 20, which is 11 by 11.
	EXPECT_EQ(sim->partCount, 21 * 21 - 11 * 11);
	EXPECT_EQ(sim->pmap[20][20], 0);
	EXPECT_EQ(TypeAt(21, 21), PT_DUST);
	ASSERT_EQ(sim->signs.size(), 1U);
	EXPECT_EQ(sim->signs[0].text, String("out"));
}

TEST_F(EditingTest, SampleOfACell)
{
	int dust = sim->CreateParticle(-1, 50, 60, PT_DUST, 0);
	sim->pressure[15][12] = 2.5f;
	sim->wallMap[15][12] = WL_FAN;
	SimulationSample sample = sim->GetSample(50, 60);
	EXPECT_TRUE(sample.insideWorld);
	EXPECT_EQ(sample.particle.type, PT_DUST);
	EXPECT_EQ(sample.particleIndex, dust);
	EXPECT_FLOAT_EQ(sample.airPressure, 2.5f);
	EXPECT_FLOAT_EQ(sample.airTemperature, 295.15f);
	EXPECT_EQ(sample.wallType, WL_FAN);
	EXPECT_EQ(sample.gravityX, 0.0f);
	EXPECT_EQ(sample.particleCount, 1);
	int photon = sim->CreateParticle(-3, 50, 60, PT_PHOT, 0);
	// The photon shares the cell with the dust and is the one reported.
	EXPECT_EQ(sim->GetSample(50, 60).particleIndex, photon);
	SimulationSample outside = sim->GetSample(-1, 10);
	EXPECT_FALSE(outside.insideWorld);
	EXPECT_EQ(outside.particle.type, 0);
	// The particle count belongs to the whole world, so it is filled in even for a position
	// outside.
	EXPECT_EQ(outside.particleCount, 2);
	EXPECT_FALSE(sim->GetSample(10, YRES).insideWorld);
}

TEST_F(EditingTest, WallsAtAPoint)
{
	// A radius of 4 cells is one block, so blocks 9 to 11 of row 10 are set, and the zero radius
	// keeps it to that row.
	EXPECT_EQ(sim->CreateWalls(41, 41, 4, 0, WL_WALL, nullptr), 1);
	EXPECT_EQ(sim->wallMap[10][9], WL_WALL);
	EXPECT_EQ(sim->wallMap[10][11], WL_WALL);
	EXPECT_EQ(sim->wallMap[9][10], 0);
	// Stream walls: one at the centre, never beside another.
	sim->CreateWalls(200, 200, 8, 8, WL_STREAM, nullptr);
	EXPECT_EQ(sim->wallMap[50][50], WL_STREAM);
	EXPECT_EQ(sim->wallMap[50][51], 0);
	sim->CreateWalls(204, 200, 0, 0, WL_STREAM, nullptr);
	EXPECT_EQ(sim->wallMap[50][51], 0);
	// Erase-all takes the particles and signs of its blocks.
	sim->CreateParticle(-1, 101, 101, PT_DUST, 0);
	// Cell (101, 109) is in block row 27, outside the erased block [25][25], so this particle is
	// the one that remains.
	sim->CreateParticle(-1, 101, 101 + 8, PT_DUST, 0);
	sim->signs.emplace_back("x", 102, 102, JUSTMODE_LEFT);
	sim->wallMap[25][25] = WL_FAN;
	sim->CreateWalls(101, 101, 0, 0, WL_ERASEALL, nullptr);
	EXPECT_EQ(sim->partCount, 1);
	EXPECT_TRUE(sim->signs.empty());
	EXPECT_EQ(sim->wallMap[25][25], 0);
	// Lowered first, so that a raised flag can only come from the next call.
	sim->gravityWallChanged = false;
	sim->CreateWalls(300, 300, 0, 0, WL_GRAV, nullptr);
	EXPECT_TRUE(sim->gravityWallChanged);
}

TEST_F(EditingTest, WallFloodFillsConnectedBlocks)
{
	sim->ApplyEdgeMode(EDGE_SOLID);
	for (int b = 20; b <= 30; b++)
	{
		sim->wallMap[40][b] = WL_WALL;
	}
	// Fill the empty area above the line with fans: everything but the border and below.
	EXPECT_EQ(sim->FloodWalls(100, 100, WL_FAN, -1), 1);
	EXPECT_EQ(sim->wallMap[1][1], WL_FAN);
	// The line covers only blocks 20 to 30, so the fill runs around its ends and gets here.
	EXPECT_EQ(sim->wallMap[60][60], WL_FAN);
	EXPECT_EQ(sim->wallMap[0][1], WL_WALL);
	EXPECT_EQ(sim->wallMap[40][25], WL_WALL);
	// Replacing a wall by itself is refused instead of recursing without end.
	EXPECT_EQ(sim->FloodWalls(100, 100, WL_FAN, WL_FAN), 1);
	EXPECT_EQ(sim->FloodWalls(100, 100, WL_STREAM, -1), 1);
	// Erasing starts from the start block's wall; an empty start gives 0.
	EXPECT_EQ(sim->FloodWalls(100, 162, WL_ERASE, -1), 1);
	// Cell (100, 162) is in block [40][25], on the line. The erase has emptied it, so the same
	// call below finds no wall to start from.
	EXPECT_EQ(sim->wallMap[40][25], 0);
	EXPECT_EQ(sim->FloodWalls(100, 162, WL_ERASE, -1), 0);
}
