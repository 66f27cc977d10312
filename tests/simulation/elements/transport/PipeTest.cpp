// Pipes: the casing, the exit, the colouring, transport, release and intake.
#include "../ElementTestSupport.h"
#include "simulation/elements/PIPE.h"

namespace
{
	constexpr std::uint32_t Waiting = 0x20000;
	// The two colour bits have to be compared together: the bit of Red is also set in Blue, so
	// testing that bit alone would take one for the other.
	constexpr std::uint32_t ColourMask = 0xC0000;
	constexpr std::uint32_t Red = 0x40000;
	constexpr std::uint32_t Blue = 0xC0000;
	constexpr int Row = 100;
	constexpr int FirstX = 100;
	constexpr int LastX = 110;
}

class PipeTest : public ElementTest
{
protected:
	// Holds particle indices, not positions, with the leftmost cell first.
	int pipes[LastX - FirstX + 1];

	// Valid only from FirstX to LastX, as the index is not checked.
	Particle &PipeAt(int x)
	{
		return sim->parts[pipes[x - FirstX]];
	}

	void DrawPipe()
	{
		for (int x = FirstX; x <= LastX; x++)
		{
			pipes[x - FirstX] = Add(PT_PIPE, x, Row);
		}
	}

	// The pipe after its casing is built, its exit at (111, 100) erased and the colouring has
	// reached its far end.
	void BuildPipe()
	{
		// The first 59 frames build the casing. After the exit opens, the cell beside it is
		// coloured by frame 49 and each further cell three frames later. The far end is ten cells
		// on, so 49 + 10 * 3 = 79.
		DrawPipe();
		Frames(59);
		sim->DeleteParticleAt(LastX + 1, Row);
		Frames(79);
	}

	// A running red pipe cell at (200, 200) among bricks.
	int RunningCell()
	{
		// The square covers the middle too, so that brick is removed before the pipe is placed.
		// The closed ring leaves nothing to take in and no room for a release until a test opens a
		// cell.
		Fill(PT_BRCK, 199, 199, 201, 201);
		sim->RemoveParticle(ID(sim->pmap[200][200]));
		int cell = Add(PT_PIPE, 200, 200);
		sim->parts[cell].tmp = int(Red);
		sim->parts[cell].life = 0;
		return cell;
	}
};

// The order matters to the tests below that choose a direction by number: index 6 is (1, 0), the
// cell to the right, and 7 - 6 = 1 is its opposite, (-1, 0).
TEST_F(PipeTest, OffsetsAreTheNeighbourScanAndOppositesPair)
{
	int k = 0;
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			if (dx || dy)
			{
				EXPECT_EQ(Element_PIPE_offsets[k].x, dx);
				EXPECT_EQ(Element_PIPE_offsets[k].y, dy);
				EXPECT_EQ(Element_PIPE_offsets[7 - k].x, -dx);
				EXPECT_EQ(Element_PIPE_offsets[7 - k].y, -dy);
				k++;
			}
		}
	}
}

TEST_F(PipeTest, BuildsItsCasingThenWaitsForAnExit)
{
	DrawPipe();
	Frames(49);
	EXPECT_EQ(Count(PT_BRCK), 0) << "bricks from life 10 on";
	Frames(10);
	for (int x = FirstX; x <= LastX; x++)
	{
		EXPECT_TRUE(std::uint32_t(PipeAt(x).tmp) & Waiting) << x;
		// Looks two pixels out in each direction, so a gap in the casing or at its corners is
		// noticed.
		for (int dx = -2; dx <= 2; dx++)
		{
			for (int dy = -2; dy <= 2; dy++)
			{
				EXPECT_NE(sim->pmap[Row + dy][x + dx], 0);
			}
		}
	}
	// Without an opening the pipe may wait for any number of frames, and five more must not start
	// the colouring.
	Frames(5);
	EXPECT_EQ(PipeAt(LastX).life, 0) << "no exit yet";

	sim->DeleteParticleAt(LastX + 1, Row);
	Frames(1);
	EXPECT_EQ(PipeAt(LastX).life, 50);
	EXPECT_EQ(PipeAt(LastX - 1).life, 0);
	Frames(48);
	EXPECT_EQ(std::uint32_t(PipeAt(LastX).tmp) & ColourMask, Red);
	EXPECT_EQ(PipeAt(LastX).life, 6);
	// The colour passes on three frames later, and the next cell gets the other colour. The
	// waiting mark has to go at the same time.
	Frames(3);
	EXPECT_EQ(std::uint32_t(PipeAt(LastX - 1).tmp) & ColourMask, Blue);
	EXPECT_EQ(PipeAt(LastX - 1).life, 6);
	EXPECT_FALSE(std::uint32_t(PipeAt(LastX - 1).tmp) & Waiting);
}

TEST_F(PipeTest, CarriesAParticleToItsExit)
{
	BuildPipe();
	for (int x = FirstX; x <= LastX; x++)
	{
		ASSERT_NE(std::uint32_t(PipeAt(x).tmp) & ColourMask, 0u) << x;
	}
	// The load is written straight into the far end: ctype holds the type and tmp2 the life that
	// the released grain must show.
	PipeAt(FirstX).ctype = PT_DUST;
	PipeAt(FirstX).tmp2 = 33;
	// Stops at the first frame that shows the grain, while it still lies in the exit cell. The
	// limit keeps a blocked pipe from looping forever.
	for (int k = 0; k < 100 && !Count(PT_DUST); k++)
	{
		Frames(1);
	}
	ASSERT_EQ(Count(PT_DUST), 1);
	EXPECT_EQ(TypeAt(LastX + 1, Row), PT_DUST);
	EXPECT_EQ(sim->parts[ID(sim->pmap[Row][LastX + 1])].life, 33);
}

TEST_F(PipeTest, PushMovesAtMostTwoCellsAndOncePerFrame)
{
	BuildPipe();
	PipeAt(FirstX).ctype = PT_DUST;
	// A single update carries the load past FirstX + 1 to FirstX + 2.
	Update(pipes[0]);
	EXPECT_EQ(PipeAt(FirstX).ctype, 0);
	EXPECT_EQ(PipeAt(FirstX + 1).ctype, 0);
	EXPECT_EQ(PipeAt(FirstX + 2).ctype, PT_DUST);
	Frames(1);
	EXPECT_EQ(PipeAt(FirstX + 2).ctype, PT_DUST) << "received later in the order: not pushed again";
}

TEST_F(PipeTest, DisabledStoredTypeIsLost)
{
	int cell = RunningCell();
	sim->parts[cell].ctype = PT_DUST;
	catalog.elements[PT_DUST].Enabled = 0;
	Update(cell);
	EXPECT_EQ(sim->parts[cell].ctype, 0);
}

TEST_F(PipeTest, NoReleaseOrIntakeAmongItsOwnType)
{
	Fill(PT_PIPE, 199, 199, 201, 201);
	int cell = ID(sim->pmap[200][200]);
	sim->parts[cell].tmp = int(Red);
	sim->parts[cell].life = 0;
	RNG before = Replay();
	Update(cell);
	EXPECT_EQ(sim->rng.GetState(), before.GetState()) << "no neighbour of another type, no draw";
}

TEST_F(PipeTest, DrawsInAMovableNeighbour)
{
	int cell = RunningCell();
	sim->RemoveParticle(ID(sim->pmap[200][201]));
	int dust = Add(PT_DUST, 201, 200);
	sim->parts[dust].life = 12;
	sim->parts[dust].temp = 400.0f;
	// The low three bits of the draw choose the direction, and 6 points at the cell on the right,
	// the one place where dust replaces the brick.
	SeedWhere([](RNG &r) { return (r.Next() & 7) == 6; });
	Update(cell);
	EXPECT_EQ(sim->parts[dust].type, 0);
	EXPECT_EQ(sim->parts[cell].ctype, PT_DUST);
	EXPECT_EQ(sim->parts[cell].tmp2, 12);
	EXPECT_FLOAT_EQ(sim->parts[cell].temp, 400.0f);
}

TEST_F(PipeTest, ReleasesIntoAFreeNeighbourWithThePipesTemperature)
{
	int cell = RunningCell();
	sim->RemoveParticle(ID(sim->pmap[200][201]));
	Particle &pipe = sim->parts[cell];
	pipe.ctype = PT_DUST;
	pipe.tmp2 = 33;
	pipe.tmp3 = 4;
	pipe.temp = 500.0f;
	// One draw is passed over before the direction is chosen, unlike in the intake test above.
	SeedWhere([](RNG &r) { return (r(), (r.Next() & 7) == 6); });
	Update(cell);
	ASSERT_EQ(TypeAt(201, 200), PT_DUST);
	const Particle &released = sim->parts[ID(sim->pmap[200][201])];
	// Storage fields map back on release: tmp2 becomes life and tmp3 becomes tmp. The temperature
	// is the pipe's own.
	EXPECT_EQ(released.life, 33);
	EXPECT_EQ(released.tmp, 4);
	EXPECT_FLOAT_EQ(released.temp, 500.0f);
	EXPECT_FLOAT_EQ(released.vx, 0.0f);
	EXPECT_EQ(pipe.ctype, 0);
}

TEST_F(PipeTest, EnergyParticleRunningIntoAnEmptyPipeIsCopied)
{
	int cell = RunningCell();
	int photon = Add(PT_PHOT, 203, 200);
	sim->parts[photon].ctype = 0x3FFFFFFF;
	Particle source = sim->parts[photon];
	ASSERT_NE(Element_PIPE_StoreParticle, nullptr);
	// The hook only fills the pipe and leaves the source alive, so removing the particle is up to
	// the caller. The ctype is kept in tmp4, because the pipe's own ctype holds the carried type.
	Element_PIPE_StoreParticle(sim.get(), source, sim->parts[cell]);
	EXPECT_EQ(sim->parts[cell].ctype, PT_PHOT);
	EXPECT_EQ(sim->parts[cell].tmp4, 0x3FFFFFFF);
	EXPECT_EQ(sim->parts[photon].type, PT_PHOT);
}

TEST_F(PipeTest, CarriedParticleIsDrawnWithItsOwnLook)
{
	int cell = RunningCell();
	Look empty = Graphics(cell);
	EXPECT_EQ(empty.red, 50);
	EXPECT_EQ(empty.green, 1);
	sim->parts[cell].ctype = PT_DUST;
	Look full = Graphics(cell);
	EXPECT_EQ(full.red, catalog.elements[PT_DUST].Colour.Red);
	EXPECT_EQ(full.green, catalog.elements[PT_DUST].Colour.Green);
	EXPECT_EQ(full.result, 0);
}
