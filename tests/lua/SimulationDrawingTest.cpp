/*
 * Checks the drawing functions of the sim table: particles, lines, boxes, walls, tools and
 * decoration. Several of them have two forms, chosen by the arguments: a plain one that works in
 * simulation events, and one with brushes that needs an interface event. The tests run short
 * scripts under chosen context flags and then look at the particle count, the maps or the model.
 * As counts add up within a test, the world is cleared wherever a new count should start from
 * zero.
 */
#include "SimulationTableTestSupport.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/tools/Tool.h"

using namespace script_test;
using ::testing::HasSubstr;

namespace
{
	using SimulationDrawingTest = SimulationTableTest;

	constexpr int beforeSim = ScriptContext::simulationEvent;
	// Holds the interface flag as well as the immutable one, so a refusal under it shows that
	// immutability wins over interface rights.
	constexpr int afterSimDraw =
		ScriptContext::simulationGraphics | ScriptContext::interfaceEvent | ScriptContext::immutableSimulation;
	constexpr int graphicsCallback = ScriptContext::simulationGraphics | ScriptContext::immutableSimulation;

	TEST_F(SimulationDrawingTest, TheSimulationFormOfCreatePartsDrawsAPlainEllipse)
	{
		// Radius 1 gives the centre and its four direct neighbours, 5 particles in all, without
		// the corners a square brush would fill.
		EXPECT_EQ(Eval("sim.createParts(100, 100, 1, 1, 1)", beforeSim), "0");
		EXPECT_EQ(sim->partCount, 5);
		for (auto [x, y] : { std::pair{ 100, 99 }, { 99, 100 }, { 100, 100 }, { 101, 100 }, { 100, 101 } })
		{
			EXPECT_EQ(sim->pmap[y][x] & PMAPMASK, PT_DUST) << x << "," << y;
		}
		// A sixth argument, or leaving out everything after the position, selects the form with
		// brushes, which this context refuses. The count of 5 below shows that the refused calls
		// drew nothing.
		EXPECT_THAT(Run("sim.createParts(100, 100, 2, 2, 1, 1)", beforeSim),
		    HasSubstr("this functionality is restricted to interface events"));
		EXPECT_THAT(Run("sim.createParts(100, 100)", beforeSim),
		    HasSubstr("this functionality is restricted to interface events"));
		EXPECT_EQ(sim->partCount, 5);
	}

	TEST_F(SimulationDrawingTest, HugeRadiiInTheSimulationFormFillOnlyTheWorld)
	{
		// Both extremes of the integer range are used as radii. Clipping must keep the loops
		// inside the world, and a negative radius counts by its size.
		EXPECT_EQ(Eval("sim.createParts(306, 192, 2147483647, -2147483648, 1)", beforeSim), "0");
		EXPECT_EQ(sim->partCount, XRES * YRES);
		sim->ClearAll();
		// The same ellipse as a small radius gives, wherever the centre lies.
		EXPECT_EQ(Eval("sim.createParts(0, 383, 3, 2, 1)", beforeSim), "0");
		// The centre is in the lower left corner, so a quarter of the ellipse is left: 4 particles
		// in the centre row, 3 in the row above and 1 in the top row.
		EXPECT_EQ(sim->partCount, 4 + 3 + 1);
		sim->ClearAll();
		EXPECT_EQ(Eval("sim.createParts(-2147483648, 2147483647, 2147483647, 2147483647, 1)", beforeSim), "0");
		// The right end of this ellipse is at -2147483648 + 2147483647 = -1, one column outside
		// the world, so nothing may be drawn.
		EXPECT_EQ(sim->partCount, 0);
	}

	TEST_F(SimulationDrawingTest, WorldChangesRefuseImmutableAndRestrictedContexts)
	{
		struct Case
		{
			const char *code;
			int flags;
		};
		const Case immutable[] = {
			{ "sim.createParts(100, 100, 1, 1, 1)", afterSimDraw },
			{ "sim.createParts(100, 100, 1, 1, 1)", graphicsCallback },
			{ "sim.createLine(0, 0, 10, 10, 0, 0, 1)", graphicsCallback },
			{ "sim.createBox(0, 0, 10, 10, 1)", afterSimDraw },
			{ "sim.createWalls(10, 10, 0, 0, 8)", afterSimDraw },
			{ "sim.decoBox(0, 0, 10, 10)", afterSimDraw },
		};
		for (const Case &c : immutable)
		{
			// The message is the one for immutable contexts in every case, whichever function was
			// called.
			EXPECT_THAT(Run(c.code, c.flags), HasSubstr("this functionality is restricted to mutable simulation events"))
			    << c.code;
		}
		EXPECT_THAT(RunRestricted("sim.createParts(100, 100, 1, 1, 1)", 0),
		    HasSubstr("particle management is restricted to ID 0"));
		EXPECT_THAT(RunRestricted("sim.createBox(0, 0, 10, 10, 1)", 0),
		    HasSubstr("particle management is restricted to ID 0"));
		EXPECT_EQ(sim->partCount, 0);
		// Pixel (10, 10) is in wall cell (2, 2), as a cell is 4 pixels wide. It is the cell the
		// refused createWalls would have set.
		EXPECT_EQ(sim->wallMap[2][2], 0);
	}

	TEST_F(SimulationDrawingTest, LinesAndBoxesOfTheSimulationForm)
	{
		// The engine's own line, with the cells that close its diagonal steps.
		sim->CreateParticleLine(0, 0, 10, 10, PT_DUST);
		int engineLine = sim->partCount;
		sim->ClearAll();
		EXPECT_EQ(Run("sim.createLine(0, 0, 10, 10, 0, 0, 1)", beforeSim), "");
		EXPECT_EQ(sim->partCount, engineLine);
		// The diagonal alone has 11 cells, so a smaller count would mean gaps.
		EXPECT_GE(engineLine, 11);
		// The plain line needs exactly seven arguments with both radii 0. Missing arguments, a
		// radius of 5 or a trailing brush id each lead to the interface form.
		for (const char *code : { "sim.createLine(0, 0, 10, 10)", "sim.createLine(0, 0, 10, 10, 5, 5, 1)",
		         "sim.createLine(0, 0, 10, 10, 0, 0, 1, 1)", "sim.createBox(0, 0, 10, 10, 1, 1)" })
		{
			EXPECT_THAT(Run(code, beforeSim), HasSubstr("this functionality is restricted to interface events")) << code;
		}
		EXPECT_EQ(sim->partCount, engineLine);
		sim->ClearAll();
		// The corners are given in mixed order and still span 3 by 3 cells.
		EXPECT_EQ(Run("sim.createBox(10, 12, 12, 10, 1)", beforeSim), "");
		EXPECT_EQ(sim->partCount, 9);
		// Rows from the larger y, columns from the smaller x.
		EXPECT_EQ(sim->pmap[12][10] >> PMAPBITS, 0);
		// The world was just cleared, so particle numbers follow the order of creation: 0 is the
		// first cell drawn and 8 the last.
		EXPECT_EQ(sim->pmap[10][12] >> PMAPBITS, 8);
		sim->ClearAll();
		EXPECT_EQ(Run("sim.createBox(-2147483648, 383, 2147483647, 383, 1)", beforeSim), "");
		// The box is clipped to the full width of row 383. The line then fills row 0, which
		// doubles the count.
		EXPECT_EQ(sim->partCount, XRES);
		EXPECT_EQ(Run("sim.createLine(-2147483648, 0, 2147483647, 0, 0, 0, 1)", beforeSim), "");
		EXPECT_EQ(sim->partCount, 2 * XRES);
	}

	TEST_F(SimulationDrawingTest, InterfaceDrawingUsesACopyOfTheBrush)
	{
		Brush &brush = Model().GetBrush();
		// Copied before the call, so the comparison below would notice a script that changed the
		// user's own brush.
		Vec2<int> radius = brush.GetRadius();
		EXPECT_EQ(Run("sim.createParts(306, 192, 300, 300, 1, 1)"), "");
		// A square brush of radius 200 clipped by the world's rows.
		EXPECT_EQ(sim->partCount, (2 * 200 + 1) * YRES);
		// The script asked for a radius of 300, which is cut to 200 on a copy, and the model's
		// brush keeps its radius.
		EXPECT_EQ(Model().GetBrush().GetRadius(), radius);
		EXPECT_THAT(Run("sim.createParts(10, 10, 1, 1, 1, 99)"), HasSubstr("Invalid brush id '99'"));
		EXPECT_THAT(Run("sim.createLine(0, 0, 10, 10, 1, 1, 1, -1)"), HasSubstr("Invalid brush id '-1'"));
	}

	TEST_F(SimulationDrawingTest, WallsToolsAndTheirChecks)
	{
		EXPECT_EQ(Eval("sim.floodWalls(10, 10, 4)"), "0");
		EXPECT_EQ(sim->wallMap[2][2], 0);
		// There are 19 walls numbered from 0, so 19 is the first invalid id. In the same way 612
		// and 384 are the first column and row outside the world.
		EXPECT_THAT(Run("sim.createWalls(10, 10, 0, 0, 19)"), HasSubstr("Unrecognised wall id '19'"));
		EXPECT_THAT(Run("sim.createWalls(612, 10)"), HasSubstr("coordinates out of range (612,10)"));
		EXPECT_THAT(Run("sim.createWallBox(0, 0, 10, 384)"), HasSubstr("coordinates out of range (0,0),(10,384)"));
		EXPECT_EQ(Eval("sim.createWalls(10, 10, 2147483647, 0, 8)"), "1");
		// The huge x radius fills the wall row from edge to edge, while the y radius of 0 keeps it
		// to that single row.
		EXPECT_EQ(sim->wallMap[2][0], WL_WALL);
		EXPECT_EQ(sim->wallMap[2][XCELLS - 1], WL_WALL);
		EXPECT_EQ(sim->wallMap[3][2], 0);
		// Both calls hold a bad brush id and a bad tool id. toolBox reports the brush and
		// toolBrush the tool, so the two functions check in a different order.
		EXPECT_THAT(Run("sim.toolBox(0, 0, 10, 10, 9999, 1.0, 9999)"), HasSubstr("Invalid brush id '9999'"));
		EXPECT_THAT(Run("sim.toolBrush(0, 0, 5, 5, 9999, 9999)"), HasSubstr("Invalid tool id '9999'"));
		// The walls table works in both directions, from name to number and from number to name.
		EXPECT_EQ(Eval("sim.walls.DEFAULT_WL_STASIS, sim.walls[8], sim.NUM_WALLS"), "18,DEFAULT_WL_WALL,19");
	}

	TEST_F(SimulationDrawingTest, ToolsDrawWithTheirStrength)
	{
		int dust = Make(PT_DUST, 100, 100);
		float before = sim->parts[dust].temp;
		const auto &tools = Model().GetTools();
		int heat = 0;
		// Tool slots can be empty, so the pointer is tested before the identifier is read. The
		// loop has no end check and relies on the heat tool being in the list. The index found is
		// the tool id that scripts use.
		while (!tools[heat] || tools[heat]->identifier != "DEFAULT_TOOL_HEAT")
		{
			heat++;
		}
		EXPECT_EQ(Run("sim.toolBrush(100, 100, 1, 1, " + std::to_string(heat) + ", 0, 2.5)"), "");
		EXPECT_GT(sim->parts[dust].temp, before);
		// The strength given by the script stays on the model's tool after the call. 2.5 has an
		// exact float form, so comparing for equality works.
		EXPECT_EQ(Model().FindToolByIdentifier("DEFAULT_TOOL_HEAT")->strength, 2.5f);
	}

	TEST_F(SimulationDrawingTest, DecorationColour)
	{
		// Channels are limited to 0 to 255 and a missing alpha means opaque: (300, -5, 0) is
		// stored as 0xFFFF0000, which a script reads as 4294901760.
		EXPECT_EQ(Run("sim.decoColor(300, -5, 0)"), "");
		EXPECT_EQ(Model().GetDecoColour().Pack(), 0xFFFF0000u);
		EXPECT_EQ(Eval("sim.decoColor()"), "4294901760");
		// A single number is taken as a packed colour with alpha in the top byte.
		EXPECT_EQ(Run("sim.decoColor(0x80102030)"), "");
		EXPECT_EQ(Eval("sim.decoColor()"), "2148540464");
		// An explicit nil is not a read. It replaces the half transparent colour set above with
		// opaque red.
		EXPECT_EQ(Run("sim.decoColor(nil)"), "");
		EXPECT_EQ(Model().GetDecoColour().Pack(), 0xFFFF0000u);
		EXPECT_THAT(Run("sim.decoColor()", beforeSim), HasSubstr("this functionality is restricted to interface events"));
	}

	TEST_F(SimulationDrawingTest, TheBrushIteratorWalksRowsFromTheBottom)
	{
		// Shape 1 covers the whole 3 by 3 square. Rows run from y = 11 down to 9, and x rises
		// within each row.
		EXPECT_EQ(Eval("(function() local s = {} for x, y in sim.brush(10, 10, 1, 1, 1) do s[#s + 1] = x .. ':' .. y end "
		               "return table.concat(s, ' ') end)()"),
		    "9:11 10:11 11:11 9:10 10:10 11:10 9:9 10:9 11:9");
		Vec2<int> radius = Model().GetBrush().GetRadius();
		// With a single radius argument the iterator takes the radius of the current brush
		// instead, so the 50 has no effect on the count.
		EXPECT_EQ(Eval("(function() local n = 0 for x, y in sim.brush(10, 10, 50) do n = n + 1 end return n end)()"),
		    Eval("(function() local n = 0 for x, y in sim.brush(10, 10, " + std::to_string(radius.x) + ", " +
		        std::to_string(radius.y) + ") do n = n + 1 end return n end)()"));
		EXPECT_THAT(Run("sim.brush(0, 0, 1, 1, 99)"), HasSubstr("Invalid brush id '99'"));
	}

	TEST_F(SimulationDrawingTest, DecorationDrawsOnTheParticles)
	{
		int inside = Make(PT_DUST, 10, 10);
		int outside = Make(PT_DUST, 30, 10);
		// The box ends at x = 20, so it colours the particle at 10 and leaves the one at 30.
		EXPECT_EQ(Run("sim.decoBox(0, 0, 20, 20, 255, 0, 0, 255)"), "");
		EXPECT_EQ(sim->parts[inside].dcolour, 0xFFFF0000u);
		EXPECT_EQ(sim->parts[outside].dcolour, 0u);
		EXPECT_EQ(Run("sim.decoBrush(30, 10, 1, 1, 0, 0, 255, 255)"), "");
		EXPECT_EQ(sim->parts[outside].dcolour, 0xFF0000FFu);
		// The first two values after the end point are the radii, followed by red, green, blue and
		// alpha. The line crosses both particles and replaces their earlier colours.
		EXPECT_EQ(Run("sim.decoLine(0, 10, 40, 10, 0, 0, 0, 255, 0, 255)"), "");
		EXPECT_EQ(sim->parts[inside].dcolour, 0xFF00FF00u);
		EXPECT_EQ(sim->parts[outside].dcolour, 0xFF00FF00u);
		EXPECT_THAT(Run("sim.decoBox(0, 0, 612, 20)"), HasSubstr("coordinates out of range (0,0),(612,20)"));
		EXPECT_THAT(Run("sim.floodDeco(0, 384, 1, 2, 3, 4)"), HasSubstr("coordinates out of range (0,384)"));
	}
}
