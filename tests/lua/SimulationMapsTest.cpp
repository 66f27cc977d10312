/*
 * Checks the script access to the simulation's cell maps and the functions that reset or clear
 * parts of the world. A map function reads with two arguments and writes with more, and the tests
 * confirm the stored values directly in the sim object. Much of the work is at the borders: values
 * beyond a map's limits, rectangles that cross an edge, and sizes at the ends of the integer
 * range. Contexts matter too, since writes need a mutable world while reads work without any flag.
 */
#include "SimulationTableTestSupport.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SimulationCatalog.h"

using namespace script_test;
using ::testing::HasSubstr;

namespace
{
	using SimulationMapsTest = SimulationTableTest;

	TEST_F(SimulationMapsTest, AccessorsCheckTheStartAndClampWhatTheyStore)
	{
		// The map has 153 columns, so 153 is the first invalid one. The start cell must be inside
		// the map, unlike the far end of a rectangle, which is clipped.
		EXPECT_THAT(Eval("sim.pressure(153, 0)"), HasSubstr("Coordinates (153, 0) out of range"));
		EXPECT_THAT(Eval("sim.wallMap(0, -1)"), HasSubstr("Coordinates (0, -1) out of range"));
		EXPECT_EQ(Run("sim.pressure(0, 0, 1000) sim.ambientHeat(1, 0, -5) sim.wallMap(0, 0, 25) sim.wallMap(1, 0, -3) "
		              "sim.elecMap(0, 0, 257) sim.gravityMask(0, 0, 4294967295) sim.velocityY(0, 0, -300)"),
		    "");
		// Most maps limit what they store: pressure 1000 becomes 256, wall 25 becomes 18 and wall
		// -3 becomes 0. The electric map keeps the low byte instead, so 257 turns into 1. The
		// gravity mask takes all 32 bits.
		EXPECT_EQ(sim->pressure[0][0], 256.0f);
		EXPECT_EQ(sim->ambientHeat[0][1], 0.0f);
		EXPECT_EQ(sim->wallMap[0][0], 18);
		EXPECT_EQ(sim->wallMap[0][1], 0);
		EXPECT_EQ(sim->elecMap[0][0], 1);
		EXPECT_EQ(sim->gravityInput.mask[0][0], 0xFFFFFFFFu);
		EXPECT_EQ(Eval("sim.pressure(0, 0), sim.wallMap(0, 0), sim.gravityMask(0, 0), sim.velocityY(0, 0)"),
		    "256,18,4294967295,-256");
		// Four numbers are a position and a size without a value, so the missing fifth argument is
		// reported.
		EXPECT_THAT(Run("sim.velocityX(0, 0, 1, 1)"), HasSubstr("bad argument #5"));
	}

	TEST_F(SimulationMapsTest, RectangleWritesStopAtTheMapsEdges)
	{
		EXPECT_EQ(Run("sim.pressure(150, 90, 10, 10, 5)"), "");
		int written = 0;
		for (int y = 0; y < YCELLS; y++)
		{
			for (int x = 0; x < XCELLS; x++)
			{
				written += sim->pressure[y][x] == 5.0f;
			}
		}
		// Starting at (150, 90), only columns 150 to 152 and rows 90 to 95 exist, so 18 of the 100
		// cells are written.
		EXPECT_EQ(written, 3 * 6);
		EXPECT_EQ(sim->pressure[95][152], 5.0f);
		// Sizes at the ends of the integer range neither wrap nor reach outside the map.
		EXPECT_EQ(Run("sim.pressure(152, 95, 2147483647, 2147483647, 7) sim.pressure(0, 0, -2147483648, 3, 9) "
		              "sim.fanVelocityX(3, 3, 2147483647, -2147483648, 9)"),
		    "");
		EXPECT_EQ(sim->pressure[95][152], 7.0f);
		// A negative width or height makes the rectangle empty, so these two cells keep their
		// zero.
		EXPECT_EQ(sim->pressure[0][0], 0.0f);
		EXPECT_EQ(sim->fanVelocityX[3][3], 0.0f);
	}

	TEST_F(SimulationMapsTest, WritesNeedAMutableWorldReadsDoNot)
	{
		// The interface flag is included on purpose: it must not be enough to allow a write.
		const int drawFlags = ScriptContext::simulationGraphics | ScriptContext::interfaceEvent |
			ScriptContext::immutableSimulation;
		EXPECT_THAT(Run("sim.pressure(0, 0, 1)", drawFlags),
		    HasSubstr("this functionality is restricted to mutable simulation events"));
		EXPECT_THAT(Run("sim.resetPressure()", drawFlags),
		    HasSubstr("this functionality is restricted to mutable simulation events"));
		EXPECT_EQ(Eval("sim.pressure(0, 0)", drawFlags), "0");
		// Reading the gravity field works with no context flag set and returns two numbers.
		EXPECT_EQ(Eval("sim.gravityField(0, 0)", 0), "0,0");
	}

	TEST_F(SimulationMapsTest, AirResetsTakeAbsoluteValuesAndCaps)
	{
		// Sets the cells to a value other than zero, so that the zeroes found after a reset are
		// the cells it touched. It has to run again before a check that needs a full map.
		auto fill = [this] {
			for (int y = 0; y < YCELLS; y++)
			{
				for (int x = 0; x < XCELLS; x++)
				{
					sim->pressure[y][x] = 1.0f;
					sim->velocityX[y][x] = 1.0f;
					sim->velocityY[y][x] = 1.0f;
				}
			}
		};
		// Taking the array by reference keeps its dimensions. The cells are listed row by row, so
		// the first entry is the leftmost one of the highest row touched.
		auto zeroes = [](float (&map)[YCELLS][XCELLS]) {
			std::vector<std::pair<int, int>> cells;
			for (int y = 0; y < YCELLS; y++)
			{
				for (int x = 0; x < XCELLS; x++)
				{
					if (map[y][x] == 0.0f)
					{
						cells.emplace_back(x, y);
					}
				}
			}
			return cells;
		};
		fill();
		EXPECT_EQ(Run("sim.resetPressure(3)"), "");
		// Without a size the two resets differ: resetPressure(3) clears the single cell (3, 0),
		// while resetVelocity(3) clears everything from column 3 to the right edge, 150 columns in
		// each row.
		EXPECT_EQ(zeroes(sim->pressure), (std::vector<std::pair<int, int>>{ { 3, 0 } }));
		EXPECT_EQ(Run("sim.resetVelocity(3)"), "");
		EXPECT_EQ(zeroes(sim->velocityY).size(), std::size_t((XCELLS - 3) * YCELLS));
		EXPECT_EQ(zeroes(sim->velocityX).front(), std::make_pair(3, 0));
		fill();
		EXPECT_EQ(Run("sim.resetPressure(-3, -4, -2, -2)"), "");
		// The signs are dropped: (-3, -4) with size (-2, -2) clears the 2 by 2 cells that start at
		// (3, 4).
		EXPECT_EQ(zeroes(sim->pressure), (std::vector<std::pair<int, int>>{ { 3, 4 }, { 4, 4 }, { 3, 5 }, { 4, 5 } }));
		fill();
		// The absolute value of the smallest integer is taken in 64 bits.
		EXPECT_EQ(Run("sim.resetPressure(-2147483648, -2147483648, -2147483648, -2147483648) "
		              "sim.resetVelocity(2147483647, 0, 1, 1)"),
		    "");
		// A start beyond the map is capped to the last cell, and the size then ends at the edge,
		// so exactly one cell is cleared.
		EXPECT_EQ(zeroes(sim->pressure), (std::vector<std::pair<int, int>>{ { XCELLS - 1, YCELLS - 1 } }));
		EXPECT_EQ(zeroes(sim->velocityX), (std::vector<std::pair<int, int>>{ { XCELLS - 1, 0 } }));
	}

	TEST_F(SimulationMapsTest, ResetTempReachesTheHighestParticle)
	{
		int first = Make(PT_DUST, 100, 100);
		int last = Make(PT_WATR, 101, 100);
		int insulator = Make(PT_INSL, 102, 100);
		for (int i : { first, last, insulator })
		{
			sim->parts[i].temp = 1000.0f;
		}
		// With the argument 1 the insulator keeps its 1000 degrees. The call without an argument
		// further down resets it too.
		EXPECT_EQ(Run("sim.resetTemp(1)"), "");
		const auto &elements = SimulationCatalog::Ref().elements;
		EXPECT_EQ(sim->parts[last].temp, elements[PT_WATR].DefaultProperties.temp);
		EXPECT_EQ(sim->parts[insulator].temp, 1000.0f);
		EXPECT_EQ(Run("sim.resetTemp()"), "");
		EXPECT_EQ(sim->parts[insulator].temp, elements[PT_INSL].DefaultProperties.temp);
		EXPECT_THAT(Run("sim.resetTemp()", ScriptContext::simulationEvent),
		    HasSubstr("this functionality is restricted to interface events"));
	}

	TEST_F(SimulationMapsTest, ClearRectTakesOneCellAndItsBlocksWalls)
	{
		for (int x = 8; x <= 12; x++)
		{
			Make(PT_DUST, x, 10);
		}
		sim->wallMap[2][2] = WL_WALL;
		sim->wallMap[2][3] = WL_WALL;
		EXPECT_EQ(Run("sim.clearRect(10, 10, 1, 1)"), "");
		EXPECT_EQ(sim->pmap[10][10], 0);
		// One of the five particles is gone.
		EXPECT_EQ(sim->partCount, 4);
		// The wall goes with its whole 4 pixel block even though a single pixel was cleared. The
		// block with x from 12 to 15 was not touched and keeps its wall.
		EXPECT_EQ(sim->wallMap[2][2], 0);
		EXPECT_EQ(sim->wallMap[2][3], WL_WALL);
		// Rectangles at the ends of the integer range are clipped, never wrapped.
		EXPECT_EQ(Run("sim.clearRect(-2147483648, -2147483648, 2147483647, 2147483647) "
		              "sim.clearRect(2147483647, 2147483647, 2147483647, 2147483647) "
		              "sim.clearRect(0, 0, -2147483648, -2147483648)"),
		    "");
		// The first rectangle ends before column 0, the second starts past the last cell and the
		// third has a negative size, so none of them may remove anything.
		EXPECT_EQ(sim->partCount, 4);
		EXPECT_EQ(sim->wallMap[2][3], WL_WALL);
		// Starting at -10 with the largest size still covers the whole world. Had the end wrapped
		// round, the rectangle would be empty.
		EXPECT_EQ(Run("sim.clearRect(-10, -10, 2147483647, 2147483647)"), "");
		EXPECT_EQ(sim->partCount, 0);
		EXPECT_EQ(sim->wallMap[2][3], 0);
	}

	TEST_F(SimulationMapsTest, SparksResetAndTheWorldClearsWithAnUndoStep)
	{
		int metal = Make(PT_METL, 100, 100);
		// The particle is turned into a spark by hand. Its ctype holds the element that resetSpark
		// must bring back.
		sim->parts[metal].type = PT_SPRK;
		sim->parts[metal].ctype = PT_METL;
		sim->RebuildFreeList(false);
		EXPECT_EQ(Run("sim.resetSpark()"), "");
		EXPECT_EQ(sim->parts[metal].type, PT_METL);
		auto history = Model().GetHistory().size();
		EXPECT_EQ(Run("sim.clearSim()"), "");
		EXPECT_EQ(sim->partCount, 0);
		// The history size was copied before the call, so one clear must have added exactly one
		// entry.
		EXPECT_EQ(Model().GetHistory().size(), history + 1);
	}
}
