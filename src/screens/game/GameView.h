// The window of the game screen: the world in the top left, the menu and quick-option
// column on the right, the tool row under the world and the command row along the bottom.
// The model tells it of every change through the Notify operations.
#pragma once
#include "common/Mat2.h"
#include "graphics/renderer/RendererFrame.h"
#include "interface/Button.h"
#include "interface/Fade.h"
#include "interface/Window.h"
#include "lua/events/ScriptEvents.h"
#include "screens/game/GameViewObserver.h"
#include "simulation/SimulationSample.h"
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class Brush;
class GameController;
class SimulationState;
class SplitButton;
class ToolButton;
class Tool;
class VideoBuffer;

// A menu section's button: toggled while its menu is active.
class MenuButton : public ui::Button
{
public:
	MenuButton(Vec2<int> position, Vec2<int> size, const String &text, const String &toolTip) :
		ui::Button(position, size, text, toolTip)
	{
	}

	int menuID = 0;
	// Hovering does not open the menu; a click does.
	bool needsClick = false;
};

class GameView : public ui::Window, public GameViewObserver
{
public:
	enum class DrawMode
	{
		free = 0,
		line = 1,
		rectangle = 2,
		flood = 3,
	};
	enum class SelectMode
	{
		none = 0,
		stamp = 1,
		copy = 2,
		cut = 3,
		placeSave = 4,
	};
	// Menus are stacked upwards from here, one every 16 pixels.
	static constexpr int menuColumnBottom = 376;
	static constexpr int toolRowY = 385;
	// Where the first tool of the row sits while the row does not scroll.
	static constexpr int toolRowStart = 573;

	GameView();
	~GameView() override;

	// Set by the controller right after construction.
	GameController *controller = nullptr;

	void NotifySaveChanged(GameModel *sender) override;
	void NotifyMenuListChanged(GameModel *sender) override;
	void NotifyActiveMenuToolListChanged(GameModel *sender) override;
	void NotifyActiveToolsChanged(GameModel *sender) override;
	void NotifyLastToolChanged(GameModel *sender) override;
	void NotifyColourSelectorColourChanged(GameModel *sender) override;
	void NotifyColourSelectorVisibilityChanged(GameModel *sender) override;
	void NotifyColourPresetsChanged(GameModel *sender) override;
	void NotifyColourActivePresetChanged(GameModel *sender) override;
	void NotifyQuickOptionsChanged(GameModel *sender) override;
	void NotifyBrushChanged(GameModel *sender) override;
	void NotifyPausedChanged(GameModel *sender) override;
	void NotifyInfoTipChanged(GameModel *sender) override;
	void NotifyUserChanged(GameModel *sender) override;
	void NotifyLogChanged(GameModel *sender, String entry) override;
	void NotifyNotificationsChanged(GameModel *sender) override;
	void NotifyPlaceSaveChanged(GameModel *sender) override;
	void NotifyTransformedPlaceSaveChanged(GameModel *sender, std::unique_ptr<VideoBuffer> preview) override;

	// Parks the render thread after its current job and returns once it is idle; at once
	// when it is parked already or was never started.
	void WaitForRenderThread() override;
	std::optional<HighlightQuery> MakeHighlightQuery() override;
	const std::uint32_t *GetLastFrame() const override;
	Vec2<int> GetMousePosition() const override;

	void ResetVoteButtons();
	void UpdateSaveButtonToolTips();
	void UpdateToolRowLayout();
	// Pushes fpsCap into the window's simulation tick cap.
	void ApplyFpsCap();
	// The action of every tool-row button.
	void OnToolButtonClicked(ToolButton *button);

	// The debug blocks of the frame-rate line that scripts switch on with the debug flags.
	String DebugBlocks() const;
	// Whether the render thread may draw this frame; the debug block shows it as "SRT".
	bool ThreadedRenderingUsable() const;
	// One picture of the state on the calling thread; with raiseBefore BEFORESIMDRAW runs
	// between the air and the rest. The render options screen draws with it too.
	void RenderSimulation(const SimulationState &state, bool raiseBefore);
	// AFTERSIMDRAW with the renderer pointed at the state just drawn.
	void FinishSimulationRender(const SimulationState &state);
	// Starts the render thread with a first job, or resumes a parked one with a new job; a
	// running thread is left alone.
	void StartRenderThread();
	// Gives the idle thread a copy of the world and the render settings and wakes it.
	void HandOverRenderJob();
	// Writes the whole window (or with worldOnly the shown 629 by 384 world frame) as
	// "screenshot <local date and time>[ (n)]" with ".bmp" for format 1, ".ppm" for 2 and
	// ".png" otherwise, in the working folder; never over an existing file. The name, or
	// the empty text when it could not be written.
	ByteString TakeScreenshot(bool worldOnly, int format);
	// Switches recording on or off; on while recording keeps the recording. The number of
	// the running recording (its folder under "recordings"), 0 when off.
	int SetRecording(bool on);
	// A stamp selection: the next left drag chooses the area.
	void BeginStampSelection();
	// The block at which the save being placed would be pasted now.
	Vec2<int> PlaceSavePosition() const;

	void ToolTip(Vec2<int> origin, const String &text) override;
	void DoDraw() override;
	void DoExit() override;
	void DoMouseMove(int x, int y, int dx, int dy) override;
	void DoMouseDown(int x, int y, unsigned button) override;
	void DoMouseUp(int x, int y, unsigned button) override;
	void DoMouseWheel(int x, int y, int d) override;
	void DoKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void DoKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void DoTextInput(const String &text) override;
	void DoTextEditing(const String &text) override;
	void OnDraw() override;
	void OnTick() override;
	void OnSimTick() override;
	void OnBlur() override;
	void OnFileDrop(const ByteString &path) override;
	void OnMouseMove(int x, int y, int dx, int dy) override;
	void OnMouseDown(int x, int y, unsigned button) override;
	void OnMouseUp(int x, int y, unsigned button) override;
	void OnMouseWheel(int x, int y, int d) override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

	// The model whose world this view shows; set by the controller.
	GameModel *model = nullptr;

	// Buttons, attached in this order.
	ui::Button *scrollBar;
	ui::Button *openButton;
	ui::Button *reloadButton;
	SplitButton *saveButton;
	ui::Button *upVoteButton;
	ui::Button *downVoteButton;
	ui::Button *tagsButton;
	ui::Button *clearButton;
	SplitButton *loginButton;
	ui::Button *settingsButton;
	ui::Button *rendererButton;
	ui::Button *pauseButton;
	ui::Button *elementSearchButton;
	// Attached only while the colour selector is shown; owned by the view either way.
	ui::Button *colourPickerButton;
	std::vector<ui::Button *> quickOptionButtons;
	std::vector<MenuButton *> menuButtons;
	std::vector<ToolButton *> toolButtons;
	std::vector<ToolButton *> colourPresetButtons;

	bool userStateShown = false;
	bool saveAllowed = true;

	String toolTipText;
	Vec2<int> toolTipPosition{ -1, -1 };
	bool toolTipRequested = false;
	Fade toolTipFade;
	String bottomTipText;
	bool bottomTipRequested = false;
	Fade bottomTipFade;
	String infoTipText;
	Fade infoTipFade;
	String introText;
	Fade introFade;
	const Brush *currentBrush = nullptr;

	// Input state.
	bool mouseHeld = false;
	bool strokeMoved = false;
	bool zoomEnabled = false;
	bool zoomFixed = false;
	bool mouseInZoomWindow = false;
	bool shiftHeld = false;
	bool ctrlHeld = false;
	bool altHeld = false;
	bool hudShown = true;
	bool brushOutlineShown = true;
	bool debugShown = false;
	int pendingMenu = -1;
	bool toolBlocky = false;
	bool noFloodFill = false;
	bool decorationToolInUse = false;
	int toolSlot = 0;
	// 0 no save, 1 an online save, 2 a local save file.
	int saveKind = 0;
	int lastMenu = -1;
	DrawMode drawMode = DrawMode::free;
	Vec2<int> drawStart{ 0, 0 };
	Vec2<int> drawEnd{ 0, 0 };
	Vec2<int> strokePoint{ 0, 0 };
	Vec2<int> strokePrevious{ 0, 0 };
	SelectMode selectMode = SelectMode::none;
	Vec2<int> selectPointA{ -1, -1 };
	Vec2<int> selectPointB{ -1, -1 };
	Vec2<int> mouseRaw{ 0, 0 };
	Vec2<int> mouseWorld{ 0, 0 };
	std::unique_ptr<VideoBuffer> placeSavePreview;
	// The rotation and mirroring of the save being placed.
	Mat2<int> placeSaveTransform = Mat2<int>::Identity();
	// The arrow-key nudge of the save being placed, in cells.
	Vec2<int> placeSaveOffset{ 0, 0 };
	bool screenshotRequested = false;
	// Screenshots named within one second count up from 1.
	int screenshotCounter = 1;
	std::int64_t lastScreenshotTime = 0;
	bool recording = false;
	// The time in seconds at which the recording started (or the next free number).
	int recordingNumber = 0;
	int recordingFrame = 0;
	// Seconds since the epoch; the screenshot names and recording numbers read it.
	std::function<std::int64_t()> wallClock = [] { return std::int64_t(std::time(nullptr)); };

	// Frame state.
	bool simTicked = false;
	const RendererFrame *shownFrame = nullptr;
	struct RenderStats
	{
		int foundParticles = 0;
		float heatLow = 0.0f;
		float heatHigh = 0.0f;
		bool heatRangeFound = false;
	};
	RenderStats renderStats;
	SimulationSample sample{};
	// Simulation ticks per second; none for no cap.
	std::optional<float> fpsCap = 60.0f;
	struct LogEntry
	{
		String text;
		// Falls by 3 a frame; the line is opaque above 255 and gone at 0.
		int presence;
	};
	static constexpr int maxLogEntries = 20;
	// Newest first.
	std::deque<LogEntry> logEntries;
	std::vector<ui::Button *> notificationButtons;

	// The render thread. renderMutex guards renderThreadState, renderBusy and renderError;
	// between a hand-over and renderBusy turning false the thread owns the renderer, its
	// frame, renderState and renderJobSettings, and the main thread touches none of them.
	enum class RenderThreadState
	{
		notStarted = 0,
		running = 1,
		parked = 2,
		stopping = 3,
	};
	RenderThreadState renderThreadState = RenderThreadState::notStarted;
	// The thread's private copy of the world, made when it starts; it never fills the
	// shared element graphics cache.
	std::unique_ptr<SimulationState> renderState;
	// What the thread finished last, as shown; made zeroed when the thread starts.
	std::unique_ptr<RendererFrame> renderFrameCopy;

private:
	void RenderThreadLoop();
	// Waits until the thread has finished its job, then logs a failure it reported.
	void WaitForRenderJob(std::unique_lock<std::mutex> &lock);
	void StopRenderThread();

	std::thread renderThread;
	std::mutex renderMutex;
	std::condition_variable renderCondition;
	// A job was handed over and is not finished: set by the main thread, cleared by the
	// render thread.
	bool renderBusy = false;
	RenderSettings renderJobSettings;
	// What the last failed job threw, empty when none is waiting to be logged.
	std::string renderError;

	// Detaches and deletes them, attached or not, and empties the list.
	template<class Button>
	void DeleteButtons(std::vector<Button *> &buttons);
	void SetToolButtonSelections();
	// The Ctrl+Shift click on a tool button, by the slot the click chose: 0 toggles the
	// favourite, 1 removes a favourite or asks to remove a custom life type.
	void ToggleFavouriteOrRemove(ByteString identifier, int selection);
	// The normal or the Ctrl look of the open and save buttons.
	void SetSaveButtonEnabled();
	static String BuildIntroText();

	// False when a script consumed the event; true without a script host.
	bool RaiseScriptEvent(const ScriptEvent &event);
	// Clamped to the world and through the zoom window.
	static Vec2<int> Mapped(Vec2<int> point);
	// The start handed to line and rectangle tools.
	Vec2<int> LineStart() const;
	void RecomputeDrawMode();
	// The mode the modifiers give: flood becomes free for tools without one; free while
	// the sample tool was last used.
	DrawMode ModeFor(bool shift, bool ctrl) const;
	bool StrokeHeld() const
	{
		return mouseHeld && selectMode == SelectMode::none;
	}
	void BeginSelection(SelectMode mode, const String &instruction);
	void ApplyPlaceSaveTransform();
	void SetCtrlLook(bool ctrl);
	void ReleaseShift();
	void ReleaseCtrl();
	void ReleaseStickmanKeys(int key, int scan);
	// The sign link tip for the pointer, empty when it is not on a link.
	String SignLinkTip() const;
	void DrawCursorPreview();
	void DrawSelection();
	void DrawLog();
	// The sample and debug lines.
	void DrawHud();
	void DrawFrameRateLine();
	void DrawRecordingLabel();
	ByteString ScreenshotName(const ByteString &extension);
	// One picture of the shown world frame into the running recording.
	void RecordFrame();
	void LoadNewestStamp();
	void EndSelection();
};

// "recordings/" and the number: the folder of a recording.
ByteString RecordingDirectory(int number);
