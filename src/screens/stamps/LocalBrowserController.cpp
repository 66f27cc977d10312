/*
 * Connects the stamp browser's model and view, and turns the view's button, wheel and key events
 * into changes of the model or calls to the client. A changed page or selection comes back to the
 * view through the model's notifications. A click on a stamp only stores it in the model; the
 * view's next tick then calls Exit, whose callback can fetch it. Deleting and renaming ask first
 * and reload the page when done.
 */
#include "screens/stamps/LocalBrowserController.h"
#include "client/Client.h"
#include "client/save/SaveFile.h"
#include "interface/ConfirmPrompt.h"
#include "interface/Engine.h"
#include "interface/ErrorMessage.h"
#include "interface/TaskWindow.h"
#include "interface/TextPrompt.h"
#include "screens/stamps/LocalBrowserModel.h"
#include "screens/stamps/LocalBrowserView.h"
#include "screens/stamps/RemoveStampsTask.h"
#include <algorithm>

LocalBrowserController::LocalBrowserController(Client &client, std::function<void()> callback) :
	client(client),
	model(std::make_unique<LocalBrowserModel>(client)),
	view(std::make_unique<LocalBrowserView>()),
	callback(std::move(callback)),
	removalGuard(std::make_shared<StampRemovalGuard>())
{
	view->AttachController(this);
	model->AddObserver(view.get());
	// The view gets its model pointer only through these calls, which also set up its controls
	// before the first page is loaded.
	view->NotifySavesListChanged(model.get());
	view->NotifyPageChanged(model.get());
	view->NotifySelectedChanged(model.get());
	model->UpdateSavesList(0);
}

LocalBrowserController::~LocalBrowserController()
{
	// Comes first because a removal task's completion calls RefreshSavesList on this object; once
	// stopped, it no longer does.
	removalGuard->Stop();
	ui::Engine::Ref().CloseWindow(view.get());
	// The view's buttons go before the records they show.
	view.reset();
	model.reset();
}

ui::Window *LocalBrowserController::GetView()
{
	return view.get();
}

std::unique_ptr<SaveFile> LocalBrowserController::TakeChosenFile()
{
	return model->GetSave();
}

bool LocalBrowserController::GetMoveToFront() const
{
	return model->GetMoveToFront();
}

void LocalBrowserController::Exit()
{
	ui::Engine::Ref().CloseWindow(view.get());
	if (callback)
	{
		callback();
	}
	hasExited = true;
}

void LocalBrowserController::OpenStamp(int index)
{
	model->SetSave(index);
}

void LocalBrowserController::Selected(const ByteString &id, bool selected)
{
	if (selected)
	{
		model->SelectSave(id);
	}
	else
	{
		model->DeselectSave(id);
	}
}

void LocalBrowserController::RemoveSelected()
{
	// A copy, so the stamps counted in the prompt are the ones deleted, even if the selection
	// changes meanwhile.
	auto ids = model->GetSelected();
	auto count = StringFromNumber(int(ids.size()));
	String message = "Are you sure you want to delete " + count + " stamp" + (ids.size() > 1 ? String("s") : String()) + "?";
	new ConfirmPrompt("Delete stamps", message, { [this, ids] {
		new TaskWindow("Removing stamps", std::make_unique<RemoveStampsTask>(client, ids, removalGuard, [this] { RefreshSavesList(); }));
	}, nullptr }, "Confirm");
}

void LocalBrowserController::RenameSelected()
{
	if (model->GetSelected().empty())
	{
		return;
	}
	// Copied as well, since the callback runs only after a name is entered.
	auto oldId = model->GetSelected().front();
	new TextPrompt("Rename stamp", "Enter a new name for the stamp:", String(), "[new name]", false, { [this, oldId](const String &newName) {
		if (newName.empty())
		{
			new ErrorMessage("Error renaming stamp", "You have to specify the filename.");
			return;
		}
		// The store checks the name and reports its own failures.
		client.RenameStamp(oldId, StringToUtf8(newName));
		RefreshSavesList();
	}, nullptr });
}

void LocalBrowserController::RefreshSavesList()
{
	model->ClearSelected();
	model->UpdateSavesList(model->GetPageNum());
}

void LocalBrowserController::RescanStamps()
{
	client.RescanStamps();
	model->UpdateSavesList(model->GetPageNum());
}

void LocalBrowserController::SetPage(int page)
{
	if (page != model->GetPageNum())
	{
		model->UpdateSavesList(page);
	}
}

void LocalBrowserController::SetPageRelative(int offset)
{
	// Pages count from 0. On page 1 of 3, an offset of 5 gives 6, cut to 2, and -4 gives -3,
	// raised to 0.
	int page = std::max(std::min(model->GetPageNum() + offset, model->GetPageCount() - 1), 0);
	SetPage(page);
}

void LocalBrowserController::PrevPage()
{
	// After deletions the current page can lie past the end: on page 3 with 3 pages left, the
	// result is 2, the last page.
	SetPage(std::max(std::min(model->GetPageNum(), model->GetPageCount()) - 1, 0));
}

void LocalBrowserController::NextPage()
{
	SetPage(std::max(std::min(model->GetPageCount() - 1, model->GetPageNum() + 1), 0));
}

void LocalBrowserController::SetMoveToFront(bool moveToFront)
{
	model->SetMoveToFront(moveToFront);
}

void RegisterStampBrowser(ScreenMakers &screens, Client &client)
{
	// The client is captured by reference and must outlive this maker and the browsers it builds.
	screens.stampBrowser = [&client](ScreenMakers::Done done) {
		return std::make_unique<LocalBrowserController>(client, std::move(done));
	};
}
