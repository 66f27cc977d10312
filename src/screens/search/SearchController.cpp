/*
 * Connects the save browser's view, its model and the preview window. Searches, pages and filters
 * from the view end in the model's UpdateSaveList; a call that returns false can be repeated from
 * Update, which the view runs each tick. Batch tasks work apart from the controller and share only
 * a small state block with it, through which they are stopped and the list is reloaded. A save
 * opened in the preview is parked in the model, and the browser then closes so that its caller can
 * collect it.
 */
#include "screens/search/SearchController.h"
#include "client/SaveInfo.h"
#include "client/http/ServerAccess.h"
#include "graphics/Graphics.h"
#include "graphics/VideoBuffer.h"
#include "interface/ConfirmPrompt.h"
#include "interface/DropDown.h"
#include "interface/Engine.h"
#include "interface/TaskWindow.h"
#include "screens/preview/PreviewController.h"
#include "screens/search/SearchModel.h"
#include "screens/search/SearchTasks.h"
#include "screens/search/SearchView.h"

namespace
{
	// "1 save", "3 saves".
	String SaveCount(size_t count)
	{
		return StringFromNumber(int(count)) + " save" + (count >= 2 ? String("s") : String());
	}

	bool Elevated(const User &user)
	{
		return user.UserElevation == UserElevation::Admin || user.UserElevation == UserElevation::Mod;
	}

	// Wrap-safe: true once now has passed due.
	bool Passed(std::uint32_t now, std::uint32_t due)
	{
		// The unsigned difference is read as signed, so a wrapped clock still works: due
		// 0xFFFFFF00 and now 0x10 differ by 0x110, or 272, which is past due. A due time 600 ahead
		// gives -600, and equal times do not count as passed. It holds while the two are less than
		// 2^31 ms apart.
		return std::int32_t(now - due) > 0;
	}
}

// The view observes the model and knows its controller before the first search, an empty query on
// page 1, so it is ready for whatever that search reports.
SearchController::SearchController(std::function<void()> newOnDone) :
	taskShare(std::make_shared<SearchTaskShare>())
{
	searchModel = std::make_unique<SearchModel>();
	searchView = std::make_unique<SearchView>();
	searchModel->AddObserver(searchView.get());
	searchView->AttachController(this);
	searchModel->UpdateSaveList(1, String());
	onDone = std::move(newOnDone);
}

// The stop flag lives in shared state, so a task that outlasts the browser can still read it. The
// preview goes first because its callback points at this controller, and the view's window is
// closed before the view is destroyed.
SearchController::~SearchController()
{
	taskShare->stop = true;
	activePreview.reset();
	ui::Engine::Ref().CloseWindow(searchView.get());
	// The buttons point at the model's records.
	searchView.reset();
	searchModel.reset();
}

ui::Window *SearchController::GetView()
{
	return searchView.get();
}

void SearchController::Search(const String &query)
{
	searchView->Search(query);
}

std::unique_ptr<SaveInfo> SearchController::TakeLoadedSave()
{
	return searchModel->TakeLoadedSave();
}

// An immediate search that the model turns down stays pending, and Update tries it again. A
// delayed one restarts the wait with each call, so two changes 100 ms apart give one search, 600
// ms after the second.
void SearchController::DoSearch(const String &query, bool now)
{
	nextQuery = query;
	if (now)
	{
		nextQueryDone = searchModel->UpdateSaveList(1, query);
	}
	else
	{
		nextQueryTime = ui::Engine::Ref().tickMs + typingDelay;
		nextQueryDone = false;
	}
}

void SearchController::SearchTextChanged(const String &query)
{
	// A text of 1 to 3 characters schedules nothing and leaves any search already waiting as it
	// is.
	if (query.empty() || query.size() > 3)
	{
		DoSearch(query, false);
	}
}

void SearchController::SetPageRelative(int offset)
{
	// Keeps the page within the list: from page 1 an offset of -1 gives 0, raised to 1, and from
	// page 5 of 5 an offset of 1 gives 6, lowered to 5. Neither changes the page, so neither
	// searches again.
	int page = std::min(std::max(searchModel->GetPageNum() + offset, 1), searchModel->GetPageCount());
	if (page != searchModel->GetPageNum())
	{
		searchModel->UpdateSaveList(page, searchModel->GetLastQuery());
	}
}

void SearchController::SetPage(int page)
{
	searchModel->UpdateSaveList(page, searchModel->GetLastQuery());
}

void SearchController::SetPeriod()
{
	auto &dropDown = *searchView->dateRange;
	// With no valid option chosen the value is -1, and the next line turns whatever lies outside 1
	// to 4 into 0.
	int value = dropDown.optionIndex >= 0 && dropDown.optionIndex < int(dropDown.options.size()) ? dropDown.options[dropDown.optionIndex].second : -1;
	searchModel->SetPeriod(value >= 1 && value <= 4 ? value : 0);
	searchModel->UpdateSaveList(1, searchModel->GetLastQuery());
}

void SearchController::ChangeSort()
{
	searchModel->ChangeSort();
	searchModel->UpdateSaveList(1, searchModel->GetLastQuery());
}

// Takes the two model setters as member pointers so that both categories share this code. Signed
// in, ShowOwn(true) turns favourites off and then own saves on; signed out, the requested category
// is set to false whatever the state. The list restarts at page 1 either way.
void SearchController::ShowCategory(void (SearchModel::*show)(bool), void (SearchModel::*other)(bool), bool state)
{
	// The two categories exclude each other, and both need a signed-in user.
	bool loggedIn = http::SessionUser().LoggedIn();
	if (loggedIn)
	{
		(searchModel.get()->*other)(false);
	}
	(searchModel.get()->*show)(loggedIn && state);
	searchModel->UpdateSaveList(1, searchModel->GetLastQuery());
}

void SearchController::ShowOwn(bool state)
{
	ShowCategory(&SearchModel::SetShowOwn, &SearchModel::SetShowFavourite, state);
}

void SearchController::ShowFavourite(bool state)
{
	ShowCategory(&SearchModel::SetShowFavourite, &SearchModel::SetShowOwn, state);
}

// Works as a toggle for a user viewing their own saves, or for an admin or moderator. With 5 of 20
// listed saves selected the counts differ and all 20 become selected; with 20 selected they are
// all deselected.
void SearchController::SelectAllSaves()
{
	auto user = http::SessionUser();
	if (!user.LoggedIn() || !(searchModel->GetShowOwn() || Elevated(user)))
	{
		return;
	}
	auto saves = searchModel->GetSaveList();
	bool select = searchModel->GetSelected().size() != saves.size();
	for (auto *save : saves)
	{
		if (select)
		{
			searchModel->SelectSave(save->id);
		}
		else
		{
			searchModel->DeselectSave(save->id);
		}
	}
}

void SearchController::Selected(int id, bool selected)
{
	if (!http::SessionUser().LoggedIn())
	{
		return;
	}
	if (selected)
	{
		searchModel->SelectSave(id);
	}
	else
	{
		searchModel->DeselectSave(id);
	}
}

void SearchController::ClearSelection()
{
	searchModel->ClearSelection();
}

void SearchController::InstantOpen(bool instant)
{
	instantOpen = instant;
}

// A requested reload comes before a waiting search. Its flag is cleared only once the model
// accepts the update, so a refused reload is tried again on the next tick.
void SearchController::Update()
{
	if (taskShare->refresh)
	{
		if (searchModel->UpdateSaveList(searchModel->GetPageNum(), searchModel->GetLastQuery()))
		{
			taskShare->refresh = false;
			// The reload also cancels a typed query that was still waiting.
			nextQueryDone = true;
		}
	}
	else if (!nextQueryDone && Passed(ui::Engine::Ref().tickMs, nextQueryTime))
	{
		if (searchModel->UpdateSaveList(1, nextQuery))
		{
			nextQueryDone = true;
		}
	}
	searchModel->Update();
	// The preview is destroyed here rather than in its own callback, which would still be running
	// inside it. The browser closes only if FinishPreview left a save in the model; otherwise it
	// stays open on the list.
	if (activePreview && activePreview->HasExited())
	{
		activePreview.reset();
		if (searchModel->HasLoadedSave())
		{
			Exit();
		}
	}
}

void SearchController::Exit()
{
	// Opening without a preview lasts for one visit, so it has to be requested again for the next.
	instantOpen = false;
	ui::Engine::Ref().CloseWindow(searchView.get());
	// The browser is kept for its next opening; nothing it shows downloads meanwhile.
	searchView->WithdrawThumbnails();
	if (onDone)
	{
		onDone();
	}
}

// When the preview ends without opening its save, a null is stored, which also clears a save left
// from before.
void SearchController::FinishPreview()
{
	std::unique_ptr<SaveInfo> save;
	if (activePreview->GetDoOpen())
	{
		save = activePreview->GetSaveInfo();
	}
	searchModel->SetLoadedSave(std::move(save));
}

// Replaces any earlier preview. The bar is drawn before the new preview is built, and skipped when
// the engine has no graphics.
void SearchController::OpenSave(int saveID, int saveDate, std::unique_ptr<VideoBuffer> thumbnail)
{
	activePreview.reset();
	auto &engine = ui::Engine::Ref();
	if (engine.graphics)
	{
		engine.graphics->BlendFilledRect(Rect(204, 404, 204, 20), 0x96000000);
	}
	auto type = instantOpen ? SavePreviewType::openAtOnce : SavePreviewType::preview;
	activePreview = std::make_unique<PreviewController>(saveID, saveDate, type, [this] { FinishPreview(); }, std::move(thumbnail));
	// Avoids showing the preview a second time when it is already the active window.
	if (engine.activeWindow != activePreview->GetView())
	{
		engine.ShowWindow(activePreview->GetView());
	}
}

void SearchController::RemoveSelected()
{
	// The prompt keeps its own copy of the ids, so the saves removed are those counted in the
	// question even if the selection changes meanwhile.
	auto ids = searchModel->GetSelected();
	new ConfirmPrompt("Delete saves", "Are you sure you want to delete " + SaveCount(ids.size()) + "?", { [this, ids] {
		new TaskWindow("Removing saves", std::make_unique<RemoveSavesTask>(ids, taskShare));
		searchModel->ClearSelection();
		searchModel->UpdateSaveList(searchModel->GetPageNum(), searchModel->GetLastQuery());
	}, nullptr });
}

// One method serves both directions. Unlike removal and favouring, it leaves the selection in
// place.
void SearchController::UnpublishSelected(bool publish)
{
	auto ids = searchModel->GetSelected();
	String title = publish ? String("Publish Saves") : String("Unpublish Saves");
	String verb = publish ? String("publish ") : String("unpublish ");
	new ConfirmPrompt(title, "Are you sure you want to " + verb + SaveCount(ids.size()) + "?", { [this, ids, publish] {
		new TaskWindow(publish ? String("Publishing Saves") : String("Unpublishing Saves"), std::make_unique<UnpublishSavesTask>(ids, taskShare, publish));
	}, nullptr });
}

void SearchController::FavouriteSelected()
{
	// The direction follows the list on show: among the favourites the selected saves are
	// unfavoured, elsewhere they are favoured. It starts without asking.
	bool favourite = !searchModel->GetShowFavourite();
	new TaskWindow(favourite ? String("Favouring saves") : String("Unfavouring saves"), std::make_unique<FavouriteSavesTask>(searchModel->GetSelected(), taskShare, favourite));
	searchModel->ClearSelection();
}

void RegisterSearch(ScreenMakers &screens)
{
	// Building the controller already starts its first search, before the caller shows the view.
	screens.search = [](ScreenMakers::Done done) -> std::unique_ptr<SearchScreen> {
		return std::make_unique<SearchController>(std::move(done));
	};
}
