/*
 * Checks the hand-over between the world's gravity arrays and the solver, and the mask that
 * gravity walls produce. Switching Newtonian gravity on creates the solver and switching it off
 * removes it; its field reaches the world through Exchange.
 */
#include "SimulationTestSupport.h"
#include "simulation/GravitySolver.h"

namespace
{
	using NewtonianGravityTest = WorldTest;
}

TEST_F(NewtonianGravityTest, SwitchingOnKeepsTheInputAndOffZeroesTheField)
{
	sim->gravityInput.mass[30][30] = 2.0f;
	sim->EnableNewtonianGravity(true);
	ASSERT_NE(sim->gravitySolver, nullptr);
	EXPECT_FALSE(sim->gravityInputDirty);
	EXPECT_EQ(sim->gravityInput.mass[30][30], 2.0f);
	// The next exchange brings the field of the handed-over masses.
	sim->gravitySolver->Exchange(sim->gravityOutput, sim->gravityInput, false);
	// The mass sits in column 30, so column 28 is pulled towards larger x.
	EXPECT_GT(sim->gravityOutput.forceX[30][28], 0.0f);
	EXPECT_GT(sim->GetSample(28 * CELL, 30 * CELL).gravityX, 0.0f);
	sim->EnableNewtonianGravity(false);
	EXPECT_EQ(sim->gravitySolver, nullptr);
	EXPECT_TRUE(sim->gravityInputDirty);
	EXPECT_EQ(sim->gravityOutput.forceX[30][28], 0.0f);
	EXPECT_EQ(sim->GetSample(28 * CELL, 30 * CELL).gravityX, 0.0f);
}

TEST_F(NewtonianGravityTest, GravityWallsShieldTheBlocksTheyEnclose)
{
	for (int b = 10; b <= 20; b++)
	{
		sim->wallMap[10][b] = WL_GRAV;
		sim->wallMap[20][b] = WL_GRAV;
		sim->wallMap[b][10] = WL_GRAV;
		sim->wallMap[b][20] = WL_GRAV;
	}
	sim->RebuildGravityMask();
	EXPECT_EQ(sim->gravityInput.mask[15][15], 0U);
	// The wall blocks themselves are masked too; row 21, just outside the ring, is not.
	EXPECT_EQ(sim->gravityInput.mask[10][15], 0U);
	EXPECT_EQ(sim->gravityInput.mask[5][5], 0xFFFFFFFFU);
	EXPECT_EQ(sim->gravityInput.mask[21][15], 0xFFFFFFFFU);
}
