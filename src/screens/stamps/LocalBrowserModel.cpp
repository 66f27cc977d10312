/*
 * Loads one page of stamps from the client, keeps the selection, and tells the observing views
 * when either changes; they read the new state back through the getters. The views' buttons hold
 * raw pointers to the page's records, so old records are swapped into a local list and freed only
 * after the notifications.
 */
#include "screens/stamps/LocalBrowserModel.h"
#include "client/Client.h"
#include "client/save/SaveFile.h"
#include "screens/stamps/LocalBrowserView.h"
#include <algorithm>

// The ids are fetched here already, so that GetPageCount works before the first page load.
LocalBrowserModel::LocalBrowserModel(Client &client) : client(client), stampIDs(client.GetStamps())
{
}

LocalBrowserModel::~LocalBrowserModel() = default;

void LocalBrowserModel::AddObserver(LocalBrowserView *view)
{
	observers.push_back(view);
}

int LocalBrowserModel::GetPageCount() const
{
	// Rounds up: 41 ids give (41 + 19) / 20 = 3 pages.
	return std::max(1, int((stampIDs.size() + pageSize - 1) / pageSize));
}

void LocalBrowserModel::UpdateSavesList(int page)
{
	ClearSelected();
	currentPage = page;
	stampIDs = client.GetStamps();
	std::vector<std::unique_ptr<SaveFile>> pageList;
	for (size_t i = size_t(page) * pageSize; i < size_t(page) * pageSize + pageSize && i < stampIDs.size(); i++)
	{
		if (auto stamp = client.GetStamp(stampIDs[i]))
		{
			pageList.push_back(std::move(stamp));
		}
	}
	// The old records outlive the views' old buttons, which the notification replaces.
	std::swap(savesList, pageList);
	NotifySavesListChanged();
	// Comes last: clearing the selection showed the page controls, and this hides them again if
	// the page is empty.
	NotifyPageChanged();
}

void LocalBrowserModel::SetSave(int index)
{
	if (index >= 0 && index < int(savesList.size()) && savesList[index])
	{
		// Leaves a null slot, so the other indexes stay valid and a second click here does
		// nothing.
		stampToLoad = std::move(savesList[index]);
	}
}

std::unique_ptr<SaveFile> LocalBrowserModel::GetSave()
{
	return std::move(stampToLoad);
}

void LocalBrowserModel::ClearSavesList()
{
	std::vector<std::unique_ptr<SaveFile>> old;
	std::swap(savesList, old);
	NotifySavesListChanged();
	NotifyPageChanged();
}

void LocalBrowserModel::SelectSave(const ByteString &id)
{
	if (std::find(selected.begin(), selected.end(), id) != selected.end())
	{
		return;
	}
	selected.push_back(id);
	NotifySelectedChanged();
}

void LocalBrowserModel::DeselectSave(const ByteString &id)
{
	if (std::erase(selected, id))
	{
		NotifySelectedChanged();
	}
}

void LocalBrowserModel::ClearSelected()
{
	selected.clear();
	NotifySelectedChanged();
}

void LocalBrowserModel::NotifySavesListChanged()
{
	for (auto *view : observers)
	{
		view->NotifySavesListChanged(this);
	}
}

void LocalBrowserModel::NotifyPageChanged()
{
	for (auto *view : observers)
	{
		view->NotifyPageChanged(this);
	}
}

void LocalBrowserModel::NotifySelectedChanged()
{
	for (auto *view : observers)
	{
		view->NotifySelectedChanged(this);
	}
}
