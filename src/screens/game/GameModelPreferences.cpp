// Building the game model from the preferences and writing them back when it goes.
#include "screens/game/GameModel.h"
#include "client/save/GameSave.h"
#include "client/save/SaveFile.h"
#include "client/SaveInfo.h"
#include "client/http/WriteRequests.h"
#include "screens/game/Notification.h"
#include "screens/game/QuickOption.h"
#include "graphics/renderer/Renderer.h"
#include "preferences/PreferencesStore.h"
#include "screens/game/Favorites.h"
#include "screens/game/Menu.h"
#include "simulation/AirField.h"
#include "simulation/Snapshot.h"
#include "simulation/tools/Tool.h"
#include <algorithm>

namespace
{
// The render mode of a first start, and of an empty legacy list.
constexpr std::uint32_t firstStartRenderMode = 0xFF03F3F1;

// A mode word: the key when it is stored, else the bitwise OR of the older list key.
std::uint32_t ReadModeWord(const PreferencesStore &prefs, const ByteString &key, const ByteString &listKey, std::uint32_t emptyListValue)
{
	// A stored key wins even when its value is 0, and the list is then not read. Otherwise the
	// list's entries are merged, so 1 and 4 give 5; a missing list and a stored empty one both
	// give emptyListValue.
	if (!prefs.GetValue(key).isNull())
	{
		return prefs.GetUInt(key, emptyListValue);
	}
	std::vector<unsigned int> modes = prefs.GetUIntList(listKey, {});
	if (modes.empty())
	{
		return emptyListValue;
	}
	std::uint32_t word = 0;
	for (unsigned int mode : modes)
	{
		word |= mode;
	}
	return word;
}
}

// The order of the steps matters: the world must exist before LoadPreferences, which writes edge
// mode, air temperature and heat settings straight into it. No observer is registered yet, so the
// notifications raised on the way, such as the one from BuildBrushList, reach nobody.
GameModel::GameModel(GameViewObserver *view, PreferencesStore &prefs, Favorites &favorites) :
	prefs(prefs), favorites(favorites), view(view)
{
	sim = std::make_unique<Simulation>();
	sim->useScriptCallbacks = true;
	GiveBackWorldZeroPages();
	ren = std::make_unique<Renderer>();

	LoadPreferences();
	favorites.Load();

	perfectCircle = prefs.GetBool("PerfectCircleBrush", true);
	BuildBrushList();
	BuildTools();

	auto channel = [&prefs](const ByteString &key, int defaultValue) {
		// Keeps a hand-edited value within a colour channel: 300 becomes 255 and -5 becomes 0.
		return std::clamp(prefs.GetInt(key, defaultValue), 0, 255);
	};
	SetDecoColour(RGBA(channel("Decoration.Red", 200), channel("Decoration.Green", 100), channel("Decoration.Blue", 50), channel("Decoration.Alpha", 255)));
	colourPresets = {
		RGBA(255, 255, 255),
		RGBA(0, 255, 255),
		RGBA(255, 0, 255),
		RGBA(255, 255, 0),
		RGBA(255, 0, 0),
		RGBA(0, 255, 0),
		RGBA(0, 0, 255),
		RGBA(0, 0, 0),
	};

	undoHistoryLimit = prefs.GetUInt("Simulation.UndoHistoryLimit", 5);
	// A limit above 200 is lowered and also written back, so the stored preference agrees with the
	// one in use. A limit of 0 is accepted, and HistoryPush then keeps no entry.
	if (undoHistoryLimit > maxUndoHistoryLimit)
	{
		undoHistoryLimit = maxUndoHistoryLimit;
		prefs.SetUInt("Simulation.UndoHistoryLimit", maxUndoHistoryLimit);
	}
	mouseClickRequired = prefs.GetBool("MouseClickRequired", false);
	includePressure = prefs.GetBool("Simulation.IncludePressure", true);
	temperatureScale = prefs.GetInt("Renderer.TemperatureScale", 1);

	// Comes last because it needs the renderer and the edge mode and air temperature loaded above.
	// The client is still null here, so no author record is touched.
	ClearSimulation();
}

void GameModel::LoadPreferences()
{
	renderSettings.renderMode = ReadModeWord(prefs, "Renderer.RenderMode", "Renderer.RenderModes", firstStartRenderMode);
	renderSettings.displayMode = ReadModeWord(prefs, "Renderer.DisplayMode", "Renderer.DisplayModes", 0);
	renderSettings.colourMode = prefs.GetUInt("Renderer.ColourMode", 0);
	renderSettings.gravityFieldEnabled = prefs.GetBool("Renderer.GravityField", false);
	renderSettings.decorationLevel = prefs.GetBool("Renderer.Decorations", true) ? 1 : 0;
	separateThread = prefs.GetBool("Renderer.SeparateThread", true);

	edgeMode = prefs.GetInt("Simulation.EdgeMode", EDGE_VOID);
	// Seen as unsigned, a negative stored mode is a huge number, so this one test rejects values
	// on both sides of the valid range.
	if (static_cast<unsigned int>(edgeMode) >= NUM_EDGEMODES)
	{
		edgeMode = EDGE_VOID;
	}
	sim->ApplyEdgeMode(edgeMode);
	float storedAmbientAirTemp = prefs.GetFloat("Simulation.AmbientAirTemp", ambientAirTemp);
	// A value out of range leaves the member's default of 295.15 in place. So does NaN, since both
	// comparisons are false for it.
	if (storedAmbientAirTemp >= 0.0f && storedAmbientAirTemp <= MAX_TEMP)
	{
		ambientAirTemp = storedAmbientAirTemp;
	}
	sim->airField->ambientAirTemp = ambientAirTemp;
	SetDecoSpace(prefs.GetInt("Simulation.DecoSpace", 0));
	if (prefs.GetBool("Simulation.NewtonianGravity", false))
	{
		sim->EnableNewtonianGravity(true);
	}
	sim->aheat_enable = prefs.GetInt("Simulation.AmbientHeat", 0);
	sim->prettyPowders = prefs.GetInt("Simulation.PrettyPowder", 0);
}

GameModel::~GameModel()
{
	// The settings are written first because some of them, such as the ambient heat flag and the
	// presence of the gravity solver, are read from the world. The explicit resets then free the
	// world before the renderer; left to the members' reverse order of declaration, the renderer
	// would go first.
	SavePreferences();
	sim.reset();
	ren.reset();
}

void GameModel::SavePreferences()
{
	// The guard has to live until the end of the function, so that the setters below share one
	// write of the file.
	PreferencesStore::DeferWrite deferWrite(prefs);
	prefs.SetUInt("Renderer.ColourMode", renderSettings.colourMode);
	prefs.SetUInt("Renderer.DisplayMode", renderSettings.displayMode);
	prefs.SetUInt("Renderer.RenderMode", renderSettings.renderMode);
	prefs.SetBool("Renderer.GravityField", renderSettings.gravityFieldEnabled);
	// Only on or off is stored: a level of 2 is saved as true and comes back from LoadPreferences
	// as 1.
	prefs.SetBool("Renderer.Decorations", GetDecorationsEnabled());
	prefs.SetBool("Renderer.DebugMode", renderSettings.debugMode);
	prefs.SetBool("Simulation.NewtonianGravity", GetNewtonianGravity());
	prefs.SetInt("Simulation.AmbientHeat", sim->aheat_enable);
	prefs.SetInt("Simulation.PrettyPowder", sim->prettyPowders);
	prefs.SetInt("Decoration.Red", colour.red);
	prefs.SetInt("Decoration.Green", colour.green);
	prefs.SetInt("Decoration.Blue", colour.blue);
	prefs.SetInt("Decoration.Alpha", colour.alpha);
}
