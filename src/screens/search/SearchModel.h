// The save browser's state: the query, page, date range, sort and categories of the last
// search, the running list and tag requests, the page of saves and the popular tags they
// brought, and the selected saves. Every change is told to the views.
#pragma once
#include "common/String.h"
#include <memory>
#include <utility>
#include <vector>

class SaveInfo;
class SearchSavesRequest;
class SearchTagsRequest;
class SearchView;

class SearchModel
{
public:
	// Saves asked for per page and tags for the cloud.
	static constexpr int pageSize = 20;
	static constexpr int tagCount = 24;

	SearchModel();
	~SearchModel();

	// Starts a search of the page (1-based); false, with nothing changed, while one runs.
	bool UpdateSaveList(int page, const String &query);
	void UpdateTagList(const String &query);
	// Once per view tick: takes the finished requests.
	void Update();

	void SetPeriod(int newPeriod);
	void SetShowOwn(bool show);
	void SetShowFavourite(bool show);
	// Flips the sort unless a search runs; the views are told either way.
	void ChangeSort();

	void SelectSave(int id);
	void DeselectSave(int id);
	void ClearSelection();

	void AddObserver(SearchView *view);

	int GetPageCount() const;
	String GetLastQuery() const
	{
		return lastQuery;
	}
	// The records stay the model's; they go at the next search.
	std::vector<SaveInfo *> GetSaveList() const;
	const std::vector<std::pair<ByteString, int>> &GetTagList() const
	{
		return tagList;
	}
	const std::vector<int> &GetSelected() const
	{
		return selected;
	}
	int GetPageNum() const
	{
		return currentPage;
	}
	int GetPeriod() const
	{
		return period;
	}
	int GetSort() const
	{
		return sort;
	}
	bool GetShowOwn() const
	{
		return showOwn;
	}
	bool GetShowFavourite() const
	{
		return showFavourite;
	}
	bool GetShowTags() const
	{
		return showTags;
	}
	bool GetSavesLoaded() const
	{
		return saveListLoaded;
	}
	String GetLastError() const
	{
		return lastError;
	}
	bool SearchRunning() const
	{
		return bool(searchSaves);
	}
	bool TagsRunning() const
	{
		return bool(searchTags);
	}
	int GetResultCount() const
	{
		return resultCount;
	}

	// The save chosen in a preview, for the game screen.
	void SetLoadedSave(std::unique_ptr<SaveInfo> save);
	bool HasLoadedSave() const
	{
		return bool(loadedSave);
	}
	std::unique_ptr<SaveInfo> TakeLoadedSave();

private:
	template<class Notify>
	void Tell(Notify notify);

	std::unique_ptr<SearchSavesRequest> searchSaves;
	std::unique_ptr<SearchTagsRequest> searchTags;
	std::unique_ptr<SaveInfo> loadedSave;
	int period = 0;
	int sort = 0;
	String lastQuery;
	String lastError;
	std::vector<int> selected;
	std::vector<SearchView *> observers;
	std::vector<std::unique_ptr<SaveInfo>> saveList;
	std::vector<std::pair<ByteString, int>> tagList;
	int currentPage = 1;
	int resultCount = 0;
	bool showOwn = false;
	bool showFavourite = false;
	bool showTags = true;
	bool saveListLoaded = false;
};
