/*
 * Checks how a trigger spreads through a body of powered pipe and how the pipe then obeys it. A
 * flood marks connected pipe cells with one bit in tmp, chosen by the kind of conductor. For the
 * three switch kinds it also sets pipeTriggerPending, and the next PrepareStep turns the mark into
 * a second bit that the pipe's update acts on. Most tests call the flood hook directly and read
 * the bits back through the particle map; one follows the whole way from a spark to the changed
 * pipe.
 */
#include "../ElementTestSupport.h"
#include "simulation/CoordStack.h"
#include "simulation/elements/PipeAndSoapHooks.h"

namespace
{
	constexpr std::uint32_t onBit = 0x80000000U;
	constexpr std::uint32_t offBit = 0x40000000U;
	constexpr std::uint32_t reverseBit = 0x20000000U;
	constexpr std::uint32_t heatBit = 0x1U;
	constexpr std::uint32_t reversed = 0x1000000U;
	constexpr std::uint32_t paused = 0x2000000U;
	constexpr std::uint32_t red = 0x40000U;

	class PoweredPipeTest : public ElementTest
	{
	protected:
		void Flood(int x, int y, int kind)
		{
			// A failed assertion leaves only this helper and not the test that called it.
			ASSERT_NE(Element_PPIP_FloodTrigger, nullptr);
			Element_PPIP_FloodTrigger(sim.get(), x, y, kind);
		}

		std::uint32_t Bits(int x, int y) const
		{
			return std::uint32_t(sim->parts[ID(sim->pmap[y][x])].tmp);
		}
	};
}

// The flood starts in the middle of an 11 by 3 block, so it must spread both ways along its row
// and into the rows above and below. The heat mark does not set the pending flag, and an
// unsuitable pair of pipe and kind leaves every cell at 0.
TEST_F(PoweredPipeTest, SwitchMarksGoOnlyIntoPoweredPipeAndTheHeatMarkIntoBoth)
{
	struct Case
	{
		int pipe;
		int kind;
		std::uint32_t bit;
		bool pending;
	};
	const Case cases[] = {
		{ PT_PPIP, PT_PSCN, onBit, true },
		{ PT_PPIP, PT_NSCN, offBit, true },
		{ PT_PPIP, PT_INST, reverseBit, true },
		{ PT_PPIP, PT_HEAC, heatBit, false },
		{ PT_PIPE, PT_HEAC, heatBit, false },
		{ PT_PIPE, PT_PSCN, 0, false },
		{ PT_PPIP, PT_METL, 0, false },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		sim->pipeTriggerPending = false;
		Fill(c.pipe, 100, 100, 110, 102);
		Flood(105, 101, c.kind);
		SCOPED_TRACE(testing::Message() << "pipe " << c.pipe << ", kind " << c.kind);
		for (int y = 100; y <= 102; y++)
		{
			for (int x = 100; x <= 110; x++)
			{
				EXPECT_EQ(Bits(x, y), c.bit) << x << ", " << y;
			}
		}
		EXPECT_EQ(sim->pipeTriggerPending, c.pending);
	}
}

// The powered span starts at x = 105 and touches the lower row only diagonally, at (104, 101). The
// plain pipe between them is skipped, although it touches both.
TEST_F(PoweredPipeTest, TouchingBodiesOfBothPipeTypesAreFloodedApart)
{
	Fill(PT_PIPE, 100, 100, 104, 100);
	Fill(PT_PPIP, 105, 100, 109, 100);
	Fill(PT_PPIP, 100, 101, 104, 101);
	Flood(107, 100, PT_PSCN);
	for (int x = 100; x <= 104; x++)
	{
		EXPECT_EQ(Bits(x, 100), 0u) << x;
		EXPECT_EQ(Bits(x, 101), onBit) << "joined below from one column left of the span: " << x;
	}
	for (int x = 105; x <= 109; x++)
	{
		EXPECT_EQ(Bits(x, 100), onBit) << x;
	}

	Flood(102, 100, PT_HEAC);
	for (int x = 100; x <= 109; x++)
	{
		EXPECT_EQ(Bits(x, 100) & heatBit, x <= 104 ? heatBit : 0u) << x;
	}
	EXPECT_EQ(Bits(100, 101) & heatBit, 0u);
}

// (101, 101) joins the rows above and below it through corners. (103, 103) is two columns away
// from it and stays unmarked.
TEST_F(PoweredPipeTest, DiagonalContactsJoinRowsAndAGapDoesNot)
{
	Add(PT_PPIP, 100, 100);
	Add(PT_PPIP, 101, 101);
	Add(PT_PPIP, 100, 102);
	Add(PT_PPIP, 103, 103);
	Flood(100, 100, PT_NSCN);
	EXPECT_EQ(Bits(100, 100), offBit);
	EXPECT_EQ(Bits(101, 101), offBit);
	EXPECT_EQ(Bits(100, 102), offBit);
	EXPECT_EQ(Bits(103, 103), 0u);
}

// Cells that already have the bit count as visited, so the mark at y = 103 acts as a wall: 100 to
// 102 are filled and 104 to 106 stay 0. Another kind looks only at its own bit and passes through.
TEST_F(PoweredPipeTest, ASetBitStopsTheFloodAndAnotherKindAddsItsOwn)
{
	Fill(PT_PPIP, 100, 100, 100, 106);
	sim->parts[ID(sim->pmap[103][100])].tmp = int(onBit);
	Flood(100, 100, PT_PSCN);
	const std::uint32_t expected[] = { onBit, onBit, onBit, onBit, 0, 0, 0 };
	for (int y = 100; y <= 106; y++)
	{
		EXPECT_EQ(Bits(100, y), expected[y - 100]) << y;
	}

	sim->pipeTriggerPending = false;
	Flood(100, 101, PT_PSCN);
	EXPECT_FALSE(sim->pipeTriggerPending) << "a start that has the bit changes nothing";
	EXPECT_EQ(Bits(100, 104), 0u);

	Flood(100, 101, PT_INST);
	for (int y = 100; y <= 106; y++)
	{
		EXPECT_EQ(Bits(100, y) & reverseBit, reverseBit) << y;
	}
	EXPECT_TRUE(sim->pipeTriggerPending);
}

TEST_F(PoweredPipeTest, FloodLeavesTheCoordinateStackEmpty)
{
	// The body is 591 by 361 cells, large enough to put many spans on the stack. Anything left
	// there could be taken for work by a later flood.
	Fill(PT_PPIP, 10, 10, 600, 370);
	Flood(300, 200, PT_PSCN);
	EXPECT_EQ(Bits(10, 10), onBit);
	EXPECT_EQ(Bits(600, 370), onBit);
	EXPECT_EQ(CoordStack::Get().Size(), 0);
}

TEST_F(PoweredPipeTest, SparkedPipeSwitchesTheNextFrame)
{
	struct Case
	{
		int conductor;
		std::uint32_t before;
		std::uint32_t settled;
		std::uint32_t after;
	};
	// Each settled bit is the trigger bit moved down by three places, for example 0x80000000 to
	// 0x10000000. PT_PSCN then clears the pause and PT_NSCN sets it. PT_INST flips the direction
	// and one colour bit, so 0x40000 becomes 0xC0000.
	const Case cases[] = {
		{ PT_PSCN, red | paused, 0x10000000U, red },
		{ PT_NSCN, red, 0x08000000U, red | paused },
		{ PT_INST, red, 0x04000000U, red ^ reversed ^ 0x80000U },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		sim->pipeTriggerPending = false;
		int pipe = Add(PT_PPIP, 100, 100);
		sim->parts[pipe].tmp = int(c.before);
		sim->parts[pipe].life = 5;
		int spark = Spark(c.conductor, 99, 100, 3);
		Update(spark);
		SCOPED_TRACE(testing::Message() << "conductor " << c.conductor);
		EXPECT_TRUE(sim->pipeTriggerPending);
		// The order matters: the spark only leaves the trigger bit, this step replaces it with the
		// settled one, and only then does the pipe's update change its state. The exact comparison
		// also shows that the trigger bit is gone.
		sim->PrepareStep();
		EXPECT_EQ(Bits(100, 100), c.before | c.settled);
		Update(pipe);
		EXPECT_EQ(Bits(100, 100), c.after);
	}
}

// Both types share the same functions, so the behaviour checked for plain pipe runs through the
// same code here.
TEST_F(PoweredPipeTest, PoweredPipeMovesAndLooksLikeAPipe)
{
	EXPECT_EQ(catalog.elements[PT_PPIP].Update, catalog.elements[PT_PIPE].Update);
	EXPECT_EQ(catalog.elements[PT_PPIP].Graphics, catalog.elements[PT_PIPE].Graphics);
}
