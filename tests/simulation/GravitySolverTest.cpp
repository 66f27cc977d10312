#include "SimulationTestSupport.h"
#include "simulation/GravitySolver.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{
	// The field of an input arrives one exchange later: the first hands it over, the
	// second waits for the worker and takes the result.
	GravityOutput Solve(GravitySolver &solver, const GravityInput &input)
	{
		GravityInput simInput;
		simInput.mass = input.mass;
		simInput.mask = input.mask;
		GravityOutput simOutput;
		solver.Exchange(simOutput, simInput, true);
		solver.Exchange(simOutput, simInput, false);
		return simOutput;
	}
}

TEST(GravitySolverTest, ASingleMassPullsTowardsItself)
{
	GravitySolver solver;
	GravityInput input;
	input.mass[50][70] = 1.0f;
	GravityOutput output = Solve(solver, input);
	EXPECT_NEAR(output.forceX[50][73], -0.6673f * 3.0f / 27.0f, 1e-4f);
	EXPECT_NEAR(output.forceY[50][73], 0.0f, 1e-4f);
	EXPECT_NEAR(output.forceX[50][67], 0.6673f * 3.0f / 27.0f, 1e-4f);
	EXPECT_NEAR(output.forceY[46][70], 0.6673f * 4.0f / 64.0f, 1e-4f);
}

TEST(GravitySolverTest, MaskedBlocksNeitherPullNorFeel)
{
	GravitySolver solver;
	GravityInput input;
	input.mass[50][70] = 1.0f;
	input.mass[10][10] = 100.0f;
	input.mask[10][10] = 0;
	input.mask[50][73] = 0;
	GravityOutput output = Solve(solver, input);
	EXPECT_EQ(output.forceX[50][73], 0.0f);
	EXPECT_EQ(output.forceY[50][73], 0.0f);
	// The shielded mass of 100 adds nothing elsewhere.
	EXPECT_NEAR(output.forceX[50][67], 0.6673f * 3.0f / 27.0f, 1e-4f);
}

TEST(GravitySolverTest, UnchangedInputStartsNoWork)
{
	GravitySolver solver;
	GravityInput simInput;
	GravityOutput simOutput;
	simInput.mass[20][20] = 5.0f;
	solver.Exchange(simOutput, simInput, true);
	// The world's mass grid now holds the solver's old buffer of zeros.
	EXPECT_EQ(simInput.mass[20][20], 0.0f);
	simInput.mass[20][20] = 5.0f;
	solver.Exchange(simOutput, simInput, false);
	EXPECT_LT(simOutput.forceX[20][22], 0.0f);
	// Same input again: nothing is handed over, so no new result swaps in.
	simOutput.forceX[20][22] = 123.0f;
	solver.Exchange(simOutput, simInput, false);
	EXPECT_EQ(simInput.mass[20][20], 5.0f);
	solver.Exchange(simOutput, simInput, false);
	EXPECT_EQ(simOutput.forceX[20][22], 123.0f);
}

TEST(GravitySolverTest, ASolverThatNeverRanIsDestroyedQuietly)
{
	GravitySolver solver;
}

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
	EXPECT_EQ(sim->gravityInput.mask[10][15], 0U);
	EXPECT_EQ(sim->gravityInput.mask[5][5], 0xFFFFFFFFU);
	EXPECT_EQ(sim->gravityInput.mask[21][15], 0xFFFFFFFFU);
}
