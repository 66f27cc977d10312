/*
 * Steps small Game of Life patterns and compares the live cells with those worked out by hand.
 * StepLife computes one generation at once, while PrepareStep is called once a frame and runs a
 * generation only every golSpeedRatio frames. A cell keeps its rule in ctype and its remaining
 * life in tmp2.
 */
#include "FrameTestSupport.h"
#include "simulation/LifeRules.h"

namespace
{
	// Stands in for the LIFE element's own Create: the rule index from the value and a
	// fully alive state.
	void CreateLife(Simulation *sim, int i, int, int, int, int v)
	{
		// The low 21 bits count: a value below NGOL picks a built-in rule, a larger one is the
		// rule itself. Bits 17 to 20 of the rule then give a tmp2 from 1 to 16.
		int index = v & 0x1FFFFF;
		int rule = index < NGOL ? builtinGol[index].rule : index;
		sim->parts[i].ctype = index;
		sim->parts[i].tmp2 = ((rule >> 17) & 15) + 1;
	}

	class LifeStepTest : public FrameTest
	{
	protected:
		void SetUp() override
		{
			FrameTest::SetUp();
			catalog.elements[PT_LIFE].Create = &CreateLife;
		}

		// A fully alive cell of Conway's rule.
		void Life(int x, int y)
		{
			// Both fields are set by hand, whatever the creation hook left in them.
			int i = Add(PT_LIFE, x, y);
			sim->parts[i].ctype = 0;
			sim->parts[i].tmp2 = 1;
		}

		// Scans row by row, left to right; the expected lists must be in that order.
		std::vector<std::pair<int, int>> LiveCells() const
		{
			std::vector<std::pair<int, int>> cells;
			for (int y = 0; y < YRES; y++)
			{
				for (int x = 0; x < XRES; x++)
				{
					if (TypeAt(x, y) == PT_LIFE)
					{
						cells.emplace_back(x, y);
					}
				}
			}
			return cells;
		}
	};

	using Cells = std::vector<std::pair<int, int>>;
}

TEST_F(LifeStepTest, BlinkerOscillates)
{
	Life(100, 100);
	Life(101, 100);
	Life(102, 100);
	sim->StepLife();
	EXPECT_EQ(LiveCells(), (Cells{ { 101, 99 }, { 101, 100 }, { 101, 101 } }));
	sim->StepLife();
	EXPECT_EQ(LiveCells(), (Cells{ { 100, 100 }, { 101, 100 }, { 102, 100 } }));
	// Counts slots rather than map cells, so a dead cell left in the particle array would show.
	EXPECT_EQ(Count(PT_LIFE), 3);
}

TEST_F(LifeStepTest, NeighboursWrapAroundTheLiveArea)
{
	Life(606, 200);
	Life(607, 200);
	// Column 4 follows 607, which makes these three a blinker centred on 607.
	Life(4, 200);
	sim->StepLife();
	EXPECT_EQ(LiveCells(), (Cells{ { 607, 199 }, { 607, 200 }, { 607, 201 } }));
}

TEST_F(LifeStepTest, NewCellTakesTheColourOfItsFirstRegisteredParent)
{
	Life(100, 100);
	Life(101, 100);
	Life(102, 100);
	sim->parts[ID(sim->pmap[100][100])].dcolour = 0xFF112233;
	sim->parts[ID(sim->pmap[100][101])].dcolour = 0xFF445566;
	sim->StepLife();
	EXPECT_EQ(sim->parts[ID(sim->pmap[99][101])].dcolour, 0xFF112233U);
	EXPECT_EQ(sim->parts[ID(sim->pmap[101][101])].dcolour, 0xFF112233U);
}

TEST_F(LifeStepTest, GenerationRunsEveryRatioFrames)
{
	sim->golSpeedRatio = 3;
	Life(100, 100);
	Life(101, 100);
	Life(102, 100);
	std::vector<bool> vertical;
	for (int k = 0; k < 6; k++)
	{
		sim->PrepareStep();
		vertical.push_back(TypeAt(101, 99) == PT_LIFE);
	}
	// The third and the sixth call run a generation; (101, 99) is alive only while the blinker
	// stands upright.
	EXPECT_EQ(vertical, (std::vector<bool>{ false, false, true, true, true, false }));
}

TEST_F(LifeStepTest, UnchargedStasisHoldsDyingCells)
{
	sim->wallMap[25][25] = WL_STASIS;
	int i = Add(PT_LIFE, 101, 101);
	sim->parts[i].ctype = 19;
	sim->parts[i].tmp2 = 2;
	sim->StepLife();
	EXPECT_EQ(sim->parts[i].tmp2, 2);
	sim->wallMap[25][25] = 0;
	// With the wall gone, the same lonely cell loses one step of life.
	sim->StepLife();
	EXPECT_EQ(sim->parts[i].tmp2, 1);
}
