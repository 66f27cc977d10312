// A world under Newtonian gravity replays bit for bit in another process: the field must
// not depend on which transform algorithm a planner happens to time fastest.
#include "simulation/Snapshot.h"
#include "common/ChildProcess.h"
#include "../SimulationTestSupport.h"
#include <cstdlib>
#include <memory>
#include <set>

namespace
{
	// A cloud of dust and one of water, pulled together by their own gravity alone, so the
	// mass grid changes every frame and every frame's field steers the next positions.
	std::uint32_t StepGravityWorld()
	{
		TestCatalog();
		auto sim = std::make_unique<Simulation>();
		sim->rng.SetState({ 0x6A5D, 614 });
		sim->gravityMode = GRAV_OFF;
		sim->EnableNewtonianGravity(true);
		for (int y = 120; y < 220; y++)
		{
			for (int x = 150; x < 250; x++)
			{
				sim->CreateParticle(-3, x, y, PT_DUST, -1);
				sim->CreateParticle(-3, x + 220, y + 40, PT_WATR, -1);
			}
		}
		for (int frame = 0; frame < 120; frame++)
		{
			sim->UpdateUpTo(MAX_PARTS);
		}
		return sim->CreateSnapshot()->Hash();
	}
}

// Each of the three processes is a fresh run of this test program, so each plans its
// transforms on its own, as three separate starts of the program would (and none of them
// inherits another's planner state or a worker pool without its threads, as a fork would).
// In a child, the case steps the world and sends its hash back.
TEST(GravityReplayTest, ThreeProcessesStepOneWorldToOneHash)
{
	constexpr const char *channelVariable = "VORLIX_GRAVITY_REPLAY_CHANNEL";
	if (const char *channel = std::getenv(channelVariable))
	{
		std::uint32_t hash = StepGravityWorld();
		ASSERT_EQ(write(std::atoi(channel), &hash, sizeof(hash)), ssize_t(sizeof(hash)));
		return;
	}
	std::vector<ForkedChild> children;
	for (int i = 0; i < 3; i++)
	{
		children.push_back(SpawnTestWithChannel("GravityReplayTest.ThreeProcessesStepOneWorldToOneHash", channelVariable));
		ASSERT_GT(children.back().pid, 0);
	}
	std::set<std::uint32_t> hashes;
	for (auto child : children)
	{
		std::uint32_t hash = 0;
		EXPECT_EQ(read(child.channel, &hash, sizeof(hash)), ssize_t(sizeof(hash)));
		close(child.channel);
		int status = 0;
		waitpid(child.pid, &status, 0);
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
		hashes.insert(hash);
	}
	EXPECT_EQ(hashes.size(), 1U);
}
