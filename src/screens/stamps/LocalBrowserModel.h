// What the stamp browser shows: one page of stamps in the stamp store's order, the
// selection, and the stamp the user chose to place.
#pragma once
#include "common/String.h"
#include <memory>
#include <vector>

class Client;
class LocalBrowserView;
class SaveFile;

class LocalBrowserModel
{
public:
	static constexpr int pageSize = 20;

	explicit LocalBrowserModel(Client &client);
	~LocalBrowserModel();

	void AddObserver(LocalBrowserView *view);

	// Loads the stamps of the page (from 0; a page past the last is empty) and clears the
	// selection. Every stamp of the page is read here; an id whose file is gone is skipped.
	void UpdateSavesList(int page);
	// A stamp button's click: the page's record at index becomes the stamp to load. The
	// page stays as it is until ClearSavesList, so that no button outlives its record.
	void SetSave(int index);
	bool HasStampToLoad() const
	{
		return bool(stampToLoad);
	}
	// The chosen stamp, handed over; null when none.
	std::unique_ptr<SaveFile> GetSave();
	// Empties the page: the views drop their buttons, then the records go.
	void ClearSavesList();

	const std::vector<std::unique_ptr<SaveFile>> &GetSavesList() const
	{
		return savesList;
	}
	int GetPageNum() const
	{
		return currentPage;
	}
	// The stamp ids over pages of 20, at least 1.
	int GetPageCount() const;

	const std::vector<ByteString> &GetSelected() const
	{
		return selected;
	}
	// Each tells the views only when the selection changed.
	void SelectSave(const ByteString &id);
	void DeselectSave(const ByteString &id);
	void ClearSelected();

	bool GetMoveToFront() const
	{
		return moveToFront;
	}
	void SetMoveToFront(bool newMoveToFront)
	{
		moveToFront = newMoveToFront;
	}

private:
	void NotifySavesListChanged();
	void NotifyPageChanged();
	void NotifySelectedChanged();

	Client &client;
	// In the order of selection, without duplicates.
	std::vector<ByteString> selected;
	std::unique_ptr<SaveFile> stampToLoad;
	// The store's order as of the last page load.
	std::vector<ByteString> stampIDs;
	std::vector<std::unique_ptr<SaveFile>> savesList;
	std::vector<LocalBrowserView *> observers;
	int currentPage = 0;
	bool moveToFront = true;
};
