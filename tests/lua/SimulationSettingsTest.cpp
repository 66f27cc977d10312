/*
 * Checks the sim table's settings, history, stepping and custom life rules: which values are
 * refused, which are altered on the way in, and which contexts may change them. Several settings
 * live in both the game model and the simulation, so tests compare the script's getter with the
 * engine's field as well. Setters return nothing, which shows as nil when a setter and its getter
 * are evaluated in one Eval. The movement table belongs to the shared catalog and not to one
 * test's simulation, so the test that changes it must rebuild it before it ends.
 */
#include "SimulationTableTestSupport.h"
#include "simulation/AirField.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SimulationCatalog.h"

using namespace script_test;
using ::testing::HasSubstr;

namespace
{
	using SimulationSettingsTest = SimulationTableTest;

	TEST_F(SimulationSettingsTest, RangeChecksOfTheSettings)
	{
		struct Case
		{
			const char *code;
			// A part of the expected message; an empty string means the call has to succeed.
			const char *error;
		};
		// Mostly the first value past each limit. Flags 3 combine two modes that each work alone,
		// and canMove(-1, 512), with both arguments out of range, reports the first.
		const Case cases[] = {
			{ "sim.decoSpace(4)", "Invalid deco space index 4" },
			{ "sim.decoSpace(-1)", "Invalid deco space index -1" },
			{ "sim.temperatureScale(3)", "Invalid temperature scale" },
			{ "sim.golSpeedRatio(0)", "GSPEED must be at least 1" },
			{ "sim.frameRender(-1)", "Can't simulate a negative number of frames" },
			{ "sim.replaceModeFlags(4)", "Invalid flags" },
			{ "sim.replaceModeFlags(3)", "Cannot set replace mode and specific delete at the same time" },
			{ "sim.updateUpTo(235008)", "ID not in valid range" },
			{ "sim.updateUpTo(-2)", "ID not in valid range" },
			{ "sim.canMove(1, 512)", "Invalid element ID (512)" },
			{ "sim.canMove(-1, 512)", "Invalid element ID (-1)" },
			{ "sim.paused()", "" },
		};
		for (const Case &c : cases)
		{
			std::string error = Run(c.code);
			if (*c.error)
			{
				EXPECT_THAT(error, HasSubstr(c.error)) << c.code;
			}
			else
			{
				EXPECT_EQ(error, "") << c.code;
			}
		}
		// The setter yields no value, and Lua pads a call in the middle of a list to one nil,
		// hence "nil,2".
		EXPECT_EQ(Eval("sim.replaceModeFlags(2), sim.replaceModeFlags()"), "nil,2");
		EXPECT_EQ(Eval("sim.decoSpace(3), sim.decoSpace()"), "nil,3");
		EXPECT_EQ(sim->decoSpace, 3);
		// -1 is the lowest accepted ID; -2 is refused in the table above.
		EXPECT_EQ(Run("sim.updateUpTo(-1)"), "");
	}

	TEST_F(SimulationSettingsTest, InterfaceOnlySettingsAndFreeGetters)
	{
		const int beforeSim = ScriptContext::simulationEvent;
		// paused is closed to simulation events even as a getter, unlike the getters read below.
		EXPECT_THAT(Run("sim.paused()", beforeSim), HasSubstr("this functionality is restricted to interface events"));
		EXPECT_THAT(Run("sim.heatSim(false)", beforeSim), HasSubstr("this functionality is restricted to interface events"));
		EXPECT_EQ(Eval("sim.heatSim(), sim.edgeMode(), sim.airMode(), sim.gravityMode()", beforeSim), "true,0,0,0");
		// These numbers are not range checked: the model keeps them as given and the getters
		// return them.
		EXPECT_EQ(Run("sim.heatSim(false) sim.edgeMode(7) sim.gravityMode(9) sim.airMode(-3) sim.waterEqualization(5)"), "");
		// The flag is inverted: switching heat simulation off sets legacyEnable to 1.
		EXPECT_EQ(sim->legacyEnable, 1);
		EXPECT_EQ(Model().GetEdgeMode(), 7);
		// The model holds 7 but the simulation's own mode is EDGE_VOID, so the two must not be
		// assumed equal.
		EXPECT_EQ(sim->edgeMode, EDGE_VOID);
		EXPECT_EQ(Eval("sim.edgeMode(), sim.gravityMode(), sim.airMode(), sim.waterEqualization()"), "7,9,-3,5");
	}

	TEST_F(SimulationSettingsTest, AmbientAirTempIsClamped)
	{
		struct Case
		{
			const char *value;
			float stored;
		};
		// Finite values are held to 0 through 9999. Infinity and NaN become 0, so 1/0 does not end
		// at the upper limit as 20000 does, and nil stores 295.15.
		const Case cases[] = {
			{ "-5", 0.0f },
			{ "1/0", 0.0f },
			{ "0/0", 0.0f },
			{ "20000", 9999.0f },
			{ "nil", 295.15f },
			{ "300", 300.0f },
		};
		for (const Case &c : cases)
		{
			ASSERT_EQ(Run(std::string("sim.ambientAirTemp(") + c.value + ")"), "");
			EXPECT_EQ(sim->airField->ambientAirTemp, c.stored) << c.value;
			// The model and the air field each keep a copy, and both must hold the adjusted value.
			EXPECT_EQ(Model().GetAmbientAirTemp(), c.stored) << c.value;
		}
		EXPECT_EQ(Eval("sim.ambientAirTemp()"), "300");
	}

	TEST_F(SimulationSettingsTest, CustomGravityAndRandomState)
	{
		// One argument sets the vertical pull and zeroes the horizontal one, so the 3 from the
		// first call must not survive.
		EXPECT_EQ(Run("sim.customGravity(3, 4) sim.customGravity(5)"), "");
		EXPECT_EQ(sim->customGravityX, 0.0f);
		EXPECT_EQ(sim->customGravityY, 5.0f);
		// Each 64-bit state word is passed as two 32-bit halves, low half first: 1 and 4294967295
		// make 0xFFFFFFFF00000001.
		EXPECT_EQ(Eval("sim.randomSeed(1, 4294967295, 3, 2147483648), sim.randomSeed()"), "nil,1,4294967295,3,2147483648");
		EXPECT_EQ(sim->rng.GetState()[0], 0xFFFFFFFF00000001ull);
		EXPECT_EQ(sim->rng.GetState()[1], 0x8000000000000003ull);
		std::string hash = Eval("sim.hash()");
		// Taking the hash must not itself disturb the state, so a second reading agrees; a new
		// particle then changes it.
		EXPECT_EQ(Eval("sim.hash()"), hash);
		Make(PT_DUST, 10, 10);
		EXPECT_NE(Eval("sim.hash()"), hash);
	}

	TEST_F(SimulationSettingsTest, UpdateUpToStepsPartOfAFrame)
	{
		int first = Make(PT_DUST, 100, 100);
		int second = Make(PT_DUST, 200, 100);
		sim->paused = 1;
		// Stops after the first particle, so the second, which has the higher index, must not have
		// fallen yet.
		EXPECT_EQ(Run("sim.updateUpTo(" + std::to_string(first) + ")"), "");
		EXPECT_EQ(Eval("sim.lastUpdatedID()"), std::to_string(first));
		EXPECT_EQ(sim->parts[second].y, 100.0f);
		// An interface event is not enough here: the immutable flag forbids stepping, since that
		// would change particles while a frame is being drawn.
		EXPECT_THAT(Run("sim.updateUpTo()", ScriptContext::simulationGraphics | ScriptContext::interfaceEvent |
		                                           ScriptContext::immutableSimulation),
		    HasSubstr("this functionality is restricted to mutable simulation events"));
	}

	TEST_F(SimulationSettingsTest, HistoryThroughTheController)
	{
		// With no snapshot taken there is nothing to go back to, which is reported as false and
		// not as an error.
		EXPECT_EQ(Eval("sim.historyRestore()"), "false");
		EXPECT_EQ(Run("sim.takeSnapshot()"), "");
		Make(PT_DUST, 10, 10);
		// The snapshot holds the empty world, so restoring removes the particle. The state before
		// the restore is kept, which lets historyForward bring the particle back.
		EXPECT_EQ(Eval("sim.historyRestore()"), "true");
		EXPECT_EQ(sim->partCount, 0);
		EXPECT_EQ(Eval("sim.historyForward()"), "true");
		EXPECT_EQ(sim->partCount, 1);
	}

	TEST_F(SimulationSettingsTest, CanMoveOverridesSurviveARebuild)
	{
		auto &catalog = SimulationCatalog::Ref();
		// The value 130 is stored as 2, so what is read back can differ from what was written.
		EXPECT_EQ(Run("sim.canMove(1, 2, 130)"), "");
		EXPECT_EQ(catalog.canMove[1][2], 2);
		// Rebuilding the table drops the change, and the host then has to put it back from its own
		// record of overrides.
		catalog.InitCanMove();
		host->ApplyCanMoveOverrides();
		EXPECT_EQ(Eval("sim.canMove(1, 2)"), "2");
		EXPECT_THAT(Run("sim.canMove(1, 2, 0)", ScriptContext::simulationEvent),
		    HasSubstr("this functionality is restricted to interface events"));
		// Clears the override from the shared catalog so that later tests see the default table.
		catalog.InitCanMove();
	}

	TEST_F(SimulationSettingsTest, LifeTypes)
	{
		EXPECT_EQ(Eval("#sim.listDefaultGol(), sim.listDefaultGol()[1].name, sim.listDefaultGol()[1].rulestr"),
		    "24,GOL,B3/S23");
		EXPECT_THAT(Run("sim.addCustomGol('B3/S23', 'NAME9', 255, 65280)"), HasSubstr("Invalid name provided"));
		EXPECT_THAT(Run("sim.addCustomGol('B3/S23', '', 255, 65280)"), HasSubstr("Invalid name provided"));
		EXPECT_THAT(Run("sim.addCustomGol('nonsense', 'NAME', 255, 65280)"), HasSubstr("Invalid rule provided"));
		// Colours lose their top byte: 0xFF654321 is listed below as 6636321, which is 0x654321.
		EXPECT_EQ(Run("sim.addCustomGol('B36/S23', 'MINE', 0x123456, 0xFF654321)"), "");
		// Rule and name must each be unique: first a known rule under a new name, then a new rule
		// under a known name.
		EXPECT_THAT(Run("sim.addCustomGol('B36/S23', 'OTHER', 1, 2)"), HasSubstr("This Custom GoL rule already exists"));
		EXPECT_THAT(Run("sim.addCustomGol('B35/S23', 'MINE', 1, 2)"), HasSubstr("Duplicate name, cannot add"));
		EXPECT_EQ(Eval("#sim.listCustomGol(), sim.listCustomGol()[1].name, sim.listCustomGol()[1].color1, "
		               "sim.listCustomGol()[1].color2"),
		    "1,MINE,1193046,6636321");
		// The second removal finds nothing and answers false.
		EXPECT_EQ(Eval("sim.removeCustomGol('MINE'), sim.removeCustomGol('MINE')"), "true,false");
	}
}
