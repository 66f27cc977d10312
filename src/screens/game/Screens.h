// The secondary screens the game controller opens. Each screen's own code registers a
// maker in ScreenMakers, and start-up registers every one before the controller opens any;
// a test that opens a screen gives the controller a maker of its own. Screens kept in a
// slot are controllers that own their view; activities show themselves and delete
// themselves when closed.
#pragma once
#include "client/ServerNotification.h"
#include "common/RGB.h"
#include "common/String.h"
#include <functional>
#include <memory>
#include <vector>

namespace ui
{
	class Window;
}
class CommandInterface;
class GameController;
class GameModel;
struct RenderSettings;
class Renderer;
class SaveFile;
class SaveInfo;
class Simulation;
class Tool;

enum class SavePreviewType
{
	preview = 0,
	openAtOnce = 1,
	// A link given at start-up: open at once, drawing only the loading box.
	startupLink = 2,
};

// A screen controller: owns its model and view; deleting it closes and deletes the view.
class ScreenController
{
public:
	virtual ~ScreenController() = default;
	virtual ui::Window *GetView() = 0;
	// The screen has finished; the game controller deletes it at its next tick. The stamp
	// browser reports its done flag here.
	virtual bool HasExited() const = 0;
};

class SearchScreen : public ScreenController
{
public:
	// Puts the query into the search box and searches at once.
	virtual void Search(const String &query) = 0;
	// The save the user chose to open, null when none.
	virtual std::unique_ptr<SaveInfo> TakeLoadedSave() = 0;
};

class PreviewScreen : public ScreenController
{
public:
	virtual bool GetDoOpen() const = 0;
	// Moves the loaded save out; null when there is none to open.
	virtual std::unique_ptr<SaveInfo> GetSaveInfo() = 0;
};

class StampBrowserScreen : public ScreenController
{
public:
	virtual std::unique_ptr<SaveFile> TakeChosenFile() = 0;
	virtual bool GetMoveToFront() const = 0;
};

// Each maker builds the screen with the completion the game controller passes; the
// controller shows the view.
struct ScreenMakers
{
	using Done = std::function<void()>;

	std::function<std::unique_ptr<SearchScreen>(Done done)> search;
	std::function<std::unique_ptr<PreviewScreen>(int id, int date, SavePreviewType type, Done done)> preview;
	std::function<std::unique_ptr<ScreenController>(Simulation &sim, Renderer &ren, RenderSettings &settings, Done done)> renderOptions;
	std::function<std::unique_ptr<ScreenController>(Done done)> login;
	// The console runs its lines through the script host's interpreter.
	std::function<std::unique_ptr<ScreenController>(CommandInterface &commandInterface)> console;
	std::function<std::unique_ptr<ScreenController>(SaveInfo &save, Done done)> tags;
	std::function<std::unique_ptr<StampBrowserScreen>(Done done)> stampBrowser;
	std::function<std::unique_ptr<ScreenController>(GameModel &model, Done done)> options;

	// Activities: each shows itself and deletes itself when closed.
	std::function<void(RGBA colour, std::function<void(RGBA)> done)> colourPicker;
	std::function<void(ByteString folder, std::function<void(std::unique_ptr<SaveFile>)> done)> fileBrowser;
	std::function<void(GameController &controller, std::vector<Tool *> tools)> elementSearch;
	std::function<void(std::unique_ptr<SaveFile> file, std::function<void(std::unique_ptr<SaveFile>)> done)> localSave;
	// uploadAtOnce: upload without showing the form ("Saving to server...").
	std::function<void(std::unique_ptr<SaveInfo> save, bool uploadAtOnce, std::function<void(std::unique_ptr<SaveInfo>)> done)> serverSave;
	std::function<void(ByteString userName)> profile;
	std::function<void(UpdateInfo update)> updater;
};
