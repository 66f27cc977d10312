// The dialogue that writes the world to a new ".cps" file in "Saves" under a name the user
// types, with the world's preview below the name.
#pragma once
#include "common/String.h"
#include "interface/ActivityWindow.h"
#include <functional>
#include <memory>
#include <optional>

class Client;
class SaveFile;
class ThumbnailTask;
class VideoBuffer;
struct ScreenMakers;
namespace ui
{
	class Textbox;
}

class LocalSaveActivity : public ActivityWindow
{
public:
	using SavedCallback = std::function<void(std::unique_ptr<SaveFile>)>;

	// save must hold a GameSave. onSaved (may be empty) receives the file once written.
	LocalSaveActivity(Client &client, std::unique_ptr<SaveFile> save, SavedCallback onSaved);
	// Lets a thumbnail still being drawn go; it ends on its own thread.
	~LocalSaveActivity() override;

	// The "Save" button and Enter: checks the name, then writes at once, asks before
	// replacing an existing file, or reports why not.
	void Save();
	// Writes the file with the program's author record and closes the dialogue; a failure
	// is reported and the dialogue stays.
	void WriteSave(const ByteString &path);

	void OnTick() override;
	void OnDraw() override;

	// The folder saves are written to.
	static constexpr char folder[] = "Saves";

	std::unique_ptr<SaveFile> save;
	std::unique_ptr<VideoBuffer> picture;
	std::unique_ptr<VideoBuffer> thumbnail;
	// Drawing the preview; abandoned, never deleted, here.
	ThumbnailTask *thumbnailTask = nullptr;
	ui::Textbox *fileNameBox;

private:
	Client &client;
	SavedCallback onSaved;
	// An overwrite the user confirmed, written on the next tick: the confirmation runs in
	// the question's event, where this window could not delete itself on closing.
	std::optional<ByteString> confirmedPath;
};

// Lets the game screen open the dialogue.
void RegisterLocalSave(ScreenMakers &screens, Client &client);
