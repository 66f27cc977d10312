// The local save browser: the saves of one folder as a grid of thumbnail buttons, narrowed
// by a search text, each of which opens, renames or deletes its save.
#pragma once
#include "common/String.h"
#include "common/TaskListener.h"
#include "interface/ActivityWindow.h"
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class LoadFilesTask;
class SaveFile;
struct ScreenMakers;
namespace ui
{
	class Label;
	class ProgressBar;
	class SaveButton;
	class ScrollPanel;
	class Textbox;
}

class FileBrowserActivity : public ActivityWindow, public TaskListener
{
public:
	using OpenCallback = std::function<void(std::unique_ptr<SaveFile>)>;

	// directory ends with "/" and prefixes every listed name; callback (may be empty)
	// receives the save the user opens. Shows itself and lists the folder.
	FileBrowserActivity(ByteString directory, OpenCallback callback);
	// Lets a running listing go and drops the buttons before the records they show.
	~FileBrowserActivity() override;

	// Starts a listing; the shown buttons go at once.
	void LoadDirectory(const ByteString &searchText);
	// The search box's change callback: lists for its text now, or after the running
	// listing when one runs.
	void DoSearch();
	// What the buttons ask for, by record index. Closing the browser deletes it, so
	// opening must run in the browser's own event; a button's menu is a window of its own.
	void OpenSave(int index);
	void DeleteSave(int index);
	void RenameSave(int index);

	void NotifyDone(Task *task) override;
	void NotifyError(Task *task) override;
	void NotifyProgress(Task *task) override;
	void NotifyStatus(Task *task) override;

	void OnTick() override;
	void OnDraw() override;
	void OnMouseDown(int x, int y, unsigned button) override;
	// Escape, and a press outside that meets no component.
	void OnTryExit(ui::TryExitReason reason) override;

	static constexpr int columns = 4;
	static constexpr int rows = 3;
	static constexpr int spacing = 2;

	ByteString directory;
	// The records of the last finished listing; button i shows record i.
	std::vector<std::unique_ptr<SaveFile>> saves;
	std::vector<ui::SaveButton *> saveButtons;
	// A listing finished and its buttons are made on the next tick.
	bool buttonsPending = false;
	bool searchPending = false;
	ByteString pendingSearch;
	int buttonWidth;
	int buttonHeight;

	ui::Label *titleLabel;
	ui::Textbox *searchBox;
	ui::ScrollPanel *itemList;
	ui::ProgressBar *progressBar;
	ui::Label *emptyLabel;

private:
	// Takes every button out of the panel and deletes it, forgetting focus and hover.
	void DeleteButtons();
	void MakeButtons();

	enum class ButtonAction
	{
		open,
		rename,
		remove,
	};

	OpenCallback callback;
	// A button's click or menu choice, carried out on the next tick: the button that asked
	// is then no longer running, and the browser runs its own event.
	std::optional<std::pair<ButtonAction, int>> pendingAction;
	// The listing that runs; abandoned, never deleted, here.
	LoadFilesTask *loadTask = nullptr;
};

// Lets the game screen open the browser.
void RegisterFileBrowser(ScreenMakers &screens);
