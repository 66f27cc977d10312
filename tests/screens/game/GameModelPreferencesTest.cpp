/*
 * Checks the path of settings from the preferences store into the game model, on into its
 * simulation, and back to the store when the model is destroyed. Stored keys have to be set before
 * MakeModel, because the model takes them up as it is built. The parameterised cases cover single
 * keys with good and bad values, while the plain tests cover defaults, write-back, setters and
 * clearing. Many checks read both the model's getter and the world's own field, since the two hold
 * the value separately.
 */
#include "GameModelTestSupport.h"
#include "simulation/AirField.h"
#include "simulation/SimulationCatalog.h"
#include <cmath>
#include <functional>
#include <ostream>

// Nothing is stored beforehand, so these are the values the model falls back to. The cases further
// down rely on them: a rejected edge mode, ambient temperature or empty mode list has to end at
// the same default as here.
TEST_F(GameModelTest, DefaultsWithoutPreferences)
{
	GameModel &m = MakeModel();
	const RenderSettings &settings = m.GetRenderSettings();
	EXPECT_EQ(settings.renderMode, 0xFF03F3F1u);
	EXPECT_EQ(settings.displayMode, 0u);
	EXPECT_EQ(settings.colourMode, 0u);
	EXPECT_TRUE(m.GetDecorationsEnabled());
	EXPECT_FALSE(settings.gravityFieldEnabled);
	EXPECT_EQ(m.GetEdgeMode(), EDGE_VOID);
	EXPECT_EQ(m.GetSimulation().edgeMode, EDGE_VOID);
	EXPECT_FLOAT_EQ(m.GetAmbientAirTemp(), 295.15f);
	EXPECT_FLOAT_EQ(m.GetSimulation().airField->ambientAirTemp, 295.15f);
	EXPECT_EQ(m.GetDecoColour(), RGBA(200, 100, 50, 255));
	EXPECT_EQ(m.GetUndoHistoryLimit(), 5u);
	EXPECT_TRUE(m.GetIncludePressure());
	EXPECT_TRUE(m.GetPerfectCircle());
	EXPECT_FALSE(m.GetMouseClickRequired());
	EXPECT_EQ(m.GetTemperatureScale(), 1);
	EXPECT_FALSE(m.GetNewtonianGravity());
	EXPECT_EQ(m.GetActiveMenu(), SC_POWDERS);
	EXPECT_FALSE(m.GetPaused());
	EXPECT_EQ(m.GetColourPresets().size(), 8u);
	EXPECT_EQ(m.GetColourPresets().front(), RGBA(255, 255, 255));
	EXPECT_EQ(m.GetColourPresets().back(), RGBA(0, 0, 0));
}

// One row of the table: store fills the preferences before a model exists, and check looks at the
// model built from them. The name becomes part of the test's name, so it has to be unique and made
// of letters and digits.
struct StoredPreferenceCase
{
	const char *name;
	std::function<void(PreferencesStore &)> store;
	std::function<void(GameModel &)> check;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter. Without it
// the struct would be printed as raw bytes.
void PrintTo(const StoredPreferenceCase &storedCase, std::ostream *os)
{
	*os << storedCase.name;
}

class StoredPreferenceTest : public GameModelTest, public ::testing::WithParamInterface<StoredPreferenceCase>
{
};

TEST_P(StoredPreferenceTest, LoadsAsChecked)
{
	GetParam().store(*prefs);
	// The model is built here, after the store step; built any earlier, it would miss the keys
	// just written.
	GetParam().check(MakeModel());
}

// Rows for ranges come in pairs around a limit: ambient temperatures 0 and 9999 are kept, while -1
// and 10000 fall back to 295.15. Mode lists are combined bit by bit, so 1, 2 and 4 give 7, and
// 0x20 with 0x01 gives 0x21. An empty list counts as no setting and leaves the default render mode
// instead of 0.
INSTANTIATE_TEST_SUITE_P(Keys, StoredPreferenceTest, ::testing::Values(
	StoredPreferenceCase{ "RenderModeWinsOverList",
		[](PreferencesStore &p) {
			// The list below would give 7, so reading 0x12 shows that the single value was used
			// and the list ignored.
			p.SetUInt("Renderer.RenderMode", 0x12u);
			p.SetUIntList("Renderer.RenderModes", { 1, 2, 4 });
		},
		[](GameModel &m) { EXPECT_EQ(m.GetRenderSettings().renderMode, 0x12u); } },
	StoredPreferenceCase{ "RenderModeFromList",
		[](PreferencesStore &p) { p.SetUIntList("Renderer.RenderModes", { 1, 2, 4 }); },
		[](GameModel &m) { EXPECT_EQ(m.GetRenderSettings().renderMode, 7u); } },
	StoredPreferenceCase{ "RenderModeFromEmptyList",
		[](PreferencesStore &p) { p.SetUIntList("Renderer.RenderModes", {}); },
		[](GameModel &m) { EXPECT_EQ(m.GetRenderSettings().renderMode, 0xFF03F3F1u); } },
	StoredPreferenceCase{ "DisplayModeFromList",
		[](PreferencesStore &p) { p.SetUIntList("Renderer.DisplayModes", { 0x20, 0x01 }); },
		[](GameModel &m) { EXPECT_EQ(m.GetRenderSettings().displayMode, 0x21u); } },
	StoredPreferenceCase{ "EdgeModeThree",
		[](PreferencesStore &p) { p.SetInt("Simulation.EdgeMode", 3); },
		[](GameModel &m) { EXPECT_EQ(m.GetEdgeMode(), EDGE_VOID); } },
	StoredPreferenceCase{ "EdgeModeNegative",
		[](PreferencesStore &p) { p.SetInt("Simulation.EdgeMode", -1); },
		[](GameModel &m) { EXPECT_EQ(m.GetEdgeMode(), EDGE_VOID); } },
	StoredPreferenceCase{ "EdgeModeLoop",
		[](PreferencesStore &p) { p.SetInt("Simulation.EdgeMode", EDGE_LOOP); },
		[](GameModel &m) {
			// The model's value and the world's are separate, so a mode that was loaded but not
			// passed on would fail the second check.
			EXPECT_EQ(m.GetEdgeMode(), EDGE_LOOP);
			EXPECT_EQ(m.GetSimulation().edgeMode, EDGE_LOOP);
		} },
	StoredPreferenceCase{ "DecoSpaceFour",
		[](PreferencesStore &p) { p.SetInt("Simulation.DecoSpace", 4); },
		[](GameModel &m) {
			// 4 is just past the highest accepted value, as the next row keeps 3. It becomes 0 and
			// is not cut down to 3.
			EXPECT_EQ(m.GetDecoSpace(), 0);
			EXPECT_EQ(m.GetSimulation().decoSpace, 0);
		} },
	StoredPreferenceCase{ "DecoSpaceThree",
		[](PreferencesStore &p) { p.SetInt("Simulation.DecoSpace", 3); },
		[](GameModel &m) { EXPECT_EQ(m.GetSimulation().decoSpace, 3); } },
	StoredPreferenceCase{ "AmbientAirTooHot",
		[](PreferencesStore &p) { p.SetFloat("Simulation.AmbientAirTemp", 10000.0f); },
		[](GameModel &m) { EXPECT_FLOAT_EQ(m.GetSimulation().airField->ambientAirTemp, 295.15f); } },
	StoredPreferenceCase{ "AmbientAirNegative",
		[](PreferencesStore &p) { p.SetFloat("Simulation.AmbientAirTemp", -1.0f); },
		[](GameModel &m) { EXPECT_FLOAT_EQ(m.GetAmbientAirTemp(), 295.15f); } },
	StoredPreferenceCase{ "AmbientAirTop",
		[](PreferencesStore &p) { p.SetFloat("Simulation.AmbientAirTemp", 9999.0f); },
		[](GameModel &m) { EXPECT_FLOAT_EQ(m.GetSimulation().airField->ambientAirTemp, 9999.0f); } },
	StoredPreferenceCase{ "AmbientAirZero",
		[](PreferencesStore &p) { p.SetFloat("Simulation.AmbientAirTemp", 0.0f); },
		[](GameModel &m) { EXPECT_FLOAT_EQ(m.GetAmbientAirTemp(), 0.0f); } },
	StoredPreferenceCase{ "DecorationChannelsClamped",
		[](PreferencesStore &p) {
			// Channels are clamped one by one, unlike the edge mode and temperature, which fall
			// back to a default: 300 becomes 255, -5 becomes 0, 7 stays and 1000 becomes 255.
			p.SetInt("Decoration.Red", 300);
			p.SetInt("Decoration.Green", -5);
			p.SetInt("Decoration.Blue", 7);
			p.SetInt("Decoration.Alpha", 1000);
		},
		[](GameModel &m) { EXPECT_EQ(m.GetDecoColour(), RGBA(255, 0, 7, 255)); } },
	StoredPreferenceCase{ "DecorationsOffAndGravityField",
		[](PreferencesStore &p) {
			// Both values are the opposite of the defaults, so a key that was not read would show.
			p.SetBool("Renderer.Decorations", false);
			p.SetBool("Renderer.GravityField", true);
		},
		[](GameModel &m) {
			EXPECT_FALSE(m.GetDecorationsEnabled());
			EXPECT_TRUE(m.GetRenderSettings().gravityFieldEnabled);
		} },
	StoredPreferenceCase{ "SimulationFlags",
		[](PreferencesStore &p) {
			// Ambient heat and pretty powder are stored as integers, whereas the pressure flag is
			// a boolean. Pressure defaults to true and the temperature scale to 1, so false and 2
			// can only come from the store.
			p.SetInt("Simulation.AmbientHeat", 1);
			p.SetInt("Simulation.PrettyPowder", 1);
			p.SetBool("Simulation.IncludePressure", false);
			p.SetInt("Renderer.TemperatureScale", 2);
		},
		[](GameModel &m) {
			EXPECT_EQ(m.GetSimulation().aheat_enable, 1);
			EXPECT_EQ(m.GetSimulation().prettyPowders, 1);
			EXPECT_FALSE(m.GetIncludePressure());
			EXPECT_EQ(m.GetTemperatureScale(), 2);
		} },
	StoredPreferenceCase{ "UndoLimitKept",
		[](PreferencesStore &p) { p.SetUInt("Simulation.UndoHistoryLimit", 200); },
		[](GameModel &m) { EXPECT_EQ(m.GetUndoHistoryLimit(), 200u); } }),
	[](const ::testing::TestParamInfo<StoredPreferenceCase> &info) {
		// Replaces GoogleTest's numeric suffix, so a failing row is reported by its name.
		return std::string(info.param.name);
	});

// A limit of 1000 is cut to 200, and the corrected number replaces the stored one. The
// UndoLimitKept row shows that 200 itself is still accepted.
TEST_F(GameModelTest, UndoLimitAboveTheCapIsWrittenBack)
{
	prefs->SetUInt("Simulation.UndoHistoryLimit", 1000);
	GameModel &m = MakeModel();
	EXPECT_EQ(m.GetUndoHistoryLimit(), 200u);
	// Written at once, not only when the model goes.
	EXPECT_EQ(Stored().GetUInt("Simulation.UndoHistoryLimit", 0), 200u);
}

// Changes settings in the model and the world, destroys the model and reads the store afresh.
TEST_F(GameModelTest, DestructionWritesTheSettingsBack)
{
	GameModel &m = MakeModel();
	// These fields are written directly, with no setter told of the change, so the model has to
	// read their current values when it is destroyed.
	m.GetRenderSettings().renderMode = 0x0400F381;
	m.GetRenderSettings().displayMode = 0x20;
	m.GetRenderSettings().colourMode = 1;
	m.GetRenderSettings().gravityFieldEnabled = true;
	m.GetRenderSettings().debugMode = true;
	m.SetDecorationsEnabled(false);
	m.GetSimulation().aheat_enable = 1;
	m.GetSimulation().prettyPowders = 1;
	// Four different channel values make a swapped red, green, blue or alpha visible.
	m.SetDecoColour(RGBA(1, 2, 3, 4));
	model.reset();

	// The fallback given to each getter below differs from the expected value, so a key that was
	// never written fails its check instead of passing by accident.
	PreferencesStore stored = Stored();
	EXPECT_EQ(stored.GetUInt("Renderer.RenderMode", 0), 0x0400F381u);
	EXPECT_EQ(stored.GetUInt("Renderer.DisplayMode", 0), 0x20u);
	EXPECT_EQ(stored.GetUInt("Renderer.ColourMode", 0), 1u);
	EXPECT_TRUE(stored.GetBool("Renderer.GravityField", false));
	EXPECT_FALSE(stored.GetBool("Renderer.Decorations", true));
	EXPECT_TRUE(stored.GetBool("Renderer.DebugMode", false));
	EXPECT_FALSE(stored.GetBool("Simulation.NewtonianGravity", true));
	EXPECT_EQ(stored.GetInt("Simulation.AmbientHeat", 0), 1);
	EXPECT_EQ(stored.GetInt("Simulation.PrettyPowder", 0), 1);
	EXPECT_EQ(stored.GetInt("Decoration.Red", 0), 1);
	EXPECT_EQ(stored.GetInt("Decoration.Green", 0), 2);
	EXPECT_EQ(stored.GetInt("Decoration.Blue", 0), 3);
	EXPECT_EQ(stored.GetInt("Decoration.Alpha", 0), 4);
	// The modes are written back as single combined numbers, and the list form stays absent.
	EXPECT_TRUE(stored.GetValue("Renderer.RenderModes").isNull());
	EXPECT_TRUE(stored.GetValue("Renderer.DisplayModes").isNull());
}

// Each simulation setting has to reach the running world at once, without a new model or a clear.
TEST_F(GameModelTest, SettersApplyToTheWorld)
{
	GameModel &m = MakeModel();
	m.SetEdgeMode(EDGE_SOLID);
	EXPECT_EQ(m.GetSimulation().edgeMode, EDGE_SOLID);
	m.SetAmbientAirTemp(300.0f);
	EXPECT_FLOAT_EQ(m.GetSimulation().airField->ambientAirTemp, 300.0f);
	m.SetDecoSpace(2);
	EXPECT_EQ(m.GetSimulation().decoSpace, 2);
	// The value before this was 2, so reading 0 shows that a negative number resets the setting
	// and is not merely ignored.
	m.SetDecoSpace(-1);
	EXPECT_EQ(m.GetDecoSpace(), 0);
	m.SetDecorationsEnabled(false);
	EXPECT_EQ(m.GetInfoTip(), String("Decorations Layer: Off"));
	m.SetDecorationsEnabled(true);
	EXPECT_EQ(m.GetInfoTip(), String("Decorations Layer: On"));
}

// Clearing puts back two kinds of values: fixed ones such as vertical gravity and air on, and the
// ones the model holds, here the solid edge and 310 degrees.
TEST_F(GameModelTest, ClearingUsesTheModelsDefaults)
{
	GameModel &m = MakeModel();
	m.SetEdgeMode(EDGE_SOLID);
	m.SetAmbientAirTemp(310.0f);
	Simulation &sim = m.GetSimulation();
	// From here the world is changed behind the model's back. The model still holds 310 for the
	// ambient temperature, so the 200 set below must be gone after the clear.
	sim.gravityMode = GRAV_RADIAL;
	sim.customGravityX = 1.0f;
	sim.legacyEnable = 1;
	sim.waterEEnabled = 1;
	sim.airField->airMode = AIR_OFF;
	sim.airField->ambientAirTemp = 200.0f;
	sim.CreateParticle(-1, 100, 100, PT_DUST, -1);
	// Makes sure there is a particle to remove; otherwise the count of 0 after clearing would
	// prove nothing.
	ASSERT_EQ(sim.partCount, 1);

	m.ClearSimulation();
	EXPECT_EQ(sim.partCount, 0);
	EXPECT_EQ(sim.gravityMode, GRAV_VERTICAL);
	EXPECT_EQ(sim.customGravityX, 0.0f);
	EXPECT_EQ(sim.legacyEnable, 0);
	EXPECT_EQ(sim.waterEEnabled, 0);
	EXPECT_EQ(sim.airField->airMode, AIR_ON);
	EXPECT_FLOAT_EQ(sim.airField->ambientAirTemp, 310.0f);
	EXPECT_EQ(sim.edgeMode, EDGE_SOLID);
	// A solid edge is made of wall cells, so the clear has to lay the border again after emptying
	// the map.
	EXPECT_EQ(sim.wallMap[0][0], WL_WALL);
}
