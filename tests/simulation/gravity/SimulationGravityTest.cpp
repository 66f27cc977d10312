// The gravity exchange of the frame step. Field values are compared with the exact sums
// within the transforms' rounding; the shielded blocks are exactly 0.
#include "simulation/GravitySolver.h"
#include "simulation/SimulationCatalog.h"
#include "../SimulationTestSupport.h"

namespace
{
using SimulationGravityTest = WorldTest;

TEST_F(SimulationGravityTest, FrameExchangesDeliverTheFieldOneFrameLate)
{
	sim->EnableNewtonianGravity(true);
	auto frame = [&] {
		sim->PrepareStep();
		// What the particle pass does: the masses of this frame.
		sim->gravityInput.mass[40][60] = 1.0f;
	};
	frame();
	frame();
	EXPECT_EQ(sim->gravityOutput.forceX[40][63], 0.0f);
	frame();
	EXPECT_NEAR(sim->gravityOutput.forceX[40][63], -0.0741444f, 2e-5f);
	EXPECT_NEAR(sim->GravityAt(63 * CELL, 40 * CELL, 0.0f, 1.0f).x, -0.0741444f, 2e-5f);
}

TEST_F(SimulationGravityTest, GravityWallsShieldWhatTheyEnclose)
{
	for (int x = 50; x <= 70; x++)
	{
		sim->wallMap[30][x] = WL_GRAV;
		sim->wallMap[50][x] = WL_GRAV;
	}
	for (int y = 30; y <= 50; y++)
	{
		sim->wallMap[y][50] = WL_GRAV;
		sim->wallMap[y][70] = WL_GRAV;
	}
	sim->RebuildGravityMask();

	sim->EnableNewtonianGravity(true);
	for (int frame = 0; frame < 3; frame++)
	{
		sim->PrepareStep();
		sim->gravityInput.mass[40][90] = 5.0f;
		sim->gravityInput.mass[40][55] = 5.0f;
	}
	for (int y = 30; y <= 50; y++)
	{
		for (int x = 50; x <= 70; x++)
		{
			ASSERT_EQ(sim->gravityOutput.forceX[y][x], 0.0f) << x << "," << y;
			ASSERT_EQ(sim->gravityOutput.forceY[y][x], 0.0f) << x << "," << y;
		}
	}
	// Only the mass outside pulls on the open world.
	EXPECT_NEAR(sim->gravityOutput.forceX[40][93], 5.0f * -0.0741444f, 1e-4f);
	EXPECT_NEAR(sim->gravityOutput.forceX[40][75], 5.0f * 0.6673f * 15.0f / 3375.0f, 1e-4f);
}
}
