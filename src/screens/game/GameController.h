// The hub of the game screen: owns the view and the model, turns the view's input into
// operations on the world, opens the other screens and keeps them in their slots, and
// turns the online client's news into notifications.
#pragma once
#include "client/ClientListener.h"
#include "common/ExplicitSingleton.h"
#include "common/RGB.h"
#include "common/String.h"
#include "common/Vec2.h"
#include "lua/events/ScriptEvents.h"
#include "screens/game/Screens.h"
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Client;
class DebugOverlay;
class Favorites;
class GameClipboard;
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
	// Builds the view and the model, wires them and brings the view up to date, makes the
	// script host when a maker is given; registers with the client. The interface engine
	// must exist.
	GameController(PreferencesStore &prefs, Favorites &favorites, Client &client, const ScriptHostMaker &makeScriptHost = nullptr);
	~GameController() override;

	GameView *GetView() const
	{
		return view;
	}
	GameModel &GetModel() const
	{
		return *model;
	}

	// Runs the start-up script and drops its error value; nothing without a script host.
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

	// One step of free drawing with the tool of the slot (0 left, 1 right, 2 middle): a
	// line from previous to point while held, else a point.
	void DrawStroke(int slot, Vec2<int> previous, Vec2<int> point, bool held);
	void DrawFill(int slot, Vec2<int> point);
	// Drops the kept redo state and pushes the world into the undo history.
	void HistorySnapshot();
	// Undo and redo; false when there is nothing to undo or redo.
	bool HistoryRestore();
	bool HistoryForward();
	// The stamp's name, empty (after a message) when it could not be made.
	ByteString SaveStamp(Vec2<int> corner1, Vec2<int> corner2, bool includePressure);
	void CopyRegion(Vec2<int> corner1, Vec2<int> corner2);
	void CutRegion(Vec2<int> corner1, Vec2<int> corner2);
	void PasteClipboard();
	// The save becomes the one to place; null ends placing.
	void LoadStamp(std::unique_ptr<GameSave> save);
	// Pastes the transformed place save at the block position; placing ends either way.
	void PlaceSave(Vec2<int> blockPosition);
	// MOUSEUP to scripts, then a pressed link sign; false when the release was consumed.
	bool MouseUp(int x, int y, unsigned button, int reason);
	// KEYPRESS to scripts, the stickmen, the gravity, stamp and debug keys, the overlays;
	// false when the key was consumed.
	bool KeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
	// The highest-indexed sign whose box holds the world cell, edges included; -1 for none.
	int GetSignAt(int x, int y) const;
	void SetZoomEnabled(bool enabled);
	void AdjustZoomSize(int step, bool proportional);
	// 1 replace mode, 2 specific delete; the newly set one wins, and with both 1 stays.
	void SetReplaceModeFlags(int flags);
	// Applies the display preset; false for an index outside the table.
	bool UseDisplayPreset(int index);
	// Sparks back to the element they came from; others removed; the wireless channels
	// cleared.
	void ResetSpark();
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
	// The colour picker for a colour of another window; done gets the chosen colour.
	void OpenColourPicker(RGBA colour, std::function<void(RGBA)> done);
	void OpenElementSearch();
	void OpenRenderOptions();
	void OpenLogin();
	void OpenProfile();
	void ShowConsole();
	void RunUpdater(UpdateInfo update);

	void NotifyUpdateAvailable(Client *sender) override;
	void NotifyAuthUserChanged(Client *sender) override;
	void NotifyNewNotification(Client *sender, ServerNotification notification) override;
	// A reply's notifications rebuild the view's notification buttons once.
	void NotifyNewNotifications(Client *sender, const std::vector<ServerNotification> &notifications) override;

	// The makers of the screens the controller opens, all registered at start-up; see
	// Screens.h.
	ScreenMakers screens;
	// The overlays drawn while their bit is set in debugFlags, in list order.
	std::vector<std::unique_ptr<DebugOverlay>> debugOverlays;
	int debugFlags = 0;
	// The script host, null without one; then no input is consumed by scripts.
	ScriptHost *scriptHost = nullptr;
	// Set by the program; without one copy, cut's copy and paste do nothing.
	GameClipboard *clipboard = nullptr;
	// The sign the last press on the world hit, -1 for none; its link acts on release.
	int pressedSignIndex = -1;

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
	bool RaiseEvent(const ScriptEvent &event);
	Tool *ToolForStroke(int slot);
	void FollowLink(int signIndex);

	Client &client;
	bool startupPending = true;
	GameView *view;
	std::unique_ptr<GameModel> model;
	std::unique_ptr<ScriptHost> ownedScriptHost;
	std::unique_ptr<Snapshot> redoSnapshot;
	bool exited = false;
};

// The replace-mode flags after asking for flags while present are set: replace mode (1)
// and specific delete (2) exclude each other, the newly set one wins, with both 1 stays.
int ExclusiveReplaceFlags(int present, int flags);
// The command bit of the first stickman for an arrow key code, of the second for a scan
// code of W, A, S or D: 1 left, 2 right, 4 up, 8 down; 0 for other keys.
int StickmanKeyBit(int key);
int SecondStickmanScanBit(int scan);
// Whether type is an element type from 1 to 511 whose record is enabled.
bool IsEnabledElement(int type);
