/*
 * Checks the starting values of a new world's air field, then that Clear zeroes pressure and
 * velocity but keeps the heat.
 */
#include "SimulationTestSupport.h"
#include "simulation/AirField.h"

namespace
{
	using AirFieldTest = WorldTest;
}

TEST_F(AirFieldTest, StartsAtRestWithTheNormalisedKernel)
{
	const AirField &air = *sim->airField;
	EXPECT_EQ(air.airMode, AIR_ON);
	EXPECT_FLOAT_EQ(air.ambientAirTemp, 295.15f);
	// Centre, edge and corner weights: 0.6193 + 4 * 0.0838 + 4 * 0.0113 comes to about 1.
	EXPECT_FLOAT_EQ(air.kernel[1][1], 0.6193470f);
	EXPECT_FLOAT_EQ(air.kernel[0][1], 0.08381949f);
	EXPECT_FLOAT_EQ(air.kernel[2][2], 0.011343736f);
	EXPECT_EQ(air.airBlockMap[40][40], 0);
}

TEST_F(AirFieldTest, ClearLeavesTheHeat)
{
	sim->pressure[3][4] = 10.0f;
	sim->velocityX[3][4] = 1.0f;
	sim->velocityY[3][4] = -1.0f;
	sim->ambientHeat[3][4] = 400.0f;
	sim->airField->Clear();
	EXPECT_EQ(sim->pressure[3][4], 0.0f);
	EXPECT_EQ(sim->velocityX[3][4], 0.0f);
	EXPECT_EQ(sim->velocityY[3][4], 0.0f);
	EXPECT_EQ(sim->ambientHeat[3][4], 400.0f);
}
