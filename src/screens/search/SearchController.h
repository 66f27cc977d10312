// The online save browser. Made on the first opening and kept for the whole run, so that
// the query, page, filters and tag cloud stay from one opening to the next; it never
// reports itself exited.
#pragma once
#include "screens/game/Screens.h"
#include <cstdint>
#include <functional>
#include <memory>

class PreviewController;
class SearchModel;
class SearchView;
class VideoBuffer;
struct SearchTaskShare;

class SearchController : public SearchScreen
{
public:
	// Milliseconds between the last change of the search text and its search.
	static constexpr std::uint32_t typingDelay = 600;

	// onDone (may be empty) runs each time the browser closes. The caller shows the view.
	explicit SearchController(std::function<void()> onDone);
	// Running batch tasks are told to stop before their next request.
	~SearchController() override;

	void DoSearch(const String &query, bool now = false);
	// The search field's text changed: empty or longer than 3 characters searches after
	// the typing delay.
	void SearchTextChanged(const String &query);
	void SetPageRelative(int offset);
	// To a page typed into the page box.
	void SetPage(int page);
	void SetPeriod();
	void ChangeSort();
	void ShowOwn(bool state);
	void ShowFavourite(bool state);
	void SelectAllSaves();
	void Selected(int id, bool selected);
	void ClearSelection();
	void InstantOpen(bool instant);
	bool GetInstantOpen() const
	{
		return instantOpen;
	}

	void OpenSave(int saveID, int saveDate, std::unique_ptr<VideoBuffer> thumbnail);
	void RemoveSelected();
	void UnpublishSelected(bool publish);
	void FavouriteSelected();

	// From the view's tick, before anything else of it.
	void Update();
	// Closes the view and runs onDone.
	void Exit();

	void Search(const String &query) override;
	std::unique_ptr<SaveInfo> TakeLoadedSave() override;
	ui::Window *GetView() override;
	bool HasExited() const override
	{
		return false;
	}

	SearchModel &GetModel() const
	{
		return *searchModel;
	}
	SearchView &GetSearchView() const
	{
		return *searchView;
	}
	PreviewController *GetActivePreview() const
	{
		return activePreview.get();
	}
	const std::shared_ptr<SearchTaskShare> &GetTaskShare() const
	{
		return taskShare;
	}

private:
	void FinishPreview();
	void ShowCategory(void (SearchModel::*show)(bool), void (SearchModel::*other)(bool), bool state);

	std::unique_ptr<SearchModel> searchModel;
	std::unique_ptr<SearchView> searchView;
	std::unique_ptr<PreviewController> activePreview;
	std::function<void()> onDone;
	std::shared_ptr<SearchTaskShare> taskShare;
	// Of ui::Engine::tickMs.
	std::uint32_t nextQueryTime = 0;
	String nextQuery;
	bool nextQueryDone = true;
	bool instantOpen = false;
};

void RegisterSearch(ScreenMakers &screens);
