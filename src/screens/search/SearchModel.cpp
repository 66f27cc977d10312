#include "screens/search/SearchModel.h"
#include "client/SaveInfo.h"
#include "client/http/ReadRequests.h"
#include "client/http/ServerAccess.h"
#include "screens/search/SearchView.h"
#include <algorithm>
#include <climits>
#include <cstdint>

namespace
{
	// The index of the page's first save. The front page counts a page past its results,
	// so with a count near INT_MAX the last page would start past INT_MAX; INT_MAX lies past
	// every result as well and asks for the same empty page.
	int FirstSaveIndex(int page)
	{
		return int(std::min<std::int64_t>((std::int64_t(page) - 1) * SearchModel::pageSize, INT_MAX));
	}
}

SearchModel::SearchModel() = default;

SearchModel::~SearchModel() = default;

template<class Notify>
void SearchModel::Tell(Notify notify)
{
	for (auto *view : observers)
	{
		(view->*notify)(this);
	}
}

bool SearchModel::UpdateSaveList(int page, const String &query)
{
	if (searchSaves)
	{
		return false;
	}
	lastQuery = query;
	lastError.clear();
	saveListLoaded = false;
	// The old records outlive this call: the views destroy the buttons that point at them
	// when told of the empty list, and only then do the records go.
	auto oldSaves = std::move(saveList);
	saveList.clear();
	currentPage = page;
	showTags = page == 1 && !showOwn && !showFavourite && period == 0 && sort == 0 && query.empty();
	Tell(&SearchView::NotifySaveListChanged);
	Tell(&SearchView::NotifyTagListChanged);
	Tell(&SearchView::NotifyPageChanged);
	selected.clear();
	Tell(&SearchView::NotifySelectedChanged);
	if (showTags && tagList.empty() && !searchTags)
	{
		UpdateTagList(String());
	}
	int category = SearchSavesRequest::categoryNone;
	if (showOwn && http::SessionUser().LoggedIn())
	{
		category = SearchSavesRequest::categoryOwn;
	}
	else if (showFavourite)
	{
		category = SearchSavesRequest::categoryFavourites;
	}
	lastError.clear();
	resultCount = 0;
	searchSaves = std::make_unique<SearchSavesRequest>(FirstSaveIndex(page), pageSize, StringToUtf8(query), period, sort, category);
	searchSaves->Start();
	return true;
}

void SearchModel::UpdateTagList(const String &query)
{
	lastError.clear();
	searchTags = std::make_unique<SearchTagsRequest>(0, tagCount, StringToUtf8(query));
	searchTags->Start();
}

void SearchModel::Update()
{
	if (searchSaves && searchSaves->CheckDone())
	{
		saveListLoaded = true;
		lastError.clear();
		try
		{
			auto [count, saves] = searchSaves->Finish();
			resultCount = count;
			saveList = std::move(saves);
		}
		catch (const http::RequestError &error)
		{
			lastError = StringFromUtf8(error.what());
			saveList.clear();
		}
		searchSaves.reset();
		Tell(&SearchView::NotifyPageChanged);
		Tell(&SearchView::NotifySaveListChanged);
	}
	if (searchTags && searchTags->CheckDone())
	{
		lastError.clear();
		try
		{
			tagList = searchTags->Finish();
		}
		catch (const http::RequestError &error)
		{
			lastError = StringFromUtf8(error.what());
			tagList.clear();
		}
		searchTags.reset();
		Tell(&SearchView::NotifyTagListChanged);
	}
}

int SearchModel::GetPageCount() const
{
	// Rounded up without adding to the count first, which would overflow near INT_MAX; a
	// negative count rounds to 0 or less and ends at the minimum of 1.
	int pages = resultCount / pageSize + (resultCount % pageSize > 0 ? 1 : 0);
	bool filtered = showOwn || showFavourite || period != 0 || sort == 1 || !lastQuery.empty();
	if (!filtered)
	{
		// The front page counts one page more than its results fill.
		pages += 1;
	}
	return std::max(pages, 1);
}

std::vector<SaveInfo *> SearchModel::GetSaveList() const
{
	std::vector<SaveInfo *> saves;
	for (auto &save : saveList)
	{
		saves.push_back(save.get());
	}
	return saves;
}

void SearchModel::SetPeriod(int newPeriod)
{
	if (!searchSaves)
	{
		period = newPeriod;
	}
	Tell(&SearchView::NotifyPeriodChanged);
}

void SearchModel::SetShowOwn(bool show)
{
	if (!searchSaves && show != showOwn)
	{
		showOwn = show;
	}
	Tell(&SearchView::NotifyShowOwnChanged);
}

void SearchModel::SetShowFavourite(bool show)
{
	if (!searchSaves && show != showFavourite)
	{
		showFavourite = show;
	}
	Tell(&SearchView::NotifyShowOwnChanged);
}

void SearchModel::ChangeSort()
{
	if (!searchSaves)
	{
		sort = sort ? 0 : 1;
	}
	Tell(&SearchView::NotifySortChanged);
}

void SearchModel::SelectSave(int id)
{
	if (std::find(selected.begin(), selected.end(), id) != selected.end())
	{
		return;
	}
	selected.push_back(id);
	Tell(&SearchView::NotifySelectedChanged);
}

void SearchModel::DeselectSave(int id)
{
	auto kept = std::remove(selected.begin(), selected.end(), id);
	if (kept == selected.end())
	{
		return;
	}
	selected.erase(kept, selected.end());
	Tell(&SearchView::NotifySelectedChanged);
}

void SearchModel::ClearSelection()
{
	selected.clear();
	Tell(&SearchView::NotifySelectedChanged);
}

void SearchModel::AddObserver(SearchView *view)
{
	observers.push_back(view);
	view->NotifySaveListChanged(this);
	view->NotifyPageChanged(this);
	view->NotifyPeriodChanged(this);
	view->NotifySortChanged(this);
	view->NotifyShowOwnChanged(this);
	view->NotifyTagListChanged(this);
}

void SearchModel::SetLoadedSave(std::unique_ptr<SaveInfo> save)
{
	loadedSave = std::move(save);
}

std::unique_ptr<SaveInfo> SearchModel::TakeLoadedSave()
{
	return std::move(loadedSave);
}
