// The EMP pulse through the game's frame driver: once per frame, after its last slot.
#include "GameModelTestSupport.h"
#include "simulation/ElementHooks.h"

namespace
{
	int pulses = 0;
	std::uint64_t frameAtPulse = 0;
	const Simulation *pulsedWorld = nullptr;
	// Keeps the real pulse so that CountingPulse can forward to it and the test can put it back.
	void (*installedPulse)(Simulation *, int) = nullptr;

	// Takes its readings before forwarding, so frameAtPulse holds the frame count as the pulse
	// starts.
	void CountingPulse(Simulation *sim, int triggers)
	{
		pulses++;
		frameAtPulse = sim->frameCount;
		pulsedWorld = sim;
		installedPulse(sim, triggers);
	}
}

TEST_F(GameModelTest, SplitFrameSetsOffItsEmpPulseOnceAtItsEnd)
{
	GameModel &m = MakeModel();
	Simulation &sim = m.GetSimulation();
	sim.CreateParticle(-1, 100, 100, PT_PSCN, -1);
	sim.CreateParticle(-1, 101, 100, PT_PSCN, -1);
	sim.CreateParticle(-1, 102, 100, PT_EMP, -1);
	int spark = sim.CreateParticle(-1, 101, 100, PT_SPRK, -1);
	sim.parts[spark].life = 3;
	installedPulse = Element_EMP_Trigger;
	Element_EMP_Trigger = &CountingPulse;
	pulses = 0;
	std::uint64_t frames = sim.frameCount;
	m.UpdateUpTo(spark + 1);
	EXPECT_EQ(sim.empTriggerCount, 1);
	// This bound is still short of MAX_PARTS, so the frame stays open and the counted trigger
	// waits.
	m.UpdateUpTo(2000);
	EXPECT_EQ(pulses, 0);
	m.UpdateUpTo(MAX_PARTS);
	// The hook is global, so it is put back before the checks and later tests get the real pulse.
	Element_EMP_Trigger = installedPulse;
	EXPECT_EQ(pulses, 1);
	EXPECT_EQ(pulsedWorld, &sim);
	EXPECT_EQ(frameAtPulse, frames) << "before the frame is counted";
	EXPECT_EQ(sim.empTriggerCount, 0);
	EXPECT_EQ(host.Count(afterSimEvent), 1u);
}
