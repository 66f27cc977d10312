// Field values come from measured FFT plans and are compared within a tolerance; the
// shielded blocks are exactly 0.
#include "simulation/GravitySolver.h"
#include "simulation/SimulationCatalog.h"
#include "../SimulationTestSupport.h"

namespace
{
using SimulationGravityTest = WorldTest;

TEST_F(SimulationGravityTest, SwitchingOnKeepsTheWorldsInput)
{
	sim->gravityInput.mass[40][60] = 2.0f;
	sim->gravityInput.mask[3][3] = 0;
	sim->EnableNewtonianGravity(true);
	ASSERT_NE(sim->gravitySolver, nullptr);
	EXPECT_FALSE(sim->gravityInputDirty);
	EXPECT_EQ(sim->gravityInput.mass[40][60], 2.0f);
	EXPECT_EQ(sim->gravityInput.mask[3][3], 0U);

	// Switching on again changes nothing.
	GravitySolver *solver = sim->gravitySolver.get();
	sim->EnableNewtonianGravity(true);
	EXPECT_EQ(sim->gravitySolver.get(), solver);
}

TEST_F(SimulationGravityTest, FrameExchangesDeliverTheFieldOneFrameLate)
{
	sim->EnableNewtonianGravity(true);
	auto frame = [&] {
		sim->ExchangeGravity();
		// What the particle pass does: the masses of this frame.
		sim->gravityInput.mass.Fill(0.0f);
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
	EXPECT_EQ(sim->gravityInput.mask[40][60], 0U);
	EXPECT_EQ(sim->gravityInput.mask[30][60], 0U);
	EXPECT_NE(sim->gravityInput.mask[40][80], 0U);

	sim->EnableNewtonianGravity(true);
	for (int frame = 0; frame < 3; frame++)
	{
		sim->ExchangeGravity();
		sim->gravityInput.mass.Fill(0.0f);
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

TEST_F(SimulationGravityTest, SwitchingOffZeroesTheField)
{
	sim->EnableNewtonianGravity(true);
	for (int frame = 0; frame < 3; frame++)
	{
		sim->ExchangeGravity();
		sim->gravityInput.mass[40][60] = 1.0f;
	}
	ASSERT_NE(sim->gravityOutput.forceX[40][63], 0.0f);
	sim->EnableNewtonianGravity(false);
	EXPECT_EQ(sim->gravitySolver, nullptr);
	EXPECT_TRUE(sim->gravityInputDirty);
	EXPECT_EQ(sim->gravityOutput.forceX[40][63], 0.0f);
	EXPECT_EQ(sim->gravityOutput.forceY[43][60], 0.0f);

	// Without a solver the exchange is a no-op and keeps the dirty flag for the next one.
	sim->ExchangeGravity();
	EXPECT_TRUE(sim->gravityInputDirty);
}
}
