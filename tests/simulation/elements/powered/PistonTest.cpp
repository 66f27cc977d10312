/*
 * Drives the piston element through rows built by hand on y 100 and checks where the matter ends
 * up. Piston lays the bases, the test puts matter to their right, and Trigger sets a spark on y
 * 101 under the first base and updates that base alone, so one call is one push or pull. Row then
 * reads the cells back as types. Bases are at 283.15 K by default, and two of them move the arm by
 * one cell, which many of the expected rows rely on.
 */
#include "../ElementTestSupport.h"
#include <climits>

namespace
{
	class PistonTest : public ElementTest
	{
	protected:
		// count base particles in a row from (x, 100) to the right, at temp; returns the first.
		int Piston(int x, int count, float temp = 283.15f)
		{
			int first = -1;
			for (int k = 0; k < count; k++)
			{
				int i = Add(PT_PSTN, x + k, 100);
				sim->parts[i].temp = temp;
				// Keeps the index made at k 0. A count of 0 would return -1, which Trigger cannot
				// use as an index.
				first = k ? first : i;
			}
			return first;
		}

		// A fresh spark of the conductor under the piston's first particle; it pushes (PSCN)
		// or pulls (any other) along the row.
		void Trigger(int piston, int conductor)
		{
			int x = CellCoordinate(sim->parts[piston].x);
			int r = sim->pmap[101][x];
			// An earlier Trigger may have left its spark here, and the new one needs the cell.
			// Life 3 is what counts as fresh; a spark of life 2 moves nothing.
			if (r)
			{
				sim->RemoveParticle(ID(r));
			}
			Spark(conductor, x, 101, 3);
			Update(piston);
		}

		// The cells from x1 to x2 of row y as types.
		std::vector<int> Row(int x1, int x2, int y = 100) const
		{
			std::vector<int> types;
			for (int x = x1; x <= x2; x++)
			{
				types.push_back(TypeAt(x, y));
			}
			return types;
		}
	};
}

TEST_F(PistonTest, EachBaseAddsItsTravelAndTheFirstBaseCountsMinusOne)
{
	struct Case
	{
		int bases;
		float temp;
		float lastTemp;
		int travel;
	};
	// Travel is the sum over the bases, less one for the first. 283.15 K counts one and 300 K
	// three, so bases at 283.15 K and 300 K give 1 + 3 - 1 = 3, and three bases at 283.15 K give
	// 2. A sum below zero moves nothing: two bases at 277 K make 0 + 0 - 1.
	const Case cases[] = {
		{ 2, 283.15f, 283.15f, 1 },
		{ 1, 283.15f, 283.15f, 0 },
		{ 3, 283.15f, 283.15f, 2 },
		// 277 K adds nothing, 260 K takes one away.
		{ 2, 277.0f, 277.0f, 0 },
		{ 3, 283.15f, 260.0f, 0 },
		{ 2, 283.15f, 300.0f, 3 },
		// A script's temperature far beyond the range moves the arm's full 255 segments.
		{ 2, 283.15f, 3e9f, 255 },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int piston = Piston(100, c.bases, c.temp);
		// With one base this is the first base itself, so lastTemp replaces temp there.
		sim->parts[ID(sim->pmap[100][100 + c.bases - 1])].temp = c.lastTemp;
		int front = 100 + c.bases;
		Fill(PT_DUST, front, 100, front + 1, 100);
		Trigger(piston, PT_PSCN);
		SCOPED_TRACE(testing::Message() << c.bases << " bases");
		EXPECT_EQ(TypeAt(front + c.travel, 100), PT_DUST);
		EXPECT_EQ(TypeAt(front + c.travel + 1, 100), PT_DUST);
		EXPECT_EQ(Count(PT_DUST), 2);
		for (int k = 0; k < c.travel; k++)
		{
			ASSERT_EQ(TypeAt(front + k, 100), PT_PSTN);
			EXPECT_EQ(sim->parts[ID(sim->pmap[100][front + k])].life, 1) << "an arm segment";
		}
	}
}

TEST_F(PistonTest, OnlyAFreshSparkMovesABaseAndArmsNeverAct)
{
	int piston = Piston(100, 2);
	Add(PT_DUST, 102, 100);
	Spark(PT_PSCN, 100, 101, 2);
	Update(piston);
	EXPECT_EQ(TypeAt(102, 100), PT_DUST) << "a spark of life 2 is not a trigger";

	// The spark is raised to life 3, which would move a base, so life 1 on the piston is the one
	// reason left for it to stay still.
	sim->parts[piston].life = 1;
	sim->parts[ID(sim->pmap[101][100])].life = 3;
	Update(piston);
	EXPECT_EQ(TypeAt(102, 100), PT_DUST) << "an arm segment does nothing";
}

TEST_F(PistonTest, PushMovesAtMostMaxSizeParticlesBeforeAGap)
{
	struct Case
	{
		int tmp;
		int dust;
		bool moves;
	};
	// tmp is the limit on pushed particles, and 0 stands for a limit of 31: 31 dust move and 32 do
	// not.
	const Case cases[] = {
		{ 3, 3, true },
		{ 3, 4, false },
		{ 0, 31, true },
		{ 0, 32, false },
		// A maxSize near INT_MAX counts like any other.
		{ INT_MAX, 40, true },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int piston = Piston(100, 2);
		sim->parts[piston].tmp = c.tmp;
		Fill(PT_DUST, 102, 100, 101 + c.dust, 100);
		Trigger(piston, PT_PSCN);
		SCOPED_TRACE(testing::Message() << "maxSize " << c.tmp << ", " << c.dust << " dust");
		EXPECT_EQ(TypeAt(102, 100), c.moves ? PT_PSTN : PT_DUST);
		EXPECT_EQ(TypeAt(102 + c.dust, 100), c.moves ? PT_DUST : 0);
	}
}

TEST_F(PistonTest, BlockTypeAndWallsStopThePush)
{
	int piston = Piston(100, 2);
	sim->parts[piston].ctype = PT_STNE;
	Add(PT_DUST, 102, 100);
	Add(PT_STNE, 103, 100);
	Trigger(piston, PT_PSCN);
	EXPECT_EQ(Row(102, 104), (std::vector<int>{ PT_DUST, PT_STNE, 0 }));

	sim->parts[piston].ctype = 0;
	Trigger(piston, PT_PSCN);
	EXPECT_EQ(Row(102, 104), (std::vector<int>{ PT_PSTN, PT_DUST, PT_STNE }));
}

TEST_F(PistonTest, ExtensionStopsAtTheArmLimitAndRetractionAtTheArmCount)
{
	int piston = Piston(100, 2);
	sim->parts[piston].tmp2 = 2;
	Add(PT_DUST, 102, 100);
	// Each push travels one cell; the third finds two segments out, the limit in tmp2, and changes
	// nothing.
	for (int k = 0; k < 3; k++)
	{
		Trigger(piston, PT_PSCN);
	}
	EXPECT_EQ(Row(102, 105), (std::vector<int>{ PT_PSTN, PT_PSTN, PT_DUST, 0 })) << "two segments at most";

	// Four cells of travel, but only two segments to pull back.
	sim->parts[piston].temp = 300.0f;
	Trigger(piston, PT_NSCN);
	EXPECT_EQ(Row(102, 105), (std::vector<int>{ PT_DUST, 0, 0, 0 }));
	EXPECT_EQ(Count(PT_PSTN), 2);
}

TEST_F(PistonTest, RetractionPullsTheStackToItsFirstGapOrOnlyFrames)
{
	struct Case
	{
		const char *name;
		int front;
		int frameTmp;
		std::vector<int> after;
	};
	const Case cases[] = {
		{ "a sticky stack", PT_DUST, 0, { PT_PSTN, PT_DUST, PT_DUST, 0, 0, PT_DUST } },
		{ "a sticky frame", PT_FRME, 0, { PT_PSTN, PT_FRME, PT_DUST, 0, 0, PT_DUST } },
		{ "a non-sticky frame", PT_FRME, 1, { PT_PSTN, PT_FRME, 0, PT_DUST, 0, PT_DUST } },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int piston = Piston(100, 2);
		for (int x : { 102, 103 })
		{
			// Life 1 marks an arm segment, as a push leaves it.
			sim->parts[Add(PT_PSTN, x, 100)].life = 1;
		}
		int front = Add(c.front, 104, 100);
		sim->parts[front].tmp = c.frameTmp;
		Add(PT_DUST, 105, 100);
		Add(PT_DUST, 107, 100);
		Trigger(piston, PT_NSCN);
		EXPECT_EQ(Row(102, 107), c.after) << c.name;
	}
}

TEST_F(PistonTest, FourteenFramesEachSideMoveWithTheCentreFrame)
{
	int piston = Piston(100, 2);
	for (int y = 80; y <= 120; y++)
	{
		Add(PT_FRME, 102, y);
	}
	Trigger(piston, PT_PSCN);
	for (int y = 80; y <= 120; y++)
	{
		// 14 on each side of y 100 is 86 to 114, 29 of the 41 frames; the rest stay in column 102.
		bool moved = y >= 86 && y <= 114;
		EXPECT_EQ(TypeAt(103, y), moved ? PT_FRME : 0) << y;
		EXPECT_EQ(TypeAt(102, y), moved ? (y == 100 ? PT_PSTN : 0) : PT_FRME) << y;
	}

	// Back again: the side frames need room behind them, and have it.
	Trigger(piston, PT_NSCN);
	for (int y = 86; y <= 114; y++)
	{
		EXPECT_EQ(TypeAt(102, y), PT_FRME) << y;
		EXPECT_EQ(TypeAt(103, y), 0) << y;
	}
	EXPECT_EQ(Count(PT_PSTN), 2);
}

TEST_F(PistonTest, ABlockedSideFrameHoldsTheWholeFrame)
{
	int piston = Piston(100, 2);
	for (int y = 95; y <= 105; y++)
	{
		Add(PT_FRME, 102, y);
	}
	Add(PT_DMND, 103, 97);
	// As the block type, the diamond in front of the frame at y 97 holds back all 11.
	sim->parts[piston].ctype = PT_DMND;
	Trigger(piston, PT_PSCN);
	EXPECT_EQ(Count(PT_FRME), 11);
	for (int y = 95; y <= 105; y++)
	{
		EXPECT_EQ(TypeAt(102, y), PT_FRME) << y;
	}
}

TEST_F(PistonTest, ArmsAreDarkerDecoratedAndFramesLighterWhenNotSticky)
{
	int piston = Piston(100, 2);
	sim->parts[piston].dcolour = 0x80104090;
	Trigger(piston, PT_PSCN);
	const Particle &arm = sim->parts[ID(sim->pmap[100][102])];
	// Each colour byte loses 60 and stops at 0, and the top byte is kept: 0x10 gives 0, 0x40 gives
	// 4 and 0x90 (144) gives 84, or 0x54.
	EXPECT_EQ(arm.dcolour, 0x80000454U);

	Look base = LookOf(piston);
	Look segment = LookOf(ID(sim->pmap[100][102]));
	EXPECT_EQ(segment.red, base.red - 60);
	EXPECT_EQ(segment.green, base.green - 60);
	EXPECT_EQ(segment.blue, base.blue);

	int sticky = Add(PT_FRME, 200, 200);
	int loose = Add(PT_FRME, 202, 200);
	sim->parts[loose].tmp = 1;
	EXPECT_EQ(LookOf(loose).red, LookOf(sticky).red + 30);
	EXPECT_EQ(LookOf(loose).blue, LookOf(sticky).blue + 30);
}

TEST_F(PistonTest, BlockTypeIsDrawnButNeverAFrame)
{
	int piston = Add(PT_PSTN, 100, 100);
	CtypeDrawFunc draw = catalog.elements[PT_PSTN].CtypeDraw;
	ASSERT_NE(draw, nullptr);
	EXPECT_FALSE(draw(sim.get(), piston, PT_FRME, 0));
	EXPECT_FALSE(draw(sim.get(), piston, PT_PSTN, 0));
	EXPECT_TRUE(draw(sim.get(), piston, PT_DMND, 0));
	EXPECT_EQ(sim->parts[piston].ctype, PT_DMND);
}
