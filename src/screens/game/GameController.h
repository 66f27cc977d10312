// The hub of the game screen: owns the view and the model, turns the view's input into
// operations on the world, opens the other screens and keeps them in their slots, and
// turns the online client's news into notifications.
#pragma once
#include "client/ClientListener.h"
#include "common/ExplicitSingleton.h"
#include "common/RGB.h"
#include "common/String.h"
#include "screens/game/Screens.h"
#include <memory>
#include <optional>
#include <vector>

class Client;
class DebugOverlay;
class Favorites;
class GameModel;
class GameSave;
class GameView;
class PreferencesStore;
class SaveFile;
class SaveInfo;
class ScriptHost;
class Snapshot;
class Tool;

class GameController : public ExplicitSingleton<GameController>, public ClientListener
{
public:
	// Builds the view and the model, wires them and brings the view up to date; registers
	// with the client. The interface engine must exist.
	GameController(PreferencesStore &prefs, Favorites &favorites, Client &client);
	~GameController() override;

	GameView *GetView() const
	{
		return view;
	}
	GameModel &GetModel() const
	{
		return *model;
	}

	// Runs the start-up script; nothing while no script host is set.
	void RunAutorun();
	// One simulation tick: sampling under the pointer, stepping the world, the stickmen's
	// element, deleting finished screens.
	void Tick();
	// One drawn frame, after the view and its components: the first-start install offer,
	// a pending tool, the debug overlays and the script event TICK.
	void FrameTick();
	// CLOSE to scripts, then closes the view.
	void Exit();
	bool HasExited() const
	{
		return exited;
	}
	// Asks whether to register the program with the desktop.
	void Install();
	void SetToolIndex(const ByteString &identifier, std::optional<int> index);

	void LoadSave(std::unique_ptr<SaveInfo> save);
	void LoadSaveFile(std::unique_ptr<SaveFile> file);

	// World operations.
	void HistorySnapshot();
	void ClearSim();
	void ReloadSave();
	void Vote(int direction);
	void SetActiveMenu(int menu);
	int GetNumMenus(bool onlyVisible) const;
	void SetActiveTool(int slot, Tool *tool);
	void SetActiveTool(int slot, const ByteString &identifier);
	// preset is 0-based, -1 for none; choosing the active preset again puts the set tool
	// on the left button.
	void SetActiveColourPreset(int preset);
	void SetColour(RGBA colour);

	// Screens.
	void OpenSearch(const String &query);
	void OpenSavePreview(int id, int date, SavePreviewType type);
	void OpenSavePreview();
	void OpenLocalSaveWindow(bool asCurrent);
	void OpenSaveWindow();
	void SaveAsCurrent();
	void OpenLocalBrowse();
	void OpenStamps();
	void OpenTags();
	void OpenOptions();
	void OpenColourPicker();
	void OpenElementSearch();
	void OpenRenderOptions();
	void OpenLogin();
	void OpenProfile();
	void ShowConsole();
	void RunUpdater(UpdateInfo update);

	void NotifyUpdateAvailable(Client *sender) override;
	void NotifyAuthUserChanged(Client *sender) override;
	void NotifyNewNotification(Client *sender, ServerNotification notification) override;

	// The makers of the screens this build has; see Screens.h.
	ScreenMakers screens;
	// The overlays drawn while their bit is set in debugFlags, in list order.
	std::vector<std::unique_ptr<DebugOverlay>> debugOverlays;
	int debugFlags = 0;
	// Set by the script host when it exists; without one no input is consumed by scripts.
	ScriptHost *scriptHost = nullptr;

	// The screens in their slots, each owned.
	std::unique_ptr<SearchScreen> searchController;
	std::unique_ptr<PreviewScreen> previewController;
	std::unique_ptr<ScreenController> renderOptionsController;
	std::unique_ptr<ScreenController> loginController;
	std::unique_ptr<ScreenController> consoleController;
	std::unique_ptr<ScreenController> tagsController;
	std::unique_ptr<StampBrowserScreen> stampBrowserController;
	std::unique_ptr<ScreenController> optionsController;

private:
	void FinishPreview();
	void LoadChosenStamp();
	// The capture of the whole world the save windows start from, null with a message.
	std::unique_ptr<GameSave> CaptureWorld();
	void ShowScreen(ScreenController &screen);
	bool ShiftHeld() const;

	Client &client;
	bool startupPending = true;
	GameView *view;
	std::unique_ptr<GameModel> model;
	std::unique_ptr<Snapshot> redoSnapshot;
	bool exited = false;
};

// Whether type is an element type from 1 to 511 whose record is enabled.
bool IsEnabledElement(int type);
// The message shown when an opener finds no screen registered for it.
String NotInThisBuild(const String &screenName);
