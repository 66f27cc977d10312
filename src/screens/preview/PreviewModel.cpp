/*
 * Fetches a save's data, information and comments as separate requests and joins the results for
 * the views. UpdateSave starts the requests; Update polls them, and OnSaveReady builds the
 * GameSave once data and information are both present, in whichever order they came. Each poll
 * moves its finished request out of the member before reading the result, so an answer is handled
 * once even if reading it throws. Observers are raw pointers and are called directly from these
 * steps.
 */
#include "screens/preview/PreviewModel.h"
#include "client/save/GameSave.h"
#include "client/save/SaveExceptions.h"
#include "client/SaveInfo.h"
#include "client/http/ServerAccess.h"
#include "client/http/WriteRequests.h"
#include "interface/ErrorMessage.h"
#include "screens/preview/PreviewView.h"
#include <algorithm>

PreviewModel::PreviewModel() = default;

PreviewModel::~PreviewModel() = default;

void PreviewModel::AddObserver(PreviewView *view)
{
	observers.push_back(view);
	view->NotifySaveChanged(this);
	view->NotifyCommentsChanged(this);
	view->NotifyCommentsPageChanged(this);
	view->NotifyCommentBoxEnabledChanged(this);
}

void PreviewModel::StartDataRequest(int id, int date)
{
	saveDataDownload = std::make_unique<SaveDataRequest>(id, date);
	saveDataDownload->Start();
}

void PreviewModel::StartCommentsRequest()
{
	// Page 1 starts at comment 0, page 3 at (3 - 1) * 20 = 40.
	commentsDownload = std::make_unique<CommentsRequest>(saveID, (commentsPageNumber - 1) * commentsPerPage, commentsPerPage);
	commentsDownload->Start();
}

void PreviewModel::UpdateSave(int newSaveID, int newSaveDate)
{
	saveID = newSaveID;
	saveDate = newSaveDate;
	saveInfo.reset();
	saveData.reset();
	saveComments.reset();
	NotifySaveChanged();
	if (!observers.empty())
	{
		NotifyCommentsChanged();
	}

	StartDataRequest(saveID, saveDate);
	saveInfoDownload = std::make_unique<SaveInfoRequest>(saveID, saveDate);
	saveInfoDownload->Start();

	if (doOpen)
	{
		return;
	}
	commentsLoaded = false;
	StartCommentsRequest();
}

void PreviewModel::UpdateComments(int page)
{
	if (!commentsLoaded)
	{
		return;
	}
	// Cleared before the request starts, so a further page change is refused until PollComments
	// sets it again.
	commentsLoaded = false;
	saveComments.reset();
	commentsPageNumber = page;
	if (!doOpen)
	{
		StartCommentsRequest();
	}
	NotifyCommentsChanged();
	NotifyCommentsPageChanged();
}

// Rounds up: 20 comments give 39 / 20 = 1 page, 21 give 40 / 20 = 2, and none still give 1 through
// the max.
int PreviewModel::GetCommentsPageCount() const
{
	// The count never goes below 0, so the division needs no rounding towards minus
	// infinity of its own.
	return std::max(1, (std::max(commentsTotal, 0) + commentsPerPage - 1) / commentsPerPage);
}

void PreviewModel::CountAddedComment()
{
	// Both counts grow because OnSaveReady overwrites commentsTotal with saveInfo->comments: a
	// comment added after the information but before the data would otherwise drop out of the
	// pages.
	if (saveInfo)
	{
		saveInfo->comments++;
	}
	commentsTotal++;
}

std::unique_ptr<SaveInfo> PreviewModel::TakeSaveInfo()
{
	return std::move(saveInfo);
}

void PreviewModel::SetCommentBoxEnabled(bool enabled)
{
	// The view deletes and rebuilds the comment box on this notice, so sending it for an unchanged
	// state would lose the text being typed.
	if (enabled != commentBoxEnabled)
	{
		commentBoxEnabled = enabled;
		NotifyCommentBoxEnabledChanged();
	}
}

void PreviewModel::PollData(bool &arrived)
{
	if (!saveDataDownload || !saveDataDownload->CheckDone())
	{
		return;
	}
	auto download = std::move(saveDataDownload);
	try
	{
		auto [status, body] = download->Finish();
		http::HandleResponse(body, status, http::responseNone);
		// Kept as it came: a save may be as large as its bound.
		saveData = std::move(body);
		arrived = true;
	}
	catch (const http::RequestError &error)
	{
		NotifySaveLoadingError(StringFromUtf8(error.what()));
	}
}

void PreviewModel::PollInformation(bool &arrived)
{
	if (!saveInfoDownload || !saveInfoDownload->CheckDone())
	{
		return;
	}
	auto download = std::move(saveInfoDownload);
	try
	{
		saveInfo = download->Finish();
		arrived = true;
	}
	catch (const http::RequestError &error)
	{
		NotifySaveLoadingError(StringFromUtf8(error.what()));
		return;
	}
	// The server answers a save that is gone with the record of save 404; its picture is
	// another save's.
	if (saveInfo->id == missingSaveId && saveID != missingSaveId)
	{
		// Data received earlier is dropped. Update then finds saveData empty although arrived is
		// set, so OnSaveReady waits for the substitute download.
		saveData.reset();
		StartDataRequest(missingSavePictureId, 0);
	}
}

void PreviewModel::PollComments()
{
	if (!commentsDownload || !commentsDownload->CheckDone())
	{
		return;
	}
	auto download = std::move(commentsDownload);
	try
	{
		saveComments = download->Finish();
	}
	catch (const http::RequestError &)
	{
		// The page then shows no comments; paging stays possible.
	}
	// Set after a failure too; otherwise UpdateComments would refuse further pages.
	commentsLoaded = true;
	NotifyCommentsChanged();
	NotifyCommentsPageChanged();
}

void PreviewModel::PollFavourite()
{
	if (favouriteSaveRequest && favouriteSaveRequest->CheckDone())
	{
		auto request = std::move(favouriteSaveRequest);
		try
		{
			request->Finish();
			if (saveInfo)
			{
				saveInfo->favourite = request->Favourite();
			}
		}
		catch (const http::RequestError &error)
		{
			String prefix = request->Favourite() ? String("Could not favourite the save: ") : String("Could not unfavourite the save: ");
			new ErrorMessage("Error", prefix + StringFromUtf8(error.what()));
		}
		// Also after a failure: the button shows the unchanged flag again instead of the
		// toggled, pulsing state of the click.
		NotifySaveChanged();
	}
	// The finished request has been released above, so a click made while it ran is sent in the
	// same tick. Several such clicks become one request with the last target.
	if (!favouriteSaveRequest && favouritePending)
	{
		if (saveInfo)
		{
			favouriteSaveRequest = std::make_unique<FavouriteSaveRequest>(saveInfo->id, favouriteTarget);
			favouriteSaveRequest->Start();
		}
		favouritePending = false;
	}
}

void PreviewModel::Update()
{
	bool arrived = false;
	PollData(arrived);
	PollInformation(arrived);
	// The arrived flag limits this to ticks in which a part came in: data on tick 10 and
	// information on tick 14 build the save once, on tick 14.
	if (arrived && saveInfo && saveData)
	{
		OnSaveReady();
	}
	PollComments();
	PollFavourite();
}

void PreviewModel::OnSaveReady()
{
	commentsTotal = saveInfo->comments;
	try
	{
		auto gameSave = std::make_unique<GameSave>(std::span<const char>(saveData->data(), saveData->size()));
		if (gameSave->fromNewerVersion)
		{
			// A save to be opened at once closes the preview on this tick, and with it every
			// window above it: the notice then waits to be shown over the game.
			newerVersionNotice = true;
			if (!doOpen)
			{
				ShowNewerVersionNotice();
			}
		}
		saveInfo->SetGameSave(std::move(gameSave));
	}
	catch (const ParseException &error)
	{
		new ErrorMessage("Error", StringFromUtf8(error.what()));
		// NotifySaveChanged below makes the view read this and disable its open button. As no
		// GameSave was set, the controller does not exit to open the save either.
		canOpen = false;
	}
	NotifySaveChanged();
	NotifyCommentsPageChanged();
	// A comment page answered earlier is announced again; one still loading is announced by
	// PollComments.
	if (commentsLoaded)
	{
		NotifyCommentsChanged();
	}
}

void PreviewModel::ShowNewerVersionNotice()
{
	if (newerVersionNotice)
	{
		// Cleared so that the notice appears once, though both OnSaveReady and the controller may
		// ask for it.
		newerVersionNotice = false;
		new ErrorMessage("This save is from a newer version", "Please update VLX in game or at " + StringFromUtf8(http::Servers().main));
	}
}

void PreviewModel::NotifySaveLoadingError(const String &text)
{
	ForEachObserver([&text](PreviewView &view) { view.SaveLoadingError(text); });
}

void PreviewModel::NotifySaveChanged()
{
	ForEachObserver([this](PreviewView &view) { view.NotifySaveChanged(this); });
}

void PreviewModel::NotifyCommentsChanged()
{
	ForEachObserver([this](PreviewView &view) { view.NotifyCommentsChanged(this); });
}

void PreviewModel::NotifyCommentsPageChanged()
{
	ForEachObserver([this](PreviewView &view) { view.NotifyCommentsPageChanged(this); });
}

void PreviewModel::NotifyCommentBoxEnabledChanged()
{
	ForEachObserver([this](PreviewView &view) { view.NotifyCommentBoxEnabledChanged(this); });
}
