// The frame step must not allocate: this test executable counts the global allocations
// made while a counter is armed.
#include "FrameTestSupport.h"
#include "support/AllocationCounter.h"

namespace
{
	// Adds a counted section to the frame fixture. Each test builds its scene and runs a few
	// frames before counting, so one-time allocations of the first frames are left out.
	class FrameAllocationTest : public FrameTest
	{
	protected:
		// The allocations made on any thread while steps runs.
		template<class Steps>
		int AllocationsDuring(Steps steps)
		{
			// The counter is reset before it is armed and read after it is disarmed. The steps
			// should hold no test expectations, since reporting a failure could itself allocate.
			allocations = 0;
			countingAllocations = true;
			steps();
			countingAllocations = false;
			return allocations.load();
		}
	};
}

TEST_F(FrameAllocationTest, FramesOfABusyWorldAllocateNothing)
{
	sim->aheat_enable = 1;
	Fill(PT_DMND, 100, 300, 500, 302);
	Fill(PT_DUST, 120, 200, 180, 260);
	Fill(PT_WATR, 200, 200, 260, 260);
	Fill(PT_GAS, 300, 150, 360, 210);
	Fill(PT_PLEX, 400, 280, 420, 299);
	Add(PT_CLNE, 450, 250);
	Add(PT_WATR, 451, 250);
	Add(PT_LOVE, 50, 50);
	// With four cells to a block, this one starts at (420, 288), on the right edge of the PT_PLEX
	// fill.
	sim->pressure[72][105] = 3.0f;
	Frames(2);
	EXPECT_EQ(AllocationsDuring([&] {
		Frames(20);
		// After 20 whole frames, one more is run in two pieces, so stopping and resuming inside a
		// frame is counted too.
		sim->UpdateUpTo(1000);
		sim->UpdateUpTo(MAX_PARTS);
	}), 0);
}

TEST_F(FrameAllocationTest, FramesWithAnEmpPulseAllocateNothing)
{
	Fill(PT_METL, 100, 200, 300, 200);
	Fill(PT_PSCN, 100, 201, 300, 201);
	Fill(PT_SWCH, 100, 202, 300, 202);
	Fill(PT_WIFI, 100, 203, 300, 203);
	Fill(PT_SOAP, 350, 100, 400, 150);
	sim->pressure[30][90] = 4.0f;
	// Places 11 particles, x 100 to 300, directly above the metal row.
	for (int x = 100; x <= 300; x += 20)
	{
		Add(PT_EMP, x, 199);
	}
	Frames(1);
	EXPECT_EQ(AllocationsDuring([&] {
		for (int k = 0; k < 12; k++)
		{
			// A spark is tried at the start of the PT_PSCN row before each frame, so that
			// conduction keeps going during the count.
			sim->CreateParticle(-1, 100, 201, PT_SPRK, -1);
			sim->UpdateUpTo(MAX_PARTS);
		}
	}), 0);
	// None of these three types is in the starting scene, so finding one shows that the frames
	// changed the conductors. Without this, a count of zero allocations could come from pulse code
	// that did not run.
	EXPECT_GT(Count(PT_BREC) + Count(PT_BMTL) + Count(PT_NTCT), 0) << "the pulses ran";
}

TEST_F(FrameAllocationTest, FramesOfGrowingAndBurstingElementsAllocateNothing)
{
	Fill(PT_DMND, 100, 300, 500, 302);
	Fill(PT_MERC, 120, 260, 180, 299);
	Fill(PT_GEL, 200, 260, 260, 299);
	Fill(PT_EXOT, 300, 260, 340, 299);
	Fill(PT_QRTZ, 360, 290, 380, 299);
	Fill(PT_METL, 400, 299, 440, 299);
	Fill(PT_SHLD1, 400, 298, 440, 298);
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		Particle &part = sim->parts[i];
		if (part.type == PT_MERC)
		{
			part.temp = 3000.0f;
		}
		if (part.type == PT_QRTZ)
		{
			part.tmp = 5;
		}
	}
	for (int k = 0; k < 10; k++)
	{
		int cycle = Add(PT_TRON, 100 + k * 40, 100);
		sim->parts[cycle].tmp2 = 20;
		int sing = Add(PT_SING, 120 + k * 40, 50);
		// The short life makes the singularities end within the run, which the count of 0 at the
		// end confirms.
		sim->parts[sing].life = 2;
		sim->parts[sing].tmp = 100;
	}
	sim->CreateParticle(-1, 450, 200, PT_STKM2, -1);
	Frames(2);
	EXPECT_EQ(AllocationsDuring([&] {
		for (int k = 0; k < 20; k++)
		{
			// At k 0, 5, 10 and 15 the metal is sparked and the second stickman removed. Nothing
			// here creates it again, so its return has to happen inside the counted frames.
			if (k % 5 == 0)
			{
				sim->CreateParticle(-1, 400, 299, PT_SPRK, -1);
				for (int i = 0; i <= sim->lastActiveIndex; i++)
				{
					if (sim->parts[i].type == PT_STKM2)
					{
						sim->RemoveParticle(i);
					}
				}
			}
			sim->UpdateUpTo(MAX_PARTS);
		}
	}), 0);
	EXPECT_EQ(Count(PT_SING), 0) << "the singularities burst";
	EXPECT_EQ(Count(PT_STKM2), 1) << "the second stickman came back";
}

TEST_F(FrameAllocationTest, FramesOfPistonsSensorsRaysAndSwitchedPipesAllocateNothing)
{
	Fill(PT_DMND, 100, 300, 500, 302);
	Fill(PT_PSCN, 100, 250, 160, 250);
	Fill(PT_PSTN, 110, 248, 110, 249);
	Fill(PT_FRME, 105, 247, 115, 247);
	Fill(PT_DUST, 105, 240, 115, 246);
	Add(PT_CRAY, 130, 249);
	Add(PT_DRAY, 140, 249);
	Add(PT_FRAY, 150, 249);
	Fill(PT_PPIP, 161, 250, 260, 250);
	Fill(PT_DUST, 300, 250, 340, 299);
	for (int type : { PT_DTEC, PT_TSNS, PT_LSNS, PT_VSNS, PT_PSNS })
	{
		// The remainder keeps x between 300 and 339, so the sensors stand inside the dust block.
		int sensor = Add(type, 300 + type % 40, 280);
		sim->parts[sensor].tmp2 = 25;
		sim->parts[sensor].ctype = PT_DUST;
	}
	Add(PT_LDTC, 350, 299);
	Add(PT_BRCK, 400, 299);
	Add(PT_DMG, 400, 297);
	Add(PT_GBMB, 420, 297);
	Add(PT_RPEL, 440, 299);
	// The first frame with a flood gives this thread its coordinate stack.
	sim->CreateParticle(-1, 100, 250, PT_SPRK, -1);
	Frames(8);
	int pipeSwitches = 0;
	EXPECT_EQ(AllocationsDuring([&] {
		for (int k = 0; k < 40; k++)
		{
			// Sparks at k 0, 8, 16, 24 and 32 drive the piston and the pipe again while
			// allocations are counted.
			if (k % 8 == 0)
			{
				sim->CreateParticle(-1, 100, 250, PT_SPRK, -1);
			}
			sim->UpdateUpTo(MAX_PARTS);
			// Preparing a frame clears this flag, so it is sampled after each frame; the sum is
			// the number of frames that ended with a switch pending.
			pipeSwitches += sim->pipeTriggerPending;
		}
	}), 0);
	EXPECT_GT(pipeSwitches, 1) << "the pipe was switched while counting";
	// The scene starts with two PT_PSTN particles, at y 248 and 249, so a larger count means that
	// more were added.
	EXPECT_GT(Count(PT_PSTN), 2) << "the piston extended";
	EXPECT_EQ(Count(PT_DMG), 0) << "the damage bomb went off";
}

TEST_F(FrameAllocationTest, FramesOfVirusMetalsLithiumAndFightersAllocateNothing)
{
	Fill(PT_DMND, 100, 300, 500, 302);
	Fill(PT_DUST, 120, 260, 180, 299);
	Fill(PT_VIRS, 120, 258, 180, 259);
	Fill(PT_HEAC, 200, 280, 240, 299);
	Fill(PT_INSL, 210, 279, 230, 279);
	Fill(PT_PTNM, 250, 295, 260, 299);
	Fill(PT_SMKE, 250, 290, 260, 294);
	Fill(PT_GOLD, 270, 299, 290, 299);
	Fill(PT_TUNG, 270, 298, 290, 298);
	Fill(PT_SLCN, 300, 280, 320, 299);
	Fill(PT_LITH, 330, 290, 340, 299);
	Fill(PT_WATR, 330, 280, 340, 289);
	Fill(PT_VIBR, 350, 290, 360, 299);
	Fill(PT_RFRG, 370, 200, 400, 230);
	Fill(PT_RSST, 410, 290, 420, 299);
	Add(PT_POLO, 430, 299);
	for (int k = 0; k < 5; k++)
	{
		Add(PT_PROT, 100 + k * 10, 100);
		Add(PT_GRVT, 100 + k * 10, 120);
	}
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		if (sim->parts[i].type == PT_VIBR)
		{
			sim->parts[i].tmp = 1001;
		}
	}
	sim->CreateParticle(-1, 450, 280, PT_STKM, -1);
	for (int k = 0; k < 10; k++)
	{
		// Ten fighters in one row, x 150 to 420 in steps of 30.
		sim->CreateParticle(-1, 150 + k * 30, 230, PT_FIGH, -1);
	}
	Frames(8);
	EXPECT_EQ(AllocationsDuring([&] {
		for (int k = 0; k < 40; k++)
		{
			sim->UpdateUpTo(MAX_PARTS);
		}
	}), 0);
	// The virus starts as 61 columns by 2 rows, 122 particles. Both types are added because
	// PT_VRSS is not in the starting scene and would otherwise hide part of the spread.
	EXPECT_GT(Count(PT_VIRS) + Count(PT_VRSS), 122) << "the virus spread";
	// The scene places no PT_H2; the water lies directly on top of the lithium, y 289 against 290,
	// so they touch from the start.
	EXPECT_GT(Count(PT_H2), 0) << "the lithium met the water";
}
