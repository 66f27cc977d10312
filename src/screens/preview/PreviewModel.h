// What the save preview knows of one online save: its information, its data and the
// current page of its comments, the requests that fetch them and the favourite change in
// flight. The views hear of every change through their Notify operations.
#pragma once
#include "client/http/ReadRequests.h"
#include "common/String.h"
#include <memory>
#include <optional>
#include <vector>

class FavouriteSaveRequest;
class PreviewView;
class SaveInfo;

class PreviewModel
{
public:
	// Comments shown on one page.
	static constexpr int commentsPerPage = 20;

	PreviewModel();
	~PreviewModel();
	PreviewModel(const PreviewModel &) = delete;
	PreviewModel &operator=(const PreviewModel &) = delete;

	// Appends the view (not owned) and brings it up to date.
	void AddObserver(PreviewView *view);

	// Drops what was loaded and starts the data and information requests, then, unless the
	// save is to be opened at once, the request of the current comment page.
	void UpdateSave(int saveID, int saveDate);
	// Another comment page; only once the current one has been answered.
	void UpdateComments(int page);
	// The per-tick poll of the requests, in a fixed order.
	void Update();

	bool GetDoOpen() const
	{
		return doOpen;
	}
	void SetDoOpen(bool newDoOpen)
	{
		doOpen = newDoOpen;
	}
	bool GetFromUrl() const
	{
		return fromUrl;
	}
	void SetFromUrl(bool newFromUrl)
	{
		fromUrl = newFromUrl;
	}
	// False once the save data could not be read.
	bool GetCanOpen() const
	{
		return canOpen;
	}
	SaveInfo *GetSaveInfo() const
	{
		return saveInfo.get();
	}
	// The save's data has arrived (it may still wait for the information).
	bool HasSaveData() const
	{
		return saveData.has_value();
	}
	// Moves the information out, leaving none.
	std::unique_ptr<SaveInfo> TakeSaveInfo();
	const std::optional<std::vector<SaveComment>> &GetComments() const
	{
		return saveComments;
	}
	bool GetCommentBoxEnabled() const
	{
		return commentBoxEnabled;
	}
	// Stores the state and tells the views when it changed.
	void SetCommentBoxEnabled(bool enabled);
	bool GetCommentsLoaded() const
	{
		return commentsLoaded;
	}
	int GetCommentsPageNum() const
	{
		return commentsPageNumber;
	}
	// At least 1.
	int GetCommentsPageCount() const;
	// A comment was added: one more in the save's count and in the pages.
	void CountAddedComment();
	// The favourite state to send once no favourite request runs.
	void SetFavouriteTarget(bool target)
	{
		favouriteTarget = target;
	}
	void SetFavouritePending(bool pending)
	{
		favouritePending = pending;
	}
	bool GetFavouritePending() const
	{
		return favouritePending;
	}
	// A favourite change is in flight.
	bool GetFavouriteRequestRunning() const
	{
		return favouriteSaveRequest != nullptr;
	}
	int GetSaveID() const
	{
		return saveID;
	}
	// Shows the notice of a save from a newer version when one is waiting.
	void ShowNewerVersionNotice();

	void NotifySaveChanged();
	void NotifyCommentsChanged();
	void NotifyCommentsPageChanged();
	void NotifyCommentBoxEnabledChanged();

private:
	void StartDataRequest(int id, int date);
	void StartCommentsRequest();
	// The information and the data are both there: build the save.
	void OnSaveReady();
	void NotifySaveLoadingError(const String &text);
	void PollData(bool &arrived);
	void PollInformation(bool &arrived);
	void PollComments();
	void PollFavourite();
	template<class Notify>
	void ForEachObserver(Notify notify)
	{
		for (auto *view : observers)
		{
			notify(*view);
		}
	}

	bool doOpen = false;
	bool fromUrl = false;
	bool canOpen = true;
	std::vector<PreviewView *> observers;
	std::unique_ptr<SaveInfo> saveInfo;
	std::optional<ByteString> saveData;
	std::optional<std::vector<SaveComment>> saveComments;
	std::unique_ptr<SaveDataRequest> saveDataDownload;
	std::unique_ptr<SaveInfoRequest> saveInfoDownload;
	std::unique_ptr<CommentsRequest> commentsDownload;
	std::unique_ptr<FavouriteSaveRequest> favouriteSaveRequest;
	int saveID = 0;
	// 0: the current version.
	int saveDate = 0;
	bool commentBoxEnabled = false;
	bool commentsLoaded = false;
	int commentsTotal = 0;
	int commentsPageNumber = 1;
	bool favouriteTarget = false;
	bool favouritePending = false;
	// The save is from a newer version and the user has not been told yet.
	bool newerVersionNotice = false;
};

// The save whose data stands in for the information of the missing-save record.
constexpr int missingSaveId = 404;
constexpr int missingSavePictureId = 2157797;
