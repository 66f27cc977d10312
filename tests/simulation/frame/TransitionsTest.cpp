/*
 * Puts particles through single frames and checks which type their temperature, or the pressure of
 * their block, turns them into. Each test places a particle, overwrites its fields by the returned
 * index, steps the whole particle range and reads the same index back, so a transition has to keep
 * the particle's slot. Two tables feed the parameterized tests, and the tests after them cover
 * rules that need their own setup. Edits to the element catalog come before the step that depends
 * on them.
 */
#include "FrameTestSupport.h"
#include <limits>

namespace
{
	// Lava and ice keep the material they came from in ctype, so it is checked on the way out too:
	// METL at 1300 becomes LAVA with ctype METL, and that lava at 1200 turns back into METL with
	// ctype 0.
	struct TemperatureCase
	{
		const char *name;
		int type;
		int ctype;
		float temp;
		int expectedType;
		int expectedCtype;
	};

	// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the
	// namespace of the struct.
	void PrintTo(const TemperatureCase &c, std::ostream *os)
	{
		*os << c.name;
	}

	// One particle alone, conducting every frame, so that the heat test always passes and
	// the transition depends on its own temperature only.
	class TemperatureTransitionTest : public FrameTest, public ::testing::WithParamInterface<TemperatureCase>
	{
	};

	struct PressureCase
	{
		const char *name;
		int type;
		int tmp;
		float pressure;
		int expectedType;
	};

	void PrintTo(const PressureCase &c, std::ostream *os)
	{
		*os << c.name;
	}

	class PressureTransitionTest : public FrameTest, public ::testing::WithParamInterface<PressureCase>
	{
	};

	using TransitionsTest = FrameTest;
}

TEST_P(TemperatureTransitionTest, ParticleTakesItsTemperatureTransition)
{
	const TemperatureCase &param = GetParam();
	catalog.elements[param.type].HeatConduct = 255;
	int i = Add(param.type, 100, 100);
	sim->parts[i].ctype = param.ctype;
	sim->parts[i].temp = param.temp;
	sim->StepParticles(0, MAX_PARTS);
	EXPECT_EQ(sim->parts[i].type, param.expectedType);
	EXPECT_EQ(sim->parts[i].ctype, param.expectedCtype);
}

// Pairs of cases bracket a threshold: tungsten lava solidifies at 3690 and stays liquid at 3700.
// BRMT melts into lava of BMTL, not of itself. The names become part of the test names, so they
// must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Temperatures, TemperatureTransitionTest,
	::testing::Values(TemperatureCase{ "LavaOfTungstenAboveItsMeltingPoint", PT_LAVA, PT_TUNG, 3700.0f, PT_LAVA, PT_TUNG },
		TemperatureCase{ "LavaOfTungstenBelowItsMeltingPoint", PT_LAVA, PT_TUNG, 3690.0f, PT_TUNG, 0 },
		TemperatureCase{ "LavaWithoutCtypeAboveStone", PT_LAVA, 0, 974.0f, PT_LAVA, 0 },
		TemperatureCase{ "LavaWithoutCtypeBelowStone", PT_LAVA, 0, 972.0f, PT_STNE, 0 },
		TemperatureCase{ "LavaOfMetalBelowItsMeltingPoint", PT_LAVA, PT_METL, 1200.0f, PT_METL, 0 },
		TemperatureCase{ "IceOfWaterStaysBelowFreezing", PT_ICEI, PT_WATR, 272.0f, PT_ICEI, PT_WATR },
		TemperatureCase{ "IceOfWaterMeltsAboveFreezing", PT_ICEI, PT_WATR, 274.0f, PT_WATR, 0 },
		TemperatureCase{ "IceWithoutCtypeMeltsIntoWater", PT_ICEI, 0, 274.0f, PT_WATR, 0 },
		TemperatureCase{ "MetalMeltsIntoLavaThatRemembersIt", PT_METL, 0, 1300.0f, PT_LAVA, PT_METL },
		TemperatureCase{ "BrokenMetalMeltsIntoMetalLava", PT_BRMT, 0, 1300.0f, PT_LAVA, PT_BMTL },
		TemperatureCase{ "WaterFreezesIntoIceOfWater", PT_WATR, 0, 270.0f, PT_ICEI, PT_WATR }),
	[](const ::testing::TestParamInfo<TemperatureCase> &info) { return info.param.name; });

TEST_P(PressureTransitionTest, ParticleTakesItsPressureTransition)
{
	const PressureCase &param = GetParam();
	int i = Add(param.type, 100, 100);
	sim->parts[i].tmp = param.tmp;
	// The grid holds one value per block of 4 cells, row first, so cell 100 reads entry 100 / 4 =
	// 25.
	sim->pressure[25][25] = param.pressure;
	sim->StepParticles(0, MAX_PARTS);
	EXPECT_EQ(sim->parts[i].type, param.expectedType);
}

INSTANTIATE_TEST_SUITE_P(Pressures, PressureTransitionTest,
	::testing::Values(PressureCase{ "MetalHoldsAtModeratePressure", PT_BMTL, 0, 1.5f, PT_BMTL },
		PressureCase{ "MetalWeakenedByTmpBreaksAtModeratePressure", PT_BMTL, 1, 1.5f, PT_BRMT },
		PressureCase{ "MetalBreaksAtHighPressure", PT_BMTL, 0, 3.0f, PT_BRMT },
		PressureCase{ "IceCrushedIntoSnow", PT_ICEI, 0, 1.0f, PT_SNOW },
		PressureCase{ "GasLiquefiesIntoOil", PT_GAS, 0, 7.0f, PT_OIL }),
	[](const ::testing::TestParamInfo<PressureCase> &info) { return info.param.name; });

TEST_F(TransitionsTest, LowPressureTransitionNeedsTheNewtonianForceBelowAQuarter)
{
	Element &record = catalog.elements[PT_DMND];
	record.LowPressureTransition = PT_DUST;
	const std::pair<float, int> cases[] = { { 1.0f, PT_DUST }, { -1.0f, PT_DMND } };
	for (auto [lowPressure, expected] : cases)
	{
		sim->ClearAll();
		record.LowPressure = lowPressure;
		int i = Add(PT_DMND, 100, 100);
		// Both cases put the pressure one below the threshold. With 1.0 the block is at 0.0 and
		// the diamond turns to dust; with -1.0 it is at -2.0 and the diamond stays, so being under
		// the threshold is not enough.
		sim->pressure[25][25] = lowPressure - 1.0f;
		sim->StepParticles(0, MAX_PARTS);
		EXPECT_EQ(sim->parts[i].type, expected) << "LowPressure " << lowPressure;
	}
}

TEST_F(TransitionsTest, BoilingSaltWaterLeavesSaltAQuarterOfTheTime)
{
	catalog.elements[PT_SLTW].HeatConduct = 255;
	int salt = 0;
	const int trials = 4000;
	for (int k = 0; k < trials; k++)
	{
		sim->ClearAll();
		int i = Add(PT_SLTW, 100, 100);
		sim->parts[i].temp = 400.0f;
		sim->StepParticles(0, MAX_PARTS);
		ASSERT_TRUE(sim->parts[i].type == PT_SALT || sim->parts[i].type == PT_WTRV);
		salt += sim->parts[i].type == PT_SALT;
	}
	// Between 880 and 1120 salts in 4000 trials pass. The standard deviation of the ratio is about
	// 0.007, so the margin is more than four deviations wide.
	EXPECT_NEAR(double(salt) / trials, 0.25, 0.03);
}

TEST_F(TransitionsTest, LegacyModeSkipsHeatButStillCoolsLife)
{
	sim->legacyEnable = 1;
	catalog.elements[PT_WATR].HeatConduct = 255;
	int water = Add(PT_WATR, 100, 100);
	sim->parts[water].temp = 500.0f;
	int life = Add(PT_LIFE, 200, 200);
	sim->parts[life].temp = 1000.0f;
	sim->StepParticles(0, MAX_PARTS);
	// Water at 500 that conducts every frame would boil if the heat step ran.
	EXPECT_EQ(sim->parts[water].type, PT_WATR);
	EXPECT_FLOAT_EQ(sim->parts[life].temp, 950.0f);
}

TEST_F(TransitionsTest, NonFiniteTemperaturesAreClamped)
{
	int i = Add(PT_DMND, 100, 100);
	sim->parts[i].temp = std::numeric_limits<float>::quiet_NaN();
	catalog.elements[PT_DMND].HeatConduct = 0;
	sim->StepParticles(0, MAX_PARTS);
	// A NaN compares unequal to everything, so this passes only if the value was really replaced.
	// Infinity below also ends at 0, not at an upper limit, and there with conduction switched on.
	EXPECT_EQ(sim->parts[i].temp, 0.0f);
	sim->parts[i].temp = std::numeric_limits<float>::infinity();
	catalog.elements[PT_DMND].HeatConduct = 255;
	sim->StepParticles(0, MAX_PARTS);
	EXPECT_EQ(sim->parts[i].temp, 0.0f);
}
