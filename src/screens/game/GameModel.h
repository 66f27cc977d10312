// The model of the game screen: it owns the world and its renderer, steps the world once
// per simulation tick, and keeps every setting of the screen that outlives a frame (render
// settings, tools and menus, brushes, the undo history, the decoration colour, the log).
#pragma once
#include "common/Mat2.h"
#include "common/RGB.h"
#include "common/String.h"
#include "common/Vec2.h"
#include "client/User.h"
#include "graphics/renderer/RenderSettings.h"
#include "lua/events/ScriptEvents.h"
#include "screens/game/BrushList.h"
#include "simulation/LifeRules.h"
#include "simulation/Simulation.h"
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ClientServices;
class Favorites;
class GameController;
class GameSave;
class GameViewObserver;
class Graphics;
class Menu;
class Notification;
class PreferencesStore;
class QuickOption;
class Renderer;
class SaveFile;
class SaveInfo;
class ScriptHost;
class Snapshot;
class Tool;
class VoteRequest;
struct SnapshotDelta;

// One step of the undo history: the newest entry holds a full snapshot, every older one
// the delta that leads from the entry after it back to itself.
struct HistoryEntry
{
	// Shared with the model's current state while that is the newest state itself; never
	// changed through either.
	std::shared_ptr<Snapshot> snap;
	std::unique_ptr<SnapshotDelta> delta;

	HistoryEntry(std::unique_ptr<Snapshot> snap, std::unique_ptr<SnapshotDelta> delta);
	HistoryEntry(HistoryEntry &&) noexcept;
	HistoryEntry &operator=(HistoryEntry &&) noexcept;
	~HistoryEntry();
};

// The identifier of a custom life type's tool is this prefix and the type's name.
inline constexpr char customGolToolPrefix[] = "DEFAULT_PT_LIFECUST_";

// Tools of the left, right and middle mouse buttons and the replace-mode element.
using ToolSet = std::array<Tool *, 4>;

class GameModel
{
public:
	static constexpr int maxLogLines = 100;
	static constexpr unsigned int maxUndoHistoryLimit = 200;

	// Reads the preferences, builds the world, the renderer, brushes, tools and menus, and
	// clears the world. view may be null; it is not registered as an observer here.
	GameModel(GameViewObserver *view, PreferencesStore &prefs, Favorites &favorites);
	// Writes the render, simulation and decoration settings back in one write of the file.
	~GameModel();
	GameModel(const GameModel &) = delete;
	GameModel &operator=(const GameModel &) = delete;

	// Services that come up after the model. Until a script host is set no script event is
	// raised and tool indices are not registered (the host registers every tool when it is
	// built); until a client is set the world's author record is not kept. Setting a client
	// takes its session user when somebody is logged in, without telling the views.
	void SetScriptHost(ScriptHost *newScriptHost);
	void SetClient(ClientServices *newClient);

	void AddObserver(GameViewObserver *observer);

	// Stepping.

	// BEFORESIM (only while the world runs), then the frame preparation, also while paused.
	void BeforeSim();
	// Updates the particles up to, not including, the slot upTo and finishes the frame when
	// it reaches the end of the particle array; an upTo below the open frame's next slot
	// means the rest of the frame. A frame opens with BeforeSim and ends with AFTERSIM.
	void UpdateUpTo(int upTo);
	// Resuming with a frame open finishes that frame first and logs that it did.
	void SetPaused(bool paused);
	bool GetPaused() const;
	void FrameStep(int frames);
	// Empties the world with the model's edge mode and ambient air temperature.
	void ClearSimulation();

	Simulation &GetSimulation()
	{
		return *sim;
	}

	Renderer &GetRenderer()
	{
		return *ren;
	}

	RenderSettings &GetRenderSettings()
	{
		return renderSettings;
	}

	GameViewObserver *GetView() const
	{
		return view;
	}

	PreferencesStore &GetPreferences() const
	{
		return prefs;
	}

	// Settings. None of these writes a preference.

	void SetEdgeMode(int mode);
	int GetEdgeMode() const
	{
		return edgeMode;
	}
	void SetAmbientAirTemp(float kelvin);
	float GetAmbientAirTemp() const
	{
		return ambientAirTemp;
	}
	// Values outside 0..3 become 0.
	void SetDecoSpace(int space);
	int GetDecoSpace() const
	{
		return decoSpace;
	}
	void SetPerfectCircle(bool perfectCircle);
	bool GetPerfectCircle() const
	{
		return perfectCircle;
	}
	void SetIncludePressure(bool includePressure);
	bool GetIncludePressure() const
	{
		return includePressure;
	}
	void SetMouseClickRequired(bool mouseClickRequired);
	bool GetMouseClickRequired() const
	{
		return mouseClickRequired;
	}
	void SetSeparateThread(bool separateThread);
	bool GetSeparateThread() const
	{
		return separateThread;
	}
	void SetTemperatureScale(int scale);
	int GetTemperatureScale() const
	{
		return temperatureScale;
	}
	void SetDecorationsEnabled(bool enabled);
	bool GetDecorationsEnabled() const;
	bool GetNewtonianGravity() const;

	// Tools and menus.

	// Builds the whole tool list, the custom life types, the default tools and the menus.
	void BuildTools();
	// Puts the tool into the first empty slot of the list, or appends it; returns the slot,
	// which is the tool's script index.
	int AllocTool(std::unique_ptr<Tool> tool);
	// Removes and deletes the tool after clearing it from every active slot; null or a tool
	// not in the list is ignored. The caller rebuilds the menus.
	void FreeTool(Tool *tool);
	int AllocElementTool(int element);
	// Copies the element's record into its tool, when it has one.
	void UpdateElementTool(int element);
	Tool *FindToolByIdentifier(const ByteString &identifier) const;
	void BuildMenus();
	std::vector<Menu *> GetMenuList() const;
	// The tools of the active menu; empty when the active menu is not a valid index.
	std::vector<Tool *> GetToolList() const;
	const std::vector<std::unique_ptr<Tool>> &GetTools() const
	{
		return toolList;
	}

	// 15, the decoration menu, switches to the decoration tool set and shows the colour
	// sliders; every other menu switches back and hides them.
	void SetActiveMenu(int menu);
	int GetActiveMenu() const
	{
		return activeMenu;
	}
	void SetActiveTool(int slot, Tool *tool);
	Tool *GetActiveTool(int slot) const
	{
		return (*activeTools)[slot];
	}
	const ToolSet &GetActiveTools() const
	{
		return *activeTools;
	}
	const ToolSet &GetRegularToolset() const
	{
		return regularToolset;
	}
	const ToolSet &GetDecoToolset() const
	{
		return decoToolset;
	}
	void SetLastTool(Tool *tool);
	Tool *GetLastTool() const
	{
		return lastTool;
	}
	void SetToolStrength(float strength);
	float GetToolStrength() const
	{
		return toolStrength;
	}

	// Decoration colour.

	void SetDecoColour(RGBA newColour);
	RGBA GetDecoColour() const
	{
		return colour;
	}
	void SetColourSelectorVisibility(bool visible);
	bool GetColourSelectorVisibility() const
	{
		return colourSelector;
	}
	// The selected preset plus one, 0 for none.
	void SetActiveColourPreset(std::size_t preset);
	std::size_t GetActiveColourPreset() const
	{
		return activeColourPreset;
	}
	void SetColourPreset(std::size_t index, RGBA preset);
	const std::vector<RGBA> &GetColourPresets() const
	{
		return colourPresets;
	}

	// Custom Game-of-Life types.

	// The type a rule text, name and two colours describe, none when the name is not
	// acceptable, the rule does not parse or the name is taken.
	std::optional<CustomGol> CheckCustomGol(const String &ruleString, const String &name, RGB colour1, RGB colour2) const;
	bool AddCustomGol(const String &ruleString, const String &name, RGB colour1, RGB colour2);
	// The tool the controller's next frame tick puts into the slot, after rebuilding the
	// menus: a custom Game-of-Life type's tool that was just made.
	void SetPendingTool(ByteString identifier, int slot);
	// Takes the pending tool's identifier and slot out of the model.
	std::optional<std::pair<ByteString, int>> TakePendingTool();
	// Removes the type whose tool has the identifier; false, and nothing changes, when none
	// has it.
	bool RemoveCustomGol(const ByteString &identifier);

	// Brushes.

	void BuildBrushList();
	// The index wraps around the number of brushes.
	void SetBrushID(int index);
	Brush &GetBrush() const
	{
		return brushList.Current();
	}
	int GetBrushID() const
	{
		return brushList.CurrentIndex();
	}
	BrushList &GetBrushList()
	{
		return brushList;
	}

	// Undo history.

	// Records the state before an edit; a push after undos drops the steps that were undone.
	void HistoryPush(std::unique_ptr<Snapshot> last);
	// One step back; the state to restore is then in historyCurrent. Nothing at position 0.
	void HistoryRestore();
	// One step forward; historyCurrent is empty after the last step, where the caller
	// restores its own snapshot of the present. Nothing at the end.
	void HistoryForward();
	const std::deque<HistoryEntry> &GetHistory() const
	{
		return history;
	}
	unsigned int GetHistoryPosition() const
	{
		return historyPosition;
	}
	const Snapshot *GetHistoryCurrent() const
	{
		return historyCurrent.get();
	}
	void SetHistoryCurrent(std::unique_ptr<Snapshot> current);
	unsigned int GetUndoHistoryLimit() const
	{
		return undoHistoryLimit;
	}

	// Log and info tip.

	// Newest first, at most maxLogLines; with echo also printed to standard output without
	// its colour escapes. While a redirect is set the line goes there instead of the log.
	void Log(String message, bool echo);
	const std::deque<String> &GetLog() const
	{
		return consoleLog;
	}
	void SetLogRedirect(std::function<void(String)> redirect);
	void SetInfoTip(String text);
	const String &GetInfoTip() const
	{
		return infoTip;
	}

	// Notifications and quick options; both lists own their entries.

	void AddNotification(std::unique_ptr<Notification> notification);
	// Appends them in order and tells the views once.
	void AddNotifications(std::vector<std::unique_ptr<Notification>> added);
	// Removes and deletes the entry; nothing when it is not in the list.
	void RemoveNotification(Notification *notification);
	const std::vector<std::unique_ptr<Notification>> &GetNotifications() const
	{
		return notifications;
	}
	void ClearNotifications();
	void AddQuickOption(std::unique_ptr<QuickOption> option);
	const std::vector<std::unique_ptr<QuickOption>> &GetQuickOptions() const
	{
		return quickOptions;
	}
	void ClearQuickOptions();
	// Replaces the options (and their listeners) with the six of the screen in their order,
	// tells the views and shows the states; the console option opens the controller's
	// console.
	void BuildQuickOptionMenu(GameController *controller);
	// Tells every listener of every option, so the buttons show the states again.
	void UpdateQuickOptions();

	// The session user and the current save.

	void SetUser(User user);
	const User &GetUser() const
	{
		return currentUser;
	}
	// Makes the online save current (dropping the local file and any queued vote) and,
	// when it carries a save, loads it into the world; without invertIncludePressure the
	// save's pressure comes along.
	void SetSave(std::unique_ptr<SaveInfo> save, bool invertIncludePressure);
	// The same for a local file; the online save is dropped.
	void SetSaveFile(std::unique_ptr<SaveFile> file, bool invertIncludePressure);
	SaveInfo *GetSave() const
	{
		return currentSave.get();
	}
	SaveFile *GetSaveFile() const
	{
		return currentFile.get();
	}
	// Takes the current save out of the model; the queued vote goes with it.
	std::unique_ptr<SaveInfo> TakeSave();
	std::unique_ptr<SaveFile> TakeSaveFile();
	// Copies the save's simulation settings into the world: pause (never unpause), gravity,
	// air, edge, heat flags, Newtonian gravity, frame count, generator and determinism.
	void ApplySaveSettings(const GameSave &save);
	// Queues a vote on the current online save while somebody is logged in and the save
	// has an id; the online client sends it.
	void SetVote(int direction);
	// The save or stamp to place, null to end placing; the views reset their turn and
	// nudge and ask for the transformed copy.
	void SetPlaceSave(std::unique_ptr<GameSave> save);
	// A copy of the place save turned by the matrix and moved by the nudge (0 to 3 cells
	// per axis); the views get it rendered.
	void TransformPlaceSave(Mat2<int> matrix, Vec2<int> nudge);
	const GameSave *GetPlaceSave() const
	{
		return placeSave.get();
	}
	const GameSave *GetTransformedPlaceSave() const
	{
		return transformedPlaceSave.get();
	}
	int GetVoteDirection() const
	{
		return voteDirection;
	}
	bool GetVotePending() const
	{
		return votePending;
	}
	// Once per drawn frame: takes a finished vote (the save's own vote on success, an
	// "Error while voting" message on failure), then sends the queued one.
	void Tick();

private:
	// Raises the frame events of the world's frame driver as script events.
	class FrameEvents : public Simulation::FrameObserver
	{
	public:
		explicit FrameEvents(GameModel &model) : model(model)
		{
		}

		void BeforeSim() override;
		void AfterSim() override;

	private:
		GameModel &model;
	};

	void RaiseScriptEvent(const ScriptEvent &event);
	// The state of history entry index, rebuilt from the newest snapshot.
	std::shared_ptr<Snapshot> HistoryStateAt(unsigned int index) const;
	// historyCurrent, which should hold the state of entry index; rebuilt when a caller
	// emptied it.
	const Snapshot &HistoryCurrentAt(unsigned int index);
	// Moves historyCurrent, which must hold a state, across the entry's delta: to the state
	// of the entry after it (forward) or to the entry's own.
	void StepHistoryCurrent(const HistoryEntry &entry, bool forward);
	// Gives historyCurrent a copy of its own where it shares the newest entry's snapshot, so
	// that a step leaves the entry as it is.
	void OwnHistoryCurrent();
	// Between frames, on the main thread: the world's pages that hold only zeros go back to
	// the system.
	void GiveBackWorldZeroPages();
	void LoadPreferences();
	void SavePreferences();
	void FillDefaultTools();
	void AllocCustomGolTool(const CustomGol &gol);
	void LoadCustomGol();
	void SaveCustomGol();
	// Sends NotifyActiveToolsChanged and then refreshes the find query from each view.
	void NotifyActiveToolsChanged();
	void SetActiveToolset(ToolSet *toolset);
	// Clears the world and pastes the save at the top left, keeping the frame count, the
	// generator state and the determinism flag ApplySaveSettings gave the world.
	void LoadIntoWorld(const GameSave &save, bool invertIncludePressure);
	void NotifySaveChanged();

	PreferencesStore &prefs;
	Favorites &favorites;
	ScriptHost *scriptHost = nullptr;
	ClientServices *client = nullptr;
	FrameEvents frameEvents{ *this };

	std::vector<std::unique_ptr<Notification>> notifications;
	std::deque<String> consoleLog;
	std::vector<GameViewObserver *> observers;
	std::vector<std::unique_ptr<Tool>> toolList;
	std::unique_ptr<Simulation> sim;
	std::unique_ptr<Renderer> ren;
	RenderSettings renderSettings;
	std::vector<std::unique_ptr<Menu>> menuList;
	std::vector<std::unique_ptr<QuickOption>> quickOptions;
	int activeMenu = SC_POWDERS;
	BrushList brushList;
	std::unique_ptr<SaveInfo> currentSave;
	int voteDirection = 0;
	bool votePending = false;
	// The vote in flight; dropped with the save it was for.
	std::unique_ptr<VoteRequest> voteRequest;
	std::unique_ptr<SaveFile> currentFile;
	std::unique_ptr<GameSave> placeSave;
	std::unique_ptr<GameSave> transformedPlaceSave;
	Tool *lastTool = nullptr;
	ToolSet decoToolset{};
	ToolSet regularToolset{};
	ToolSet *activeTools = &regularToolset;
	User currentUser{ 0, "" };
	float toolStrength = 1.0f;
	std::deque<HistoryEntry> history;
	// The newest entry's own snapshot when it holds that state, else a state of its own that
	// the steps of undo and redo turn in place.
	std::shared_ptr<Snapshot> historyCurrent;
	unsigned int historyPosition = 0;
	unsigned int undoHistoryLimit = 5;
	bool mouseClickRequired = false;
	bool includePressure = true;
	bool perfectCircle = true;
	int temperatureScale = 1;
	std::size_t activeColourPreset = 0;
	std::vector<RGBA> colourPresets;
	bool colourSelector = false;
	RGBA colour{ 255, 0, 0, 255 };
	int edgeMode = EDGE_VOID;
	float ambientAirTemp = 295.15f;
	int decoSpace = 0;
	String infoTip;
	bool separateThread = true;
	GameViewObserver *view;
	std::function<void(String)> logRedirect;
	std::optional<std::pair<ByteString, int>> pendingTool;
};

// The world point under a window point: through the zoom window when zoom is shown and
// the point lies on it, else the point itself.
Vec2<int> AdjustCoordsForZoom(const Graphics &graphics, Vec2<int> point);
// The same with the zoom state of the interface engine's buffer; the point unchanged while
// no engine runs.
Vec2<int> AdjustCoordsForZoom(Vec2<int> point);
