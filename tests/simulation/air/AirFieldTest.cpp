/*
 * Drives the air and heat steps on small hand-made fields and checks single blocks afterwards.
 * UpdateAir stands for five stages in a fixed order: edge damping, stopping at walls, divergence,
 * pressure gradient, then smoothing with advection; several tests call one stage alone. UpdateHeat
 * moves the ambient heat and adds the lift of warm air to the velocities. The fields belong to the
 * world, while modes, block maps and kernel belong to its AirField, and both are indexed by row
 * and then column.
 */
#include "simulation/AirField.h"
#include "simulation/ElementNumbers.h"
#include "../SimulationTestSupport.h"
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
class AirFieldTest : public WorldTest
{
protected:
	// The base class has built the world by the time this reference is bound.
	AirField &air = *sim->airField;

	// A field with something everywhere, inside the clamp range.
	void FillVaried()
	{
		for (int y = 0; y < YCELLS; y++)
		{
			for (int x = 0; x < XCELLS; x++)
			{
				// Pressure runs from -20 to 20, the velocities from -2 to at most 2.5 and the heat
				// from 250 to 346, so no clamp changes a value.
				sim->pressure[y][x] = float((x * 7 + y * 3) % 41) - 20.0f;
				sim->velocityX[y][x] = float((x * 5 + y * 11) % 17) * 0.25f - 2.0f;
				sim->velocityY[y][x] = float((x * 13 + y * 2) % 19) * 0.25f - 2.0f;
				sim->ambientHeat[y][x] = 250.0f + float((x * 3 + y * 17) % 97);
			}
		}
	}
};

TEST_F(AirFieldTest, KernelIsTheNormalisedGaussian)
{
	// The nine weights add up to 1: 0.6193 + 4 * 0.0838 + 4 * 0.0113. Smoothing therefore leaves a
	// uniform field as it is.
	EXPECT_FLOAT_EQ(air.kernel[1][1], 0.6193470f);
	for (auto [j, i] : { std::pair{ 0, 1 }, { 2, 1 }, { 1, 0 }, { 1, 2 } })
	{
		EXPECT_FLOAT_EQ(air.kernel[j][i], 0.08381949f);
	}
	for (auto [j, i] : { std::pair{ 0, 0 }, { 0, 2 }, { 2, 0 }, { 2, 2 } })
	{
		EXPECT_FLOAT_EQ(air.kernel[j][i], 0.011343736f);
	}
}

TEST_F(AirFieldTest, NoUpdateLeavesPressureAndVelocityWhileHeatStillMoves)
{
	// Without gravity the rising air adds nothing, so only the heat may change.
	sim->gravityMode = GRAV_OFF;
	sim->aheat_enable = 1;
	air.airMode = AIR_NOUPDATE;
	// A blocked block would stop the air around it in a normal step, so the comparison also shows
	// that this stage is left out.
	air.airBlockMap[40][70] = 1;
	FillVaried();
	auto pressure = std::make_unique<float[]>(NCELL);
	auto velocityX = std::make_unique<float[]>(NCELL);
	auto velocityY = std::make_unique<float[]>(NCELL);
	std::memcpy(pressure.get(), sim->pressure, sizeof(sim->pressure));
	std::memcpy(velocityX.get(), sim->velocityX, sizeof(sim->velocityX));
	std::memcpy(velocityY.get(), sim->velocityY, sizeof(sim->velocityY));
	float heatBefore = sim->ambientHeat[50][60];

	for (int frame = 0; frame < 3; frame++)
	{
		air.UpdateAir();
		air.UpdateHeat();
	}

	// Compares the bytes, so even a change in the last bit or in the sign of a zero is found.
	EXPECT_EQ(std::memcmp(pressure.get(), sim->pressure, sizeof(sim->pressure)), 0);
	EXPECT_EQ(std::memcmp(velocityX.get(), sim->velocityX, sizeof(sim->velocityX)), 0);
	EXPECT_EQ(std::memcmp(velocityY.get(), sim->velocityY, sizeof(sim->velocityY)), 0);
	EXPECT_NE(sim->ambientHeat[50][60], heatBefore);
}

TEST_F(AirFieldTest, EdgeDampingScalesTheTwoOutermostRingsOnce)
{
	struct Case
	{
		int row;
		float expected;
	};
	// Rows 0, 1, 94 and 95 are damped by both the column and the row pass.
	for (Case c : { Case{ 48, 80.0f }, { 2, 80.0f }, { 93, 80.0f }, { 0, 64.0f }, { 1, 64.0f }, { 94, 64.0f }, { 95, 64.0f } })
	{
		// Damping multiplies what is there, so each case has to start from an empty field.
		air.Clear();
		sim->pressure[c.row][0] = 100.0f;
		sim->velocityX[c.row][0] = 100.0f;
		air.DampEdges();
		// One pass leaves 100 * 0.8 = 80, and two leave 100 * 0.8 * 0.8 = 64. Velocity loses less:
		// 90 after one pass and 81 after both.
		EXPECT_EQ(sim->pressure[c.row][0], c.expected) << "row " << c.row;
		EXPECT_FLOAT_EQ(sim->velocityX[c.row][0], c.expected == 80.0f ? 90.0f : 81.0f) << "row " << c.row;
	}
	air.Clear();
	// Column 2 is the first one inside the damped rings.
	sim->pressure[48][2] = 100.0f;
	air.DampEdges();
	EXPECT_EQ(sim->pressure[48][2], 100.0f);
}

TEST_F(AirFieldTest, SmoothingChangesTheDampedEdgeFurther)
{
	sim->pressure[48][0] = 100.0f;
	air.UpdateAir();
	// Damping alone would leave 80; the later stages of the full step move the value on.
	EXPECT_NE(sim->pressure[48][0], 80.0f);
	EXPECT_GT(sim->pressure[48][0], 0.0f);
	// Column 0 lies outside the smoothing window, so its neighbour learns nothing of it.
	EXPECT_EQ(sim->pressure[48][1], 0.0f);
}

TEST_F(AirFieldTest, WallStopsTheAirOnBothSides)
{
	for (int y = 38; y <= 42; y++)
	{
		for (int x = 58; x <= 62; x++)
		{
			sim->velocityX[y][x] = 3.0f;
			sim->velocityY[y][x] = -2.0f;
		}
	}
	air.airBlockMap[40][60] = 1;
	// The horizontal speed is cleared in the wall's row and the vertical one in its column, each
	// one block to either side. Air that slides along the wall keeps its speed, as the two checks
	// at the end show.
	air.StopAirAtWalls();
	for (int x : { 59, 60, 61 })
	{
		EXPECT_EQ(sim->velocityX[40][x], 0.0f) << x;
	}
	for (int y : { 39, 40, 41 })
	{
		EXPECT_EQ(sim->velocityY[y][60], 0.0f) << y;
	}
	EXPECT_EQ(sim->velocityX[39][60], 3.0f);
	EXPECT_EQ(sim->velocityY[40][59], -2.0f);

	// The pressure step puts air back in motion next to the wall; the gradient step stops
	// it again.
	sim->pressure[40][58] = 50.0f;
	sim->pressure[39][60] = 50.0f;
	// The pressure set beside the wall would push air into it, so this stage has to clear the same
	// blocks again. Column 57 lies out of the wall's reach and does change.
	air.ApplyPressureGradient();
	EXPECT_EQ(sim->velocityX[40][59], 0.0f);
	EXPECT_EQ(sim->velocityY[41][60], 0.0f);
	EXPECT_NE(sim->velocityX[40][57], 3.0f);
}

TEST_F(AirFieldTest, NanVelocityBecomesTheUpperLimit)
{
	float nan = std::numeric_limits<float>::quiet_NaN();
	// A sum with NaN in it is NaN, so without the limit a single bad block would spread to its
	// neighbours through smoothing.
	sim->velocityX[50][50] = nan;
	sim->velocityY[20][30] = nan;
	air.UpdateAir();
	EXPECT_EQ(sim->velocityX[50][50], 256.0f);
	EXPECT_EQ(sim->velocityY[20][30], 256.0f);

	// The heat step clamps the velocities in place too.
	sim->velocityX[60][80] = nan;
	sim->ambientHeat[60][80] = nan;
	air.UpdateHeat();
	EXPECT_EQ(sim->velocityX[60][80], 256.0f);
	EXPECT_EQ(sim->ambientHeat[60][80], MAX_TEMP);
}

TEST_F(AirFieldTest, AirModesDropTheirShare)
{
	struct Case
	{
		int mode;
		bool keepsPressure;
		bool keepsVelocity;
	};
	for (Case c : { Case{ AIR_ON, true, true }, { AIR_PRESSUREOFF, false, true }, { AIR_VELOCITYOFF, true, false },
	                { AIR_OFF, false, false } })
	{
		air.Clear();
		air.airMode = c.mode;
		// Pressure and velocity sit 20 columns apart because each gives rise to the other nearby,
		// which would hide that one of them was dropped.
		sim->pressure[40][60] = 30.0f;
		sim->velocityX[40][80] = 5.0f;
		air.UpdateAir();
		EXPECT_EQ(sim->pressure[40][60] != 0.0f, c.keepsPressure) << c.mode;
		EXPECT_EQ(sim->velocityX[40][80] != 0.0f, c.keepsVelocity) << c.mode;
	}
}

TEST_F(AirFieldTest, FanDrivesTheAir)
{
	sim->wallMap[40][60] = WL_FAN;
	sim->fanVelocityX[40][60] = 2.5f;
	sim->fanVelocityY[40][60] = -1.0f;
	// The fan's speed replaces the smoothed one instead of being added to it.
	air.SmoothAndAdvect();
	EXPECT_EQ(sim->velocityX[40][60], 2.5f);
	EXPECT_EQ(sim->velocityY[40][60], -1.0f);
}

// The step skips still air; the result must be that of the five stages run in full.
TEST_F(AirFieldTest, StillAirGivesWhatTheFullStepGives)
{
	struct Case
	{
		const char *name;
		void (*setUp)(Simulation &);
	};
	const Case cases[] = {
		{ "still with a wall and a calm fan",
		  [](Simulation &) {
		  } },
		{ "a negative zero pressure",
		  [](Simulation &world) {
			  // Equal to zero in a comparison but different in its bits, so a test for still air
			  // with == alone would overlook it.
			  world.pressure[40][60] = -0.0f;
		  } },
		{ "a negative zero velocity next to the wall",
		  [](Simulation &world) {
			  world.velocityY[30][21] = -0.0f;
		  } },
		{ "a faint pressure at the edge",
		  [](Simulation &world) {
			  // Far too small to matter for the flow, yet not zero, so the step must not be
			  // skipped.
			  world.pressure[0][5] = 1e-30f;
		  } },
		{ "a fan blowing",
		  [](Simulation &world) {
			  world.fanVelocityX[50][70] = 0.5f;
		  } },
	};
	auto reference = std::make_unique<Simulation>();
	for (const Case &c : cases)
	{
		for (Simulation *world : { sim.get(), reference.get() })
		{
			// Clear does not reset the fan speeds, so they are written anew for each case;
			// otherwise one case could leak into the next.
			world->airField->Clear();
			world->airField->airBlockMap[30][20] = 1;
			world->wallMap[30][20] = WL_WALL;
			world->wallMap[50][70] = WL_FAN;
			world->wallMap[60][80] = WL_FAN;
			world->fanVelocityX[50][70] = 0.0f;
			world->fanVelocityY[60][80] = -0.0f;
			c.setUp(*world);
		}
		sim->airField->UpdateAir();
		AirField &full = *reference->airField;
		// These five calls have to keep the order of UpdateAir, since each stage works on what the
		// one before left behind.
		full.DampEdges();
		full.StopAirAtWalls();
		full.ApplyDivergence();
		full.ApplyPressureGradient();
		full.SmoothAndAdvect();
		EXPECT_EQ(std::memcmp(sim->pressure, reference->pressure, sizeof(sim->pressure)), 0) << c.name;
		EXPECT_EQ(std::memcmp(sim->velocityX, reference->velocityX, sizeof(sim->velocityX)), 0) << c.name;
		EXPECT_EQ(std::memcmp(sim->velocityY, reference->velocityY, sizeof(sim->velocityY)), 0) << c.name;
	}
}

TEST_F(AirFieldTest, HeatDoesNotLeaveABlockedBlock)
{
	sim->gravityMode = GRAV_OFF;
	// A uniform field makes the hot block the only possible source of a difference.
	std::fill(&sim->ambientHeat[0][0], &sim->ambientHeat[0][0] + NCELL, air.ambientAirTemp);
	sim->ambientHeat[40][60] = 5000.0f;
	air.heatBlockMap[40][60] = HEAT_BLOCKED;
	air.UpdateHeat();
	// Every neighbour sees its own heat in place of the hot block: the same as a block
	// with nothing special around it.
	float undisturbed = sim->ambientHeat[20][100];
	// The eight blocks around the hot one must match a distant block exactly, not just roughly.
	for (int dy = -1; dy <= 1; dy++)
	{
		for (int dx = -1; dx <= 1; dx++)
		{
			if (dx || dy)
			{
				EXPECT_EQ(sim->ambientHeat[40 + dy][60 + dx], undisturbed) << dx << "," << dy;
			}
		}
	}

	// Without the block the heat spreads.
	air.heatBlockMap[40][60] = 0;
	// The step above has changed the hot block too, so it is heated again.
	sim->ambientHeat[40][60] = 5000.0f;
	air.UpdateHeat();
	EXPECT_GT(sim->ambientHeat[40][61], undisturbed + 100.0f);
}

TEST_F(AirFieldTest, HeatStepHoldsTheEdgesAndClampsTheRange)
{
	// Differs from the heat the world started with, so 400 at the edge can come only from this
	// setting.
	air.ambientAirTemp = 400.0f;
	sim->ambientHeat[50][60] = 20000.0f;
	sim->ambientHeat[30][90] = -500.0f;
	air.UpdateHeat();
	EXPECT_LE(sim->ambientHeat[50][60], MAX_TEMP);
	EXPECT_GE(sim->ambientHeat[30][90], MIN_TEMP);
	// Row 0 and column 0 only ever see the edge value.
	EXPECT_FLOAT_EQ(sim->ambientHeat[0][70], 400.0f);
	EXPECT_FLOAT_EQ(sim->ambientHeat[50][0], 400.0f);
}

TEST_F(AirFieldTest, WarmAirRisesAgainstGravity)
{
	sim->gravityMode = GRAV_VERTICAL;
	std::fill(&sim->ambientHeat[0][0], &sim->ambientHeat[0][0] + NCELL, air.ambientAirTemp);
	// Negative y is up. 50 degrees above ambient give 50 * 0.0001 = 0.005 upwards, 1000 degrees
	// would give 0.1 and are held at 0.01, and 50 degrees below give 0.005 downwards.
	sim->ambientHeat[50][60] = air.ambientAirTemp + 50.0f;
	sim->ambientHeat[50][80] = air.ambientAirTemp + 1000.0f;
	sim->ambientHeat[50][100] = air.ambientAirTemp - 50.0f;
	air.UpdateHeat();
	// Vertical gravity with factor -1 points up; the weight is 0.0001 per kelvin, at most
	// 0.01, with no lower limit.
	EXPECT_FLOAT_EQ(sim->velocityY[50][60], -0.005f);
	EXPECT_FLOAT_EQ(sim->velocityY[50][80], -0.01f);
	EXPECT_FLOAT_EQ(sim->velocityY[50][100], 0.005f);
	EXPECT_EQ(sim->velocityX[50][60], 0.0f);
}

TEST_F(AirFieldTest, EstimateBlockMapsCountsInsulators)
{
	// Writes the slot directly, without CreateParticle, so neither the maps nor the free list
	// learn of it. The estimate gets by with the slots alone.
	auto place = [&](int slot, int type, int x, int y) {
		Particle &part = sim->parts[slot];
		part = Particle{};
		part.type = type;
		part.x = float(x);
		part.y = float(y);
	};
	ASSERT_EQ(catalog.elements[PT_DTEC].HeatConduct, 0);
	place(0, PT_TTAN, 40, 40);
	// Cells 80 and 81 both fall into block 20, so these two add up to a count of 2.
	place(1, PT_DTEC, 80, 80);
	place(2, PT_DTEC, 81, 81);
	place(3, PT_HSWC, 120, 120);
	place(4, PT_HSWC, 160, 160);
	// The switch insulates while its life is 0 and conducts at 10. In the same way the pipe with
	// tmp 0 counts, and the powered one with tmp 1 does not.
	sim->parts[4].life = 10;
	place(5, PT_PIPE, 200, 200);
	place(6, PT_PPIP, 240, 240);
	sim->parts[6].tmp = 1;
	// Has to be raised by hand; slots beyond it would not be visited.
	sim->lastActiveIndex = 6;
	RNG before = sim->rng;
	air.EstimateBlockMaps();

	EXPECT_EQ(air.airBlockMap[10][10], 1);
	EXPECT_EQ(air.heatBlockMap[10][10], HEAT_BLOCKED);
	EXPECT_EQ(air.heatBlockMap[20][20], 2);
	EXPECT_EQ(air.airBlockMap[20][20], 0);
	EXPECT_EQ(air.heatBlockMap[30][30], 1);
	EXPECT_EQ(air.heatBlockMap[40][40], 0);
	EXPECT_EQ(air.heatBlockMap[50][50], 1);
	EXPECT_EQ(air.heatBlockMap[60][60], 0);
	// None of these types needed a random draw.
	EXPECT_EQ(sim->rng.Next(), before.Next());

	// A blocked block counts no further.
	air.heatBlockMap[20][20] = HEAT_BLOCKED;
	// A second run adds to the maps instead of starting from zero, so a count on top of
	// HEAT_BLOCKED would turn the mark into another number.
	air.EstimateBlockMaps();
	EXPECT_EQ(air.heatBlockMap[20][20], HEAT_BLOCKED);
}

TEST_F(AirFieldTest, EstimateBlockMapsDrawsForOrdinaryConductors)
{
	Particle &part = sim->parts[0];
	part.type = PT_DUST;
	part.x = 100.0f;
	part.y = 100.0f;
	sim->lastActiveIndex = 0;
	RNG expected = sim->rng;
	// The draw lies between 0 and 249, and the particle insulates when it is not below the
	// conductivity: at 200, for example, that is 50 cases out of 250.
	bool insulates = int(expected() % 250U) >= catalog.elements[PT_DUST].HeatConduct;
	air.EstimateBlockMaps();
	EXPECT_EQ(air.heatBlockMap[25][25], insulates ? 1 : 0);
	// Equal next numbers show that exactly one draw was used.
	EXPECT_EQ(sim->rng.Next(), expected.Next());
}

TEST_F(AirFieldTest, ClearKeepsTheAmbientHeat)
{
	FillVaried();
	float heat = sim->ambientHeat[10][10];
	air.Clear();
	EXPECT_EQ(sim->pressure[10][10], 0.0f);
	EXPECT_EQ(sim->velocityX[10][10], 0.0f);
	EXPECT_EQ(sim->velocityY[10][10], 0.0f);
	// The heat map is left to the caller; clearing the air takes only pressure and velocity.
	EXPECT_EQ(sim->ambientHeat[10][10], heat);
}
}
