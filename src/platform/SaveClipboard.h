// The held clipboard save and its transport over the system clipboard under the
// program's own format. Main thread only.
#pragma once
#include "common/String.h"
#include "screens/game/GameClipboard.h"
#include <memory>
#include <optional>
#include <span>
#include <vector>

class GameSave;
struct SDL_Window;

// Where the game screen keeps the last copied area; a pull replaces it.
extern std::unique_ptr<GameSave> clipboardSave;
// "NativeClipboard.Enabled": without it there is no backend and only clipboardSave is used.
extern bool nativeClipboardEnabled;

struct ClipboardPullResult
{
	enum class Kind
	{
		unchanged = 0,
		data = 1,
		noData = 2,
		failed = 3,
	};
	Kind kind;
	// The clipboard's bytes, for data; outside input until the save parser accepts them.
	std::vector<char> bytes;
};

class ClipboardBackend
{
public:
	virtual ~ClipboardBackend() = default;
	// Offers clipboardSave to other programs.
	virtual void Announce() = 0;
	virtual ClipboardPullResult Get() = 0;
	// A note for the options screen, shown under the option.
	virtual std::optional<String> Explanation() = 0;
};

extern std::unique_ptr<ClipboardBackend> clipboardBackend;

struct ClipboardBackendRow
{
	// SDL_SYSWM_TYPE of the window system.
	int windowSystem;
	std::unique_ptr<ClipboardBackend> (*factory)(SDL_Window *window);
};

// The window systems that have a backend.
std::span<const ClipboardBackendRow> ClipboardBackends();

// Makes the backend anew for the front end's current window; called whenever the window is
// created and when the option changes.
void ClipboardInit();
void ClipboardInit(SDL_Window *window, std::span<const ClipboardBackendRow> backends);
// After the game screen stored a new clipboardSave.
void ClipboardPush();
// Before the game screen pastes clipboardSave.
void ClipboardPull();

// The game screen's clipboard over clipboardSave and the backend.
class ProgramClipboard : public GameClipboard
{
public:
	void Push(std::unique_ptr<GameSave> save) override;
	const GameSave *Pull() override;
};
