// The online save browser's window: the search bar, a grid of save buttons, the page
// controls or, while saves are selected, the batch buttons, and on the front page the
// message of the day and the popular tags.
#pragma once
#include "client/ClientListener.h"
#include "common/String.h"
#include "interface/Window.h"
#include <cstdint>
#include <optional>
#include <vector>

class SearchController;
class SearchModel;
namespace ui
{
	class Button;
	class DropDown;
	class Label;
	class RichLabel;
	class SaveButton;
	class Spinner;
	class Textbox;
}

class SearchView : public ui::Window, public ClientListener
{
public:
	// Milliseconds after the last edit of the page number before that page is searched.
	static constexpr std::uint32_t pageChangeDelay = 600;
	static constexpr int errorLabelY = 206;

	SearchView();
	~SearchView() override;
	void AttachController(SearchController *newController)
	{
		controller = newController;
	}

	// Puts the query into the search field and searches at once.
	virtual void Search(const String &query);

	void NotifySaveListChanged(SearchModel *sender);
	void NotifyTagListChanged(SearchModel *sender);
	void NotifyPageChanged(SearchModel *sender);
	void NotifyPeriodChanged(SearchModel *sender);
	void NotifySortChanged(SearchModel *sender);
	void NotifyShowOwnChanged(SearchModel *sender);
	void NotifySelectedChanged(SearchModel *sender);
	void CheckAccess();
	void ShowSearchHelp();
	// The browser closes: the tiles' downloads stop until it is shown again.
	void WithdrawThumbnails();

	void NotifyAuthUserChanged(Client *sender) override;
	void NotifyMessageOfTheDay(Client *sender) override;

	void OnTick() override;
	void OnTryOkay(int reason) override;
	void OnMouseWheel(int x, int y, int d) override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

	ui::Textbox *searchField;
	ui::Button *clearButton;
	ui::Button *favouriteButton;
	ui::DropDown *dateRange;
	ui::Button *sortButton;
	ui::Button *ownButton;
	ui::Spinner *loadingSpinner;
	ui::Button *previousButton;
	ui::Button *nextButton;
	ui::Label *pageLabel;
	ui::Textbox *pageTextbox;
	ui::Label *pageCountLabel;
	ui::Button *removeSelected;
	ui::Button *unpublishSelected;
	ui::Button *favouriteSelected;
	ui::Button *clearSelection;
	ui::Label *tagsLabel;
	// Null once setting its text failed.
	ui::RichLabel *motdLabel;
	ui::Label *errorLabel = nullptr;
	std::vector<ui::SaveButton *> saveButtons;
	std::vector<ui::Button *> tagButtons;
	bool pageChanged = false;
	// Of ui::Engine::tickMs.
	std::uint32_t pageChangeTime = 0;
	int pageCount = 1;
	// What the publish batch button does.
	bool publishButtonPublishes = false;
	// A search asked for by a button that the search destroys: run on the next tick, once
	// the button's handler is over.
	std::optional<String> pendingSearch;

private:
	void DestroySaveButtons();
	void PageNumberEdited();
	void SetPageControlsVisible(bool shown);

	SearchController *controller = nullptr;
	SearchModel *model = nullptr;
	// The tags heading and the message line are in the window.
	bool frontPageShown = false;
};
