/*
 * Lists a folder on a task's thread and turns the records into a grid of buttons, with OnTick
 * driving every stage. LoadDirectory clears the old grid and starts the task; Poll in the tick
 * leads to NotifyDone, which takes the records, and MakeButtons then builds one button per record.
 * A button's callback just stores a record index in pendingAction, which the tick carries out.
 * Buttons point into saves and the stored index counts in it, so both must be gone before saves is
 * refilled.
 */
#include "screens/filebrowser/FileBrowserActivity.h"
#include "client/save/SaveFile.h"
#include "interface/ConfirmPrompt.h"
#include "interface/Dialogue.h"
#include "interface/ErrorMessage.h"
#include "interface/Label.h"
#include "interface/ProgressBar.h"
#include "interface/SaveButton.h"
#include "interface/ScrollPanel.h"
#include "interface/TextPrompt.h"
#include "interface/Textbox.h"
#include "platform/system/Platform.h"
#include "screens/filebrowser/LoadFilesTask.h"
#include "screens/game/Screens.h"
#include "screens/localsave/SaveName.h"
#include <algorithm>
#include <system_error>

FileBrowserActivity::FileBrowserActivity(ByteString directory, OpenCallback callback) :
	ActivityWindow({ -1, -1 }, { 500, 350 }), directory(std::move(directory)), callback(std::move(callback))
{
	titleLabel = ui::MakeTitleLabel({ 4, 5 }, { size.x - 8, 18 }, "Save Browser", 0xFFFFD820);
	AddComponent(titleLabel);

	searchBox = new ui::Textbox({ 8, 25 }, { size.x - 16, 16 }, String(), "[search]");
	searchBox->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
	searchBox->style.verticalAlign = ui::ComponentStyle::VerticalAlign::middle;
	searchBox->SetActionCallback([this] { DoSearch(); });
	AddComponent(searchBox);
	FocusComponent(searchBox);

	itemList = new ui::ScrollPanel({ 4, 45 }, { size.x - 8, size.y - 53 });
	itemList->visible = false;
	AddComponent(itemList);

	// The bar and the empty label share this place, (150, 187) in the 500 by 350 window, so at
	// most one of them should be visible at a time.
	Vec2<int> statusPosition((size.x - 200) / 2, (size.y - 66) / 2 + 45);
	progressBar = new ui::ProgressBar(statusPosition, { 200, 17 }, 0, String());
	AddComponent(progressBar);
	emptyLabel = new ui::Label(statusPosition, { 200, 17 }, "No saves found");
	emptyLabel->visible = false;
	AddComponent(emptyLabel);

	// The 4 taken off is the gap of 2 * spacing between neighbours. The panel is 492 by 297, which
	// gives buttons of 487 / 4 - 4 = 117 by 297 / 3 - 4 = 95.
	buttonWidth = (itemList->size.x - 5) / columns - 4;
	buttonHeight = itemList->size.y / rows - 4;

	// Must come last: it uses the panel, the bar and the label created above.
	LoadDirectory(ByteString());
}

FileBrowserActivity::~FileBrowserActivity()
{
	if (loadTask)
	{
		loadTask->Abandon();
	}
	DeleteButtons();
}

void FileBrowserActivity::DeleteButtons()
{
	// Hover and focus are plain pointers in the window, so each is cleared before its button is
	// deleted; otherwise the next event could reach freed memory.
	for (auto *button : saveButtons)
	{
		itemList->RemoveChild(button);
		if (hoveredComponent == button)
		{
			hoveredComponent = nullptr;
		}
		if (focusedComponent == button)
		{
			focusedComponent = nullptr;
		}
		delete button;
	}
	saveButtons.clear();
}

void FileBrowserActivity::LoadDirectory(const ByteString &searchText)
{
	// The buttons show the records: they go first.
	DeleteButtons();
	saves.clear();
	buttonsPending = false;
	// The stored index counts in the old records and would pick a different save in the new list.
	pendingAction.reset();
	emptyLabel->visible = false;
	itemList->visible = false;
	progressBar->visible = true;
	progressBar->SetProgress(-1);
	progressBar->SetStatus("Loading files");

	// OnTick polls just the task in loadTask, so a replaced listing no longer delivers its result
	// here.
	if (loadTask)
	{
		loadTask->Abandon();
	}
	loadTask = new LoadFilesTask(directory, searchText);
	loadTask->SetTaskListener(this);
	loadTask->notifyProgressMain();
	loadTask->notifyStatusMain();
	try
	{
		loadTask->Start();
	}
	catch (const std::system_error &)
	{
		// No thread for the listing: shown as a folder without saves.
		loadTask->Abandon();
		// With no task set, the tick has nothing to poll and the next search starts at once
		// instead of waiting.
		loadTask = nullptr;
		progressBar->visible = false;
		emptyLabel->visible = true;
	}
}

void FileBrowserActivity::DoSearch()
{
	auto text = StringToUtf8(searchBox->GetText());
	if (loadTask)
	{
		// A single text is kept: typing further during a listing overwrites it, so the
		// intermediate texts are not searched for.
		searchPending = true;
		pendingSearch = text;
		return;
	}
	LoadDirectory(text);
}

void FileBrowserActivity::NotifyDone(Task *)
{
	saves = loadTask->TakeResult();
	buttonsPending = true;
	// Poll is still running in the task: the tick lets it go once Poll returns.
	loadTask = nullptr;
	if (saves.empty())
	{
		progressBar->visible = false;
		emptyLabel->visible = true;
	}
	else
	{
		itemList->visible = true;
	}
	// Runs after loadTask is cleared, or LoadDirectory would abandon the finished task and OnTick
	// would do so again. The records just taken are dropped before they get buttons, because
	// LoadDirectory also resets buttonsPending.
	if (searchPending)
	{
		searchPending = false;
		LoadDirectory(pendingSearch);
	}
}

void FileBrowserActivity::NotifyError(Task *)
{
}

void FileBrowserActivity::NotifyProgress(Task *task)
{
	// Just the upper end is capped; the -1 that the listing reports passes through unchanged.
	progressBar->SetProgress(std::min(task->GetProgress(), 100));
}

void FileBrowserActivity::NotifyStatus(Task *)
{
}

void FileBrowserActivity::OnTick()
{
	// A local copy is needed because NotifyDone, called within Poll, clears loadTask or points it
	// at a new listing, while the finished task still has to be let go below.
	if (auto *task = loadTask)
	{
		task->Poll();
		if (task->GetDone())
		{
			task->Abandon();
		}
	}
	if (buttonsPending)
	{
		buttonsPending = false;
		MakeButtons();
	}
	if (pendingAction)
	{
		// Copied and reset before the action runs: OpenSave closes the browser, so no member may
		// be touched after it.
		auto [action, index] = *pendingAction;
		pendingAction.reset();
		switch (action)
		{
		case ButtonAction::open:
			OpenSave(index);
			break;
		case ButtonAction::rename:
			RenameSave(index);
			break;
		case ButtonAction::remove:
			DeleteSave(index);
			break;
		}
	}
}

void FileBrowserActivity::MakeButtons()
{
	int column = 0;
	int row = 0;
	for (int i = 0; i < int(saves.size()); i++)
	{
		// Wrapping before a button is placed, not after, keeps row on the last row in use: 8 saves
		// end with row 1, not an empty row 2.
		if (column == columns)
		{
			column = 0;
			row++;
		}
		// Save 5 falls in column 1, row 1 and lands at (2 + 121, 2 + 99) = (123, 101).
		Vec2<int> buttonPosition(spacing + column * (buttonWidth + 2 * spacing), spacing + row * (buttonHeight + 2 * spacing));
		auto *button = new ui::SaveButton(buttonPosition, { buttonWidth, buttonHeight }, saves[i].get());
		button->AddContextMenu(ui::SaveButton::fileMenu);
		button->callbacks = {
			[this, i] { pendingAction = { ButtonAction::open, i }; },
			[this, i] { pendingAction = { ButtonAction::rename, i }; },
			[this, i] { pendingAction = { ButtonAction::remove, i }; },
			nullptr,
		};
		button->SetParent(itemList);
		saveButtons.push_back(button);
		column++;
	}
	if (!saveButtons.empty())
	{
		// Three rows take 3 * 99 = 297, exactly the panel's height; a 13th save adds a fourth row
		// and makes the content 396 high.
		itemList->innerSize = Vec2<int>(itemList->size.x, (buttonHeight + 2 * spacing) * (row + 1));
		progressBar->visible = false;
	}
}

void FileBrowserActivity::OpenSave(int index)
{
	if (callback && index < int(saves.size()) && saves[index])
	{
		// Leaves a null entry in saves, which is why the actions test the record as well as the
		// index.
		auto file = std::move(saves[index]);
		// A button lets a lazy record's save go on ticks it was not drawn in: read it again.
		file->LazyLoadGameSave();
		// The record now belongs to the callback, which may destroy it while the buttons still
		// exist.
		for (auto *button : saveButtons)
		{
			if (button->file == file.get())
			{
				button->file = nullptr;
			}
		}
		callback(std::move(file));
	}
	Exit();
}

void FileBrowserActivity::DeleteSave(int index)
{
	if (index >= int(saves.size()) || !saves[index])
	{
		return;
	}
	// The path is copied into the prompt's callback, since the index may mean another record by
	// the time the user confirms.
	auto path = saves[index]->GetName();
	new ConfirmPrompt("Delete Save", "Are you sure you want to delete " + saves[index]->GetDisplayName() + ".cps?", { [this, path] {
		// A failure is not reported: the new listing shows what is on disk.
		Platform::RemoveFile(path);
		LoadDirectory(ByteString());
	}, nullptr }, "Confirm");
}

void FileBrowserActivity::RenameSave(int index)
{
	if (index >= int(saves.size()) || !saves[index])
	{
		return;
	}
	auto path = saves[index]->GetName();
	new TextPrompt("Rename", "Change save name", saves[index]->GetDisplayName(), String(), false, { [this, path](const String &text) {
		if (text.empty())
		{
			new ErrorMessage("Error", "No save name given");
			return;
		}
		// The name is checked first, so a refused one does not touch the disk. "boat" in the
		// folder "Saves/" becomes "Saves/boat.cps".
		if (!IsAcceptableSaveName(text) || !Platform::RenameFile(path, directory + StringToUtf8(text) + ".cps", false))
		{
			new ErrorMessage("Error", "Could not rename file");
			return;
		}
		LoadDirectory(ByteString());
	}, nullptr });
}

void FileBrowserActivity::OnDraw()
{
	ui::DrawStandardFrame(*this);
}

void FileBrowserActivity::OnMouseDown(int x, int y, unsigned)
{
	bool inside = x > position.x && y > position.y && y < position.y + size.y && x < position.x + size.x;
	if (!inside)
	{
		Exit();
	}
}

void FileBrowserActivity::OnTryExit(ui::TryExitReason)
{
	Exit();
}

void RegisterFileBrowser(ScreenMakers &screens)
{
	// The pointer is not kept: the browser shows itself when constructed and is deleted when it
	// closes.
	screens.fileBrowser = [](ByteString folder, std::function<void(std::unique_ptr<SaveFile>)> done) {
		new FileBrowserActivity(std::move(folder), std::move(done));
	};
}
