/*
 * Runs the built-in tools and the default stamp, rectangle and line walks on a simulation world,
 * then reads back particles, air, gravity and generator state. Tests copy a tool out of the shared
 * list, set a strength and draw with a brush defined here, or call its perform pointer directly. A
 * recording callback logs the cells a walk hands on, so their order can be compared. The mixing
 * tests replay known generator states to count the draws of a call. Field arrays are indexed
 * [y][x] by blocks of four cells, so cell (101, 102) falls in block [25][25].
 */
#include "simulation/SimulationTestSupport.h"
#include "graphics/VideoBuffer.h"
#include "simulation/Snapshot.h"
#include "simulation/tools/Brush.h"
#include "simulation/tools/SimulationTool.h"
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

namespace
{
	// The engine reads a brush as its radius and bitmap; the shapes belong to the game
	// screen, so these tests draw with a full rectangle or a plus sign of their own.
	class TestBrush : public Brush
	{
	public:
		explicit TestBrush(bool plus = false) : plus(plus)
		{
		}

		// A radius of r gives 2r + 1 cells along an axis, so the centre cell always exists, even
		// at radius 0. With plus set, cells off both centre axes are cleared: radius (1, 1) keeps
		// 5 of its 9 cells.
		Bitmap GenerateBitmap() const override
		{
			Bitmap cells(2 * radius.x + 1, 2 * radius.y + 1, 255);
			// Testing plus in the loop condition skips the clearing pass for a rectangle.
			for (int y = 0; plus && y < cells.height; y++)
			{
				for (int x = 0; x < cells.width; x++)
				{
					if (x != radius.x && y != radius.y)
					{
						cells(x, y) = 0;
					}
				}
			}
			return cells;
		}

		std::unique_ptr<Brush> Clone() const override
		{
			// The copy constructor carries the radius over along with plus.
			return std::make_unique<TestBrush>(*this);
		}

	private:
		bool plus;
	};

	// Returns a reference into the list shared by the whole process. Callers that change a field,
	// such as the strength, must work on a copy, or later tests would see the change.
	const SimulationTool &BuiltIn(const char *identifier)
	{
		for (auto &tool : BuildSimulationTools())
		{
			if (tool.identifier == identifier)
			{
				return tool;
			}
		}
		throw std::runtime_error("no such tool");
	}

	// Every call of the recording tool's perform: cell and stamp centre.
	std::vector<std::tuple<int, int, int, int>> performed;

	// The perform slot takes a plain function pointer, which cannot carry captured state, so the
	// calls are logged in a namespace-level vector.
	int RecordPerform(SimulationTool *, Simulation *, Particle *, int x, int y, int toolX, int toolY, float)
	{
		performed.emplace_back(x, y, toolX, toolY);
		return 1;
	}

	class SimulationToolTest : public WorldTest
	{
	protected:
		// Radius 0 and radius 2: a single cell and a block of 5 by 5 cells.
		TestBrush point;
		TestBrush square;

		void SetUp() override
		{
			WorldTest::SetUp();
			point.SetRadius({ 0, 0 });
			square.SetRadius({ 2, 2 });
			// The log outlives a single test, so calls recorded by an earlier one have to be
			// dropped here.
			performed.clear();
		}

		// A copy of a built-in tool with the strength set, stamped once at (x, y).
		void Stamp(const char *identifier, int x, int y, float strength, const Brush &brush)
		{
			SimulationTool tool = BuiltIn(identifier);
			tool.strength = strength;
			tool.Draw(*sim, brush, { x, y });
		}

		// Returns the particle's slot in sim->parts, so a test can set fields before a tool runs
		// and read the same particle afterwards.
		Particle &Place(int x, int y, int type)
		{
			int i = sim->CreateParticle(-1, x, y, type, 0);
			EXPECT_GE(i, 0);
			return sim->parts[i];
		}
	};
}

TEST_F(SimulationToolTest, BuiltInToolsInMenuOrder)
{
	struct Row
	{
		const char *identifier;
		const char *name;
		std::uint32_t colour;
		const char *description;
	};
	// Rows are matched to the tools by index, so their order is part of what is tested.
	const Row rows[] = {
		{ "DEFAULT_TOOL_HEAT", "HEAT", 0xFFDD00, "Heats the targeted element." },
		{ "DEFAULT_TOOL_COOL", "COOL", 0x00DDFF, "Cools the targeted element." },
		{ "DEFAULT_TOOL_AIR", "AIR", 0xFFFFFF, "Air, creates airflow and pressure." },
		{ "DEFAULT_TOOL_VAC", "VAC", 0x303030, "Vacuum, reduces air pressure." },
		{ "DEFAULT_TOOL_PGRV", "PGRV", 0xCCCCFF, "Creates a short-lasting gravity well." },
		{ "DEFAULT_TOOL_NGRV", "NGRV", 0xAACCFF, "Creates a short-lasting negative gravity well." },
		{ "DEFAULT_TOOL_MIX", "MIX", 0xFFD090, "Mixes particles." },
		{ "DEFAULT_TOOL_CYCL", "CYCL", 0x132F5B, "Cyclone, produces swirling air currents" },
		{ "DEFAULT_TOOL_AMBM", "AMBM", 0x00DDFF, "Decreases ambient air temperature." },
		{ "DEFAULT_TOOL_AMBP", "AMBP", 0xFFDD00, "Increases ambient air temperature." },
		{ "DEFAULT_TOOL_WIND", "WIND", 0x404040, "Creates air movement." },
	};
	const auto &tools = BuildSimulationTools();
	// An assertion that ends the test, because the loop below indexes rows by the size of tools.
	ASSERT_EQ(tools.size(), std::size(rows));
	// Both calls must give the same list object; BuiltIn hands out references into it.
	EXPECT_EQ(&BuildSimulationTools(), &tools);
	for (std::size_t i = 0; i < tools.size(); i++)
	{
		const SimulationTool &tool = tools[i];
		SCOPED_TRACE(rows[i].identifier);
		EXPECT_EQ(tool.identifier, rows[i].identifier);
		EXPECT_EQ(tool.name, StringFromUtf8(rows[i].name));
		EXPECT_EQ(tool.description, StringFromUtf8(rows[i].description));
		EXPECT_EQ(tool.colour.Pack(), rows[i].colour);
		EXPECT_EQ(tool.menuSection, SC_TOOL);
		EXPECT_TRUE(tool.visible);
		EXPECT_EQ(tool.strength, 1.0f);
		EXPECT_EQ(tool.textureGen, nullptr);
		EXPECT_EQ(tool.draw, &SimulationTool::DefaultDraw);
		EXPECT_EQ(tool.drawRect, &SimulationTool::DefaultDrawRect);
		EXPECT_EQ(tool.click, nullptr);
		EXPECT_EQ(tool.drawFill, nullptr);
		EXPECT_EQ(tool.select, nullptr);
		// True for the last row, WIND. It has no perform callback and brings its own drag and
		// drawLine; the other tools have a perform and use the default line.
		bool wind = i + 1 == tools.size();
		EXPECT_EQ(tool.perform == nullptr, wind);
		EXPECT_EQ(tool.drag != nullptr, wind);
		EXPECT_EQ(tool.drawLine != &SimulationTool::DefaultDrawLine, wind);
	}
}

TEST_F(SimulationToolTest, NullToolDoesNothing)
{
	SimulationTool tool;
	EXPECT_EQ(tool.identifier, "DEFAULT_TOOL_INVALID");
	EXPECT_EQ(tool.name, String("NULL"));
	EXPECT_EQ(tool.description, String("NULL Tool, does NOTHING"));
	EXPECT_EQ(tool.colour.Pack(), 0xFFFFFFU);
	EXPECT_EQ(tool.GetTexture({ 26, 14 }), nullptr);
	Place(100, 100, PT_DUST);
	// Comparing the hash of a snapshot before and after covers the captured world state at once,
	// rather than single fields.
	std::uint32_t before = sim->CreateSnapshot()->Hash();
	SimulationTool wind = BuiltIn("DEFAULT_TOOL_WIND");
	// WIND joins in because it has no perform, click, fill or select callback, so these four
	// operations leave the world alone. Its line and drag do push air, which is why the calls
	// below the loop use the null tool.
	for (Tool *each : { static_cast<Tool *>(&tool), static_cast<Tool *>(&wind) })
	{
		each->Click(*sim, square, { 100, 100 });
		each->Draw(*sim, square, { 100, 100 });
		each->DrawFill(*sim, square, { 100, 100 });
		each->Select(0);
	}
	tool.DrawLine(*sim, square, { 90, 90 }, { 110, 110 }, true);
	tool.DrawRect(*sim, square, { 90, 90 }, { 110, 110 });
	tool.Drag(*sim, square, { 90, 90 }, { 110, 110 });
	EXPECT_EQ(sim->CreateSnapshot()->Hash(), before);
}

TEST_F(SimulationToolTest, OperationsReachTheirCallbacks)
{
	// Static, because lambdas stored as function pointers cannot capture a local variable. The
	// reset below keeps a repeated run of the test from starting at the old sum.
	static int calls;
	calls = 0;
	SimulationTool tool;
	// Each callback adds to its own decimal place, so a missing, doubled or misrouted call shows
	// up in one digit of the sum.
	tool.click = [](SimulationTool *, Simulation *, const Brush &, Vec2<int> p) { calls += p.x; };
	tool.drawFill = [](SimulationTool *, Simulation *, const Brush &, Vec2<int> p) { calls += 10 * p.y; };
	tool.drag = [](SimulationTool *, Simulation *, const Brush &, Vec2<int> a, Vec2<int> b) { calls += 100 * (b.x - a.x); };
	tool.select = [](SimulationTool *, int slot) { calls += 1000 * slot; };
	// The calls go through a copy and a Tool reference, so the callbacks must survive copying and
	// be reached from the base type.
	SimulationTool copy = tool;
	Tool &base = copy;
	base.Click(*sim, point, { 1, 0 });
	base.DrawFill(*sim, point, { 0, 2 });
	base.Drag(*sim, point, { 0, 0 }, { 3, 0 });
	base.Select(2);
	// 1 * 1 + 10 * 2 + 100 * 3 + 1000 * 2 = 2321.
	EXPECT_EQ(calls, 1 + 20 + 300 + 2000);
}

TEST_F(SimulationToolTest, DefaultStampsVisitTheBrushInsideTheWorld)
{
	SimulationTool tool;
	tool.perform = &RecordPerform;
	TestBrush plus(true);
	plus.SetRadius({ 1, 1 });
	tool.Draw(*sim, plus, { 0, 5 });
	// Rows from dy = +1 up, the column left of the world skipped.
	std::vector<std::tuple<int, int, int, int>> expected = { { 0, 6, 0, 5 }, { 0, 5, 0, 5 }, { 1, 5, 0, 5 }, { 0, 4, 0, 5 } };
	EXPECT_EQ(performed, expected);

	performed.clear();
	// The corners come in reversed order and must be sorted. The tool centre is their midpoint in
	// whole numbers, (22 / 2, 21 / 2) = (11, 10). All 3 * 2 cells are visited although the brush
	// is a plus, and rows run downwards here, unlike in Draw.
	tool.DrawRect(*sim, plus, { 12, 11 }, { 10, 10 });
	expected = { { 10, 10, 11, 10 }, { 11, 10, 11, 10 }, { 12, 10, 11, 10 }, { 10, 11, 11, 10 }, { 11, 11, 11, 10 }, { 12, 11, 11, 10 } };
	EXPECT_EQ(performed, expected);

	// A point line is four-connected and stops at its end.
	performed.clear();
	// The stamp at (10, 11) is the extra one that joins (10, 10) to (11, 11) without a diagonal
	// step.
	tool.DrawLine(*sim, point, { 10, 10 }, { 12, 11 }, false);
	expected = { { 10, 10, 10, 10 }, { 10, 11, 10, 11 }, { 11, 11, 11, 11 }, { 12, 11, 12, 11 } };
	EXPECT_EQ(performed, expected);

	// Cells outside the world are never handed on.
	performed.clear();
	tool.PerformAt(*sim, { -1, 5 }, { 0, 0 });
	// XRES and YRES are the first coordinates past the world, so they test the exact upper bounds.
	tool.PerformAt(*sim, { XRES, 5 }, { 0, 0 });
	tool.PerformAt(*sim, { 5, YRES }, { 0, 0 });
	EXPECT_TRUE(performed.empty());
}

TEST_F(SimulationToolTest, HeatAndCoolChangeTheTemperatureWithinLimits)
{
	struct Case
	{
		const char *tool;
		int type;
		float temp;
		float strength;
		float expected;
	};
	// The step is 2 degrees times strength, but 0.1 for PUMP and GPMP: strength 10 takes a GPMP
	// from 300 to 301. Results are held between 0 and 9999, so 9998.5 + 2 ends at 9999 and 1 - 2
	// at 0, while a NaN temperature becomes 0.
	const Case cases[] = {
		{ "DEFAULT_TOOL_HEAT", PT_DUST, 300.0f, 1.0f, 302.0f },
		{ "DEFAULT_TOOL_HEAT", PT_PUMP, 300.0f, 1.0f, 300.0f + 0.1f },
		{ "DEFAULT_TOOL_HEAT", PT_GPMP, 300.0f, 10.0f, 301.0f },
		{ "DEFAULT_TOOL_HEAT", PT_DUST, 9998.5f, 1.0f, 9999.0f },
		{ "DEFAULT_TOOL_HEAT", PT_DUST, std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f },
		{ "DEFAULT_TOOL_COOL", PT_DUST, 300.0f, 0.1f, 300.0f - 0.2f },
		{ "DEFAULT_TOOL_COOL", PT_PUMP, 300.0f, 1.0f, 300.0f - 0.1f },
		{ "DEFAULT_TOOL_COOL", PT_DUST, 1.0f, 1.0f, 0.0f },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.tool + std::string(" on type ") + std::to_string(c.type));
		// Every case uses the same cell, so the particle of the previous case has to go first.
		sim->ClearAll();
		Particle &part = Place(100, 100, c.type);
		part.temp = c.temp;
		Stamp(c.tool, 100, 100, c.strength, point);
		EXPECT_EQ(part.temp, c.expected);
	}
	// An empty cell gives 0 and changes nothing.
	SimulationTool heat = BuiltIn("DEFAULT_TOOL_HEAT");
	// A null particle pointer is how perform is told that the cell is empty.
	EXPECT_EQ(heat.perform(&heat, sim.get(), nullptr, 200, 200, 200, 200, 1.0f), 0);
}

TEST_F(SimulationToolTest, AirToolsChangeThePressureWithinLimits)
{
	struct Case
	{
		const char *tool;
		float before;
		float strength;
		float expected;
	};
	// Each cell adds or removes 0.05 times strength. Strength 10000 would give 500 and is cut to
	// 256, and 1 - 10 * 0.05 leaves 0.5. A NaN pressure ends at the lower limit.
	const Case cases[] = {
		{ "DEFAULT_TOOL_AIR", 0.0f, 1.0f, 0.05f },
		{ "DEFAULT_TOOL_AIR", 0.0f, 10000.0f, 256.0f },
		{ "DEFAULT_TOOL_VAC", 0.0f, 10000.0f, -256.0f },
		{ "DEFAULT_TOOL_VAC", 1.0f, 10.0f, 0.5f },
		{ "DEFAULT_TOOL_AIR", std::numeric_limits<float>::quiet_NaN(), 1.0f, -256.0f },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.tool);
		sim->pressure[25][25] = c.before;
		Stamp(c.tool, 101, 102, c.strength, point);
		EXPECT_EQ(sim->pressure[25][25], c.expected);
	}
	// The block gains once per brush cell inside it, also where no particle is.
	sim->pressure[25][25] = 0.0f;
	// The square covers cells 99 to 103 on both axes and block 25 holds cells 100 to 103, so 4 * 4
	// = 16 of its 25 cells count. The gains are summed one by one, hence the comparison with float
	// tolerance.
	Stamp("DEFAULT_TOOL_AIR", 101, 101, 1.0f, square);
	EXPECT_FLOAT_EQ(sim->pressure[25][25], 16 * 0.05f);
}

TEST_F(SimulationToolTest, GravityWellsSetTheMassInsteadOfAdding)
{
	// Stamped twice, with up to 16 cells in one block, and the mass is still 5 times strength.
	// Adding would have given far more.
	Stamp("DEFAULT_TOOL_PGRV", 101, 101, 1.0f, square);
	Stamp("DEFAULT_TOOL_PGRV", 101, 101, 1.0f, square);
	EXPECT_EQ(sim->gravityInput.mass[25][25], 5.0f);
	// Cell 99 lies in block 24, so the corner of the square reaches it. Block 26 starts at cell
	// 104, just outside.
	EXPECT_EQ(sim->gravityInput.mass[24][24], 5.0f);
	EXPECT_EQ(sim->gravityInput.mass[26][26], 0.0f);
	// -5 * 10 replaces the 5 already there; a sum would read -45.
	Stamp("DEFAULT_TOOL_NGRV", 101, 101, 10.0f, point);
	EXPECT_EQ(sim->gravityInput.mass[25][25], -50.0f);
}

TEST_F(SimulationToolTest, AmbientToolsActOnlyWhileAmbientHeatRuns)
{
	SimulationTool ambp = BuiltIn("DEFAULT_TOOL_AMBP");
	float before = sim->ambientHeat[25][25];
	// The return value tells whether the tool acted: 0 while aheat_enable is off, as it is at the
	// start of this test.
	EXPECT_EQ(ambp.perform(&ambp, sim.get(), nullptr, 100, 100, 100, 100, 1.0f), 0);
	EXPECT_EQ(sim->ambientHeat[25][25], before);

	sim->aheat_enable = 1;
	EXPECT_EQ(ambp.perform(&ambp, sim.get(), nullptr, 100, 100, 100, 100, 1.0f), 1);
	EXPECT_EQ(sim->ambientHeat[25][25], before + 2.0f);
	// The step is 2 times strength, so 9998 + 20 is cut to 9999 and, below, 1 - 20 to 0.
	sim->ambientHeat[25][25] = 9998.0f;
	Stamp("DEFAULT_TOOL_AMBP", 100, 100, 10.0f, point);
	EXPECT_EQ(sim->ambientHeat[25][25], 9999.0f);
	sim->ambientHeat[25][25] = 1.0f;
	Stamp("DEFAULT_TOOL_AMBM", 100, 100, 10.0f, point);
	EXPECT_EQ(sim->ambientHeat[25][25], 0.0f);
}

TEST_F(SimulationToolTest, CycloneTurnsTheAirAroundTheCentre)
{
	// A point brush only reaches the centre, which has no direction.
	Stamp("DEFAULT_TOOL_CYCL", 100, 100, 1.0f, point);
	EXPECT_EQ(sim->velocityX[25][25], 0.0f);
	EXPECT_EQ(sim->velocityY[25][25], 0.0f);

	TestBrush wide;
	wide.SetRadius({ 4, 4 });
	// Radius 4 covers cells 96 to 104, enough to reach the eight blocks around block 25. On a
	// diagonal the push of 0.0625 is split by the square root of 2, so its length stays the same.
	Stamp("DEFAULT_TOOL_CYCL", 100, 100, 1.0f, wide);
	// Right of the centre the push points down, above it to the right.
	EXPECT_EQ(sim->velocityX[25][26], 0.0f);
	EXPECT_EQ(sim->velocityY[25][26], 0.0625f);
	EXPECT_EQ(sim->velocityX[24][25], 0.0625f);
	EXPECT_EQ(sim->velocityY[24][25], 0.0f);
	EXPECT_FLOAT_EQ(sim->velocityX[26][26], -0.0625f / std::sqrt(2.0f));
	EXPECT_FLOAT_EQ(sim->velocityY[26][26], 0.0625f / std::sqrt(2.0f));
	// Only one cell of each block acts.
	EXPECT_EQ(sim->velocityY[25][24], -0.0625f);

	// Just below the limit, so that the strong push downwards must be cut off at 256.
	sim->velocityY[25][26] = 255.99f;
	Stamp("DEFAULT_TOOL_CYCL", 100, 100, 100.0f, wide);
	EXPECT_EQ(sim->velocityY[25][26], 256.0f);
}

TEST_F(SimulationToolTest, WindPushesFiveTimesHarderWhileDragging)
{
	SimulationTool wind = BuiltIn("DEFAULT_TOOL_WIND");
	// The line runs by (10, -5), and while dragging each brush cell adds 0.01 of that to its
	// block: 16 * 10 * 0.01 = 1.6 in x and -0.8 in y. Index [26][25] is the block below, where the
	// square has 4 cells.
	wind.DrawLine(*sim, square, { 102, 102 }, { 112, 97 }, true);
	// 25 brush cells, 16 of them in the centre block.
	EXPECT_FLOAT_EQ(sim->velocityX[25][25], 16 * 10 * 0.01f);
	EXPECT_FLOAT_EQ(sim->velocityY[25][25], 16 * -5 * 0.01f);
	EXPECT_FLOAT_EQ(sim->velocityX[26][25], 4 * 10 * 0.01f);
	float dragging = sim->velocityX[25][25];
	// Pushes add up, so the block is zeroed before each run that is compared. Without the dragging
	// flag the same line gives 0.32.
	sim->velocityX[25][25] = 0.0f;
	wind.Drag(*sim, square, { 102, 102 }, { 112, 97 });
	EXPECT_FLOAT_EQ(dragging, 5 * sim->velocityX[25][25]);
	sim->velocityX[25][25] = 0.0f;
	wind.DrawLine(*sim, square, { 102, 102 }, { 112, 97 }, false);
	EXPECT_FLOAT_EQ(dragging, 5 * sim->velocityX[25][25]);
}

class MixTest : public SimulationToolTest
{
protected:
	SimulationTool mix = BuiltIn("DEFAULT_TOOL_MIX");

	// The first generator state from the seed on whose first draw MIX goes on.
	RNG::State PassingState(std::uint64_t seed = 1)
	{
		// A zero comes up about once in a hundred draws, so the search ends after a short run of
		// seeds. The probe is a separate generator, so sim->rng is not advanced.
		for (;; seed++)
		{
			RNG probe({ seed, 614 });
			if (!probe.Between(0, 99))
			{
				return { seed, 614 };
			}
		}
	}

	// Steps a probe on from start until its state equals the world's generator; the number of
	// steps is the number of draws made. Gives -1 if ten states in a row do not match. It relies
	// on start having been set in, or read from, sim->rng just before the call.
	int DrawsMade(RNG::State start) const
	{
		RNG probe(start);
		for (int draws = 0; draws < 10; draws++)
		{
			if (probe.GetState() == sim->rng.GetState())
			{
				return draws;
			}
			probe.Next();
		}
		return -1;
	}

	// Calls perform directly, without a brush walk, so exactly one cell draws random numbers. An
	// empty map entry is passed on as a null particle.
	int Perform(int x, int y, float strength)
	{
		int entry = sim->pmap[y][x];
		Particle *part = entry ? &sim->parts[ID(entry)] : nullptr;
		return mix.perform(&mix, sim.get(), part, x, y, x, y, strength);
	}
};

TEST_F(MixTest, DrawsThreeOneOrNone)
{
	RNG::State start = sim->rng.GetState();
	EXPECT_EQ(Perform(100, 100, 1.0f), 0);
	EXPECT_EQ(DrawsMade(start), 0);

	Place(100, 100, PT_METL);
	start = PassingState();
	sim->rng.SetState(start);
	// Metal gets past the chance draw but stops before an offset is drawn.
	EXPECT_EQ(Perform(100, 100, 1.0f), 0);
	EXPECT_EQ(DrawsMade(start), 1);

	sim->ClearAll();
	Place(100, 100, PT_WATR);
	RNG::State failing = { 0, 0 };
	for (std::uint64_t seed = 1;; seed++)
	{
		// Any first draw other than 0 makes MIX give up, which is the opposite of PassingState.
		if (RNG({ seed, 614 }).Between(0, 99))
		{
			failing = { seed, 614 };
			break;
		}
	}
	sim->rng.SetState(failing);
	EXPECT_EQ(Perform(100, 100, 1.0f), 0);
	EXPECT_EQ(DrawsMade(failing), 1);

	// With the passing state, water goes on to draw an x and a y offset: three draws in all. The
	// result is not compared, since it depends on where the offset lands.
	sim->rng.SetState(start);
	Perform(100, 100, 1.0f);
	EXPECT_EQ(DrawsMade(start), 3);
}

TEST_F(MixTest, TradesWithTheDrawnNeighbourOfTheSameState)
{
	// Water everywhere around: the drawn offset decides the partner.
	for (int x = 90; x < 110; x++)
	{
		for (int y = 90; y < 110; y++)
		{
			Place(x, y, PT_WATR);
		}
	}
	int self = ID(sim->pmap[100][100]);
	RNG::State start = PassingState();
	// Repeats the tool's draws in the same order: chance, then x, then y. At strength 1 the offset
	// is 0 to 9 less 5, so the partner lies within 95 to 104, inside the filled area.
	RNG probe(start);
	probe.Between(0, 99);
	int nx = 100 + probe.Between(0, 9) - 5;
	int ny = 100 + probe.Between(0, 9) - 5;
	int partner = ID(sim->pmap[ny][nx]);
	sim->rng.SetState(start);
	ASSERT_EQ(Perform(100, 100, 1.0f), 1);
	// The particles keep their slots; a trade changes the two map entries and both stored
	// positions, which have to agree.
	EXPECT_EQ(ID(sim->pmap[ny][nx]), self);
	EXPECT_EQ(ID(sim->pmap[100][100]), partner);
	EXPECT_EQ(sim->parts[self].x, float(nx));
	EXPECT_EQ(sim->parts[self].y, float(ny));
	EXPECT_EQ(sim->parts[partner].x, 100.0f);
	EXPECT_EQ(sim->parts[partner].y, 100.0f);
}

TEST_F(MixTest, WaterNeverTradesWithSand)
{
	for (int x = 90; x < 110; x++)
	{
		for (int y = 90; y < 110; y++)
		{
			Place(x, y, x == 100 && y == 100 ? PT_WATR : PT_SAND);
		}
	}
	int acted = 0;
	std::uint64_t seed = 1;
	for (int attempt = 0; attempt < 50; attempt++)
	{
		RNG::State start = PassingState(seed);
		// Carries the search on after the last state found, so each of the 50 attempts has a
		// different one.
		seed = start[0] + 1;
		sim->rng.SetState(start);
		acted += Perform(100, 100, 1.0f);
		// Three draws show that a neighbour was picked and then refused, and that the chance draw
		// did not end the attempt.
		EXPECT_EQ(DrawsMade(start), 3);
	}
	EXPECT_EQ(acted, 0);
	EXPECT_EQ(TYP(sim->pmap[100][100]), PT_WATR);
}

// Strengths whose offset square is narrower than a cell used to divide by zero (and a
// NaN strength made an integer of NaN): the square is one cell wide instead.
TEST_F(MixTest, TinyNegativeAndNotANumberStrengthsUseOneCell)
{
	for (float strength : { 0.001f, 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
	{
		SCOPED_TRACE(strength);
		sim->ClearAll();
		Particle &part = Place(100, 100, PT_DUST);
		// Off the cell's whole coordinate on purpose: a particle trading with itself is written
		// back to 100.0, which makes the trade visible.
		part.x = 100.25f;
		RNG::State start = PassingState();
		sim->rng.SetState(start);
		int result = Perform(100, 100, strength);
		EXPECT_EQ(DrawsMade(start), 3);
		// An infinite strength still uses three draws, but no trade follows.
		if (std::isinf(strength))
		{
			EXPECT_EQ(result, 0);
			continue;
		}
		// The only cell in reach is its own.
		EXPECT_EQ(result, 1);
		EXPECT_EQ(part.x, 100.0f);
		EXPECT_EQ(ID(sim->pmap[100][100]), int(&part - sim->parts));
	}
}

TEST_F(SimulationToolTest, TextureComesFromTheCallbackWithTheToolsId)
{
	Tool tool(42, "T", "test", RGB(1, 2, 3), "TEST_TOOL", [](int id, Vec2<int> size) {
		auto picture = std::make_unique<VideoBuffer>(size);
		// Stores the id in the first pixel, so the picture shows which id the callback was given.
		picture->Data()[0] = Pixel(id);
		return picture;
	});
	auto texture = tool.GetTexture({ 26, 14 });
	ASSERT_NE(texture, nullptr);
	EXPECT_EQ(texture->Size(), Vec2<int>(26, 14));
	EXPECT_EQ(texture->Data()[0], 42U);
	EXPECT_EQ(tool.menuSection, SC_TOOL);
	EXPECT_FALSE(tool.blocky);
}
