/*
 * Draws the save browser and turns input into calls on the controller. The controls' callbacks and
 * the key and wheel handlers call the controller, and the model answers through the Notify
 * methods, which rebuild buttons and labels from its current state. Searches asked for by save and
 * tag buttons are parked in pendingSearch, and edits of the page number wait for a delay; OnTick
 * carries out both and lets the controller update. The controller must be set before the first
 * tick or click, as only CheckAccess tests for it.
 */
#include "screens/search/SearchView.h"
#include "client/Client.h"
#include "client/SaveInfo.h"
#include "client/http/ReplyBounds.h"
#include "client/http/ServerAccess.h"
#include "graphics/Graphics.h"
#include "graphics/VideoBuffer.h"
#include "interface/Button.h"
#include "interface/DropDown.h"
#include "interface/Engine.h"
#include "interface/InformationMessage.h"
#include "interface/Keys.h"
#include "interface/Label.h"
#include "interface/RichLabel.h"
#include "interface/SaveButton.h"
#include "interface/Spinner.h"
#include "interface/Textbox.h"
#include "platform/system/Platform.h"
#include "screens/search/SearchController.h"
#include "screens/search/SearchModel.h"
#include <algorithm>
#include <exception>
#include <optional>

namespace
{
	// The page controls and the buttons for selected saves share this row and overlap, so
	// NotifySelectedChanged shows one group at a time.
	constexpr int controlsY = 406;
	// With the four rows used when no tags show, five columns hold 20 saves, the model's pageSize.
	constexpr int columns = 5;
	// Six columns by four rows hold 24 tags, the model's tagCount.
	constexpr int tagColumns = 6;
	constexpr int tagRows = 4;

	using HAlign = ui::ComponentStyle::HorizontalAlign;
	using VAlign = ui::ComponentStyle::VerticalAlign;

	bool Elevated(const User &user)
	{
		return user.UserElevation == UserElevation::Admin || user.UserElevation == UserElevation::Mod;
	}

	// The whole text as a decimal number; 0 for anything else.
	int WholeNumber(const String &text)
	{
		int value = 0;
		auto read = text.ParseNumber(value);
		// The number must reach the end of the text: "12a" stops short of it and gives 0, as does
		// an empty text.
		if (text.empty() || read.split != text.size())
		{
			return 0;
		}
		return value;
	}

	ui::Button *MakeButton(Vec2<int> position, Vec2<int> size, const String &text, HAlign align)
	{
		auto *button = new ui::Button(position, size, text);
		button->style.horizontalAlign = align;
		button->style.verticalAlign = VAlign::middle;
		return button;
	}

	// An opaque grey with g in all three colour bytes; 127 gives 0xFF7F7F7F. g must lie within 0
	// to 255, or its bits spill into the next byte.
	std::uint32_t Grey(int g)
	{
		return 0xFF000000u | std::uint32_t(g) << 16 | std::uint32_t(g) << 8 | std::uint32_t(g);
	}

	std::uint32_t Rgb(int r, int g, int b)
	{
		return 0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
	}

	// One entry per line of the help window; an empty entry leaves a blank line. ShowSearchHelp
	// puts the line breaks in.
	const char *const searchHelp[] = {
		"Type in the search bar to begin automatically searching save titles and tags. Search terms are ORed together.",
		"",
		"Sorting: click the \bt\"By Votes\"\bw / \bt\"By Date\"\bw buttons to change the order saves are displayed in",
		"Categories: If you're logged in, use \bt\"My Own\"\bw to view only your own saves, or click the Star icon to view your favorited saves",
		"Date Range: Click the dropdown to the right of the search box to select the date range for your search",
		"",
		"Special search terms:",
		"\btid:#######\bw - search by save id",
		"\bthistory:#######\bw - see previous versions for a save id",
		"\btuser:XXXXXX\bw - search for saves by a specific user",
		"\btbefore:YYYY-MM-DD\bw - all saves originally created before a certain date. Month and Day portions are both optional",
		"\btafter:YYYY-MM-DD\bw - all saves originally created after a certain date. Month and Day portions are both optional",
		"",
		"Advanced search:",
		"Start a search with \bt~\bw to do an advanced search. This search works across save titles, descriptions, usernames, and tags, rather than only save titles and tags. It also concatenates search terms with AND instead of OR.",
		"Use \bt|\bw to OR together search terms, for example \bg~bomb | nuke | explosive\bw",
		"Use \bt!\bw to negate terms, for example \bg~city !destroyable !desert\bw",
		"Use \bt\"\bw to create multi-word search terms, for example \bg~\"power plant\" uran | plut | polo\bw",
		"Use \bt@title\bw to limit search to only save titles, for example \bg~@title subframe\bw",
		"Use \bt@description\bw to limit search to only save descriptions, for example \bg~@description \"No description provided\"\bw",
		"Use \bt@user\bw to limit search to only specific users, for example \bg~@user Brackwen | Mordanth | Ysolde @title laser\bw",
		"Use \bt@tags\bw to limit search to just save tags, for example \bg~@tags resistcup @title printer | @description spider before:2024-06\bw",
		"Parenthesis can be used to further complicate your searches. For example: \bg~(@user Tarvik @description complete) | (@user Pellune @tags tutorial)\bw",
	};
}

SearchView::SearchView() : ui::Window({ 0, 0 }, { Graphics::Width, Graphics::Height })
{
	Client::Ref().AddListener(this);

	pageLabel = new ui::Label({ 0, controlsY }, { 30, 16 }, "Page");
	pageLabel->style.horizontalAlign = HAlign::right;
	pageCountLabel = new ui::Label({ 320, controlsY }, { 50, 16 }, String());
	pageCountLabel->style.horizontalAlign = HAlign::left;
	pageTextbox = new ui::Textbox({ 283, controlsY }, { 41, 16 }, String());
	pageTextbox->inputType = ui::Textbox::InputType::UnsignedInteger;
	pageTextbox->SetActionCallback([this] { PageNumberEdited(); });

	dateRange = new ui::DropDown({ 444, 10 }, { 36, 17 });
	dateRange->AddOption({ "All", 0 });
	dateRange->AddOption({ "Day", 1 });
	dateRange->AddOption({ "Week", 2 });
	dateRange->AddOption({ "Month", 3 });
	dateRange->AddOption({ "Year", 4 });
	dateRange->SetActionCallback([this] { controller->SetPeriod(); });

	sortButton = MakeButton({ 489, 10 }, { 61, 17 }, "Sort", HAlign::centre);
	sortButton->SetIcon(Icon::stampFrames);
	sortButton->isTogglable = true;
	sortButton->SetActionCallback({ [this] { controller->ChangeSort(); } });

	ownButton = MakeButton({ 559, 10 }, { 61, 17 }, "My Own", HAlign::centre);
	ownButton->SetIcon(Icon::loop);
	ownButton->isTogglable = true;
	// The toggle is read when the button is clicked, not when the callback is made.
	ownButton->SetActionCallback({ [this] { controller->ShowOwn(ownButton->toggle); } });

	favouriteButton = MakeButton({ 421, 10 }, { 17, 17 }, String(), HAlign::centre);
	favouriteButton->SetIcon(Icon::favourite);
	favouriteButton->isTogglable = true;
	favouriteButton->style.borderInactive = 0xFFAAAAAA;
	favouriteButton->SetActionCallback({ [this] { controller->ShowFavourite(favouriteButton->toggle); } });

	clearButton = MakeButton({ 405, 10 }, { 17, 17 }, String(), HAlign::centre);
	clearButton->SetIcon(Icon::crossBall);
	clearButton->style.borderInactive = 0xFFAAAAAA;
	clearButton->SetActionCallback({ [this] {
		// The field is emptied along with the query, so the text on screen matches the results
		// that follow.
		searchField->SetText(String());
		controller->DoSearch(String(), true);
	} });

	String nextText("Next ");
	nextText.push_back(0xE015);
	nextButton = MakeButton({ 577, controlsY }, { 50, 16 }, nextText, HAlign::right);
	nextButton->visible = false;
	nextButton->SetActionCallback({ [this] { controller->SetPageRelative(1); } });
	String previousText;
	previousText.push_back(0xE016);
	previousText += String(" Prev");
	previousButton = MakeButton({ 2, controlsY }, { 50, 16 }, previousText, HAlign::left);
	previousButton->visible = false;
	previousButton->SetActionCallback({ [this] { controller->SetPageRelative(-1); } });

	searchField = new ui::Textbox({ 60, 10 }, { 346, 17 }, String(), "[search, F1 for help]");
	searchField->style.icon = Icon::symbolDisc;
	searchField->style.horizontalAlign = HAlign::left;
	searchField->limit = 100;
	searchField->SetActionCallback([this] { controller->SearchTextChanged(searchField->GetText()); });

	loadingSpinner = new ui::Spinner({ 302, 224 }, { 24, 24 });

	auto *searchPrompt = new ui::Label({ 10, 10 }, { 50, 16 }, "Search:");
	searchPrompt->style.horizontalAlign = HAlign::left;

	removeSelected = MakeButton({ 107, controlsY }, { 100, 16 }, "Delete", HAlign::centre);
	removeSelected->SetActionCallback({ [this] { controller->RemoveSelected(); } });
	unpublishSelected = MakeButton({ 212, controlsY }, { 100, 16 }, "Unpublish", HAlign::centre);
	// Reads the flag at the click, so it does what the button's text said after the last
	// NotifySelectedChanged.
	unpublishSelected->SetActionCallback({ [this] { controller->UnpublishSelected(publishButtonPublishes); } });
	favouriteSelected = MakeButton({ 317, controlsY }, { 100, 16 }, "Favourite", HAlign::centre);
	favouriteSelected->SetActionCallback({ [this] { controller->FavouriteSelected(); } });
	clearSelection = MakeButton({ 422, controlsY }, { 100, 16 }, "Clear selection", HAlign::centre);
	clearSelection->SetActionCallback({ [this] { controller->ClearSelection(); } });

	// tagsLabel and motdLabel are left out of this list: they belong to the front page, and
	// NotifyTagListChanged adds and removes them.
	for (ui::Component *component : std::initializer_list<ui::Component *>{ pageLabel, pageCountLabel, pageTextbox, dateRange, sortButton, ownButton, favouriteButton, clearButton, nextButton, previousButton, searchField, loadingSpinner, searchPrompt, removeSelected, unpublishSelected, favouriteSelected, clearSelection })
	{
		AddComponent(component);
	}
	// Hidden until something is selected. NotifySelectedChanged looks at removeSelected's
	// visibility to tell whether the group is showing, so the four must change together.
	for (auto *button : { removeSelected, unpublishSelected, favouriteSelected, clearSelection })
	{
		button->visible = false;
	}
	FocusComponent(searchField);

	tagsLabel = new ui::Label({ 270, 44 }, { 89, 16 }, "\boPopular Tags:");
	motdLabel = new ui::RichLabel({ 51, 30 }, { 527, 16 }, Client::Ref().GetMessageOfTheDay());
	// The message is the server's text: its links may only lead to web pages.
	motdLabel->openLink = Platform::OpenWebLink;

	// The constructor is given no controller, so this call only sets which buttons are enabled for
	// the current user.
	CheckAccess();
}

SearchView::~SearchView()
{
	Client::Ref().RemoveListener(this);
	DestroySaveButtons();
	for (auto *button : tagButtons)
	{
		RemoveComponent(button);
		delete button;
	}
	// The two labels are in the window only while the front page shows. They are taken out in that
	// case and deleted in either, because the window does not hold them the rest of the time.
	if (frontPageShown)
	{
		RemoveComponent(tagsLabel);
		if (motdLabel)
		{
			RemoveComponent(motdLabel);
		}
	}
	delete tagsLabel;
	delete motdLabel;
}

void SearchView::Search(const String &query)
{
	searchField->SetText(query);
	controller->DoSearch(query, true);
}

void SearchView::WithdrawThumbnails()
{
	for (auto *button : saveButtons)
	{
		button->WithdrawThumbnail();
	}
}

// Each button leaves the window before it is deleted, so the window keeps no pointer to a dead
// component. The list ends empty, which makes a second call harmless.
void SearchView::DestroySaveButtons()
{
	for (auto *button : saveButtons)
	{
		RemoveComponent(button);
		delete button;
	}
	saveButtons.clear();
}

// Arrives at least twice per search: at its start with an empty list that is not loaded, which
// shows "Loading...", and at its end with the saves or an error. The buttons are rebuilt from
// nothing each time.
void SearchView::NotifySaveListChanged(SearchModel *sender)
{
	model = sender;
	auto user = http::SessionUser();
	favouriteSelected->SetText(sender->GetShowFavourite() ? String("Unfavourite") : String("Favourite"));
	// A new search empties the model's list before its records go: the buttons that
	// point at them go now, whether or not new saves come with this notice.
	DestroySaveButtons();
	bool loaded = sender->GetSavesLoaded();
	nextButton->enabled = loaded;
	previousButton->enabled = loaded;
	favouriteButton->enabled = loaded && user.LoggedIn();
	// My Own cannot be clicked while the favourites toggle is on. Were both set in the model, a
	// logged-in user's search would take the own category and ignore favourites.
	ownButton->enabled = loaded && user.LoggedIn() && !favouriteButton->toggle;
	sortButton->enabled = loaded;
	loadingSpinner->visible = false;

	auto saves = sender->GetSaveList();
	if (!saves.empty())
	{
		if (errorLabel)
		{
			RemoveComponent(errorLabel);
			delete errorLabel;
			errorLabel = nullptr;
		}
		// The front page gives up one row to the tags and the message. For a window 446 high, its
		// saves start at 126 and share 302 pixels among 3 rows; other pages start at 28 and share
		// 400 among 4. Both make rows 100 high.
		int rows = sender->GetShowTags() ? 3 : 4;
		int top = sender->GetShowTags() ? (size.y - 46) / 4 + 26 : 28;
		int usedHeight = sender->GetShowTags() ? size.y - top - 18 : size.y - 46;
		int columnWidth = size.x / columns;
		int rowHeight = usedHeight / rows;
		bool elevated = Elevated(user);
		// At most 15 buttons are made beside the tags and 20 otherwise; saves beyond that get no
		// button.
		for (int i = 0; i < int(saves.size()) && i < columns * rows; i++)
		{
			auto *save = saves[i];
			// Fills row by row: save 7 lands in column 2 of row 1, both counted from 0.
			Vec2<int> position(columnWidth * (i % columns) + 2, rowHeight * (i / columns) + top + 1);
			auto *button = new ui::SaveButton(position, { columnWidth - 2, rowHeight - 2 }, save);
			button->AddContextMenu(ui::SaveButton::onlineMenu);
			button->selectable = user.LoggedIn();
			button->showVotes = save->userName == user.Username || elevated;
			// Copied out of the record so that the callbacks capture values and need not read the
			// save again.
			int id = save->id;
			int version = save->version;
			ByteString author = save->userName;
			button->callbacks.action = [this, button, id, version] {
				// The preview gets its own copy of the picture, as the button keeps and later
				// destroys the original; null when the button has none yet.
				controller->OpenSave(id, version, button->thumbnail ? std::make_unique<VideoBuffer>(*button->thumbnail) : nullptr);
			};
			// Parked for OnTick instead of searched here: a new search empties the list, which
			// would destroy this button while its own callback is still running.
			button->callbacks.secondAction = [this, id] { pendingSearch = "history:" + StringFromNumber(id); };
			button->callbacks.thirdAction = [this, author] { pendingSearch = "user:" + StringFromUtf8(author); };
			button->callbacks.selectedChanged = [this, button, id] { controller->Selected(id, button->selected); };
			saveButtons.push_back(button);
			AddComponent(button);
		}
	}
	else
	{
		// The label is made once and reused for loading, error and empty results, until a list
		// with saves removes it.
		if (!errorLabel)
		{
			errorLabel = new ui::Label({ 0, errorLabelY }, { size.x, 12 }, "Error");
			AddComponent(errorLabel);
		}
		if (loaded)
		{
			// An empty list after a finished search means either a failure, whose text is shown,
			// or no matches.
			auto error = sender->GetLastError();
			errorLabel->SetText(error.empty() ? String("\boNo saves found") : "\bo" + error);
		}
		else
		{
			errorLabel->SetText("Loading...");
			loadingSpinner->visible = true;
		}
	}
}

// Takes the whole front page down and builds it again if the model still shows tags. It is told
// both when a search starts and when a tag request ends, so it must cope with a page that is
// already up.
void SearchView::NotifyTagListChanged(SearchModel *sender)
{
	model = sender;
	// Without this the labels would be added to the window a second time. They are only removed,
	// not deleted, since the next front page uses them again.
	if (frontPageShown)
	{
		RemoveComponent(tagsLabel);
		if (motdLabel)
		{
			RemoveComponent(motdLabel);
		}
		frontPageShown = false;
	}
	for (auto *button : tagButtons)
	{
		RemoveComponent(button);
		delete button;
	}
	tagButtons.clear();
	if (!sender->GetShowTags())
	{
		return;
	}
	tagsLabel->position.y = 44;
	AddComponent(tagsLabel);
	if (motdLabel)
	{
		motdLabel->position.y = 30;
		AddComponent(motdLabel);
	}
	frontPageShown = true;
	auto &tags = sender->GetTagList();
	// Each column takes a sixth of the width, with 2 pixels kept as the gap: at 600 wide the
	// buttons are 98 wide and start 100 apart.
	int tagWidth = size.x / tagColumns - 2;
	for (int i = 0; i < int(tags.size()) && i < tagColumns * tagRows; i++)
	{
		auto &[tag, count] = tags[i];
		int first = tags.front().second;
		// Brightness follows the count relative to the first tag's: an equal count gives 255, half
		// of it 191 and zero 127. A first count of 0 would divide by zero, so those tags get a
		// fixed 192.
		int g = first ? 127 + 128 * count / first : 192;
		auto *button = new ui::Button({ 2 + (tagWidth + 2) * (i % tagColumns), 61 + 14 * (i / tagColumns) }, { tagWidth, 12 }, StringFromUtf8(CutUtf8(tag, http::tagText.bound)));
		button->style.borderHover = 0xFF000000;
		button->style.borderInactive = 0xFF000000;
		button->style.borderActive = 0xFF000000;
		button->style.backgroundHover = 0xFF000000;
		button->style.textInactive = Grey(g);
		// Green and blue drop to five sixths, which tints the text red under the mouse: 255
		// becomes 255, 212, 212.
		button->style.textHover = Rgb(g, 5 * g / 6, 5 * g / 6);
		// The search uses the whole tag, while the button's text above is cut to the bound. The
		// search is parked because it would destroy this button too.
		String query = StringFromUtf8(tag);
		button->SetActionCallback({ [this, query] { pendingSearch = query; } });
		tagButtons.push_back(button);
		AddComponent(button);
	}
}

void SearchView::SetPageControlsVisible(bool shown)
{
	pageLabel->visible = shown;
	pageTextbox->visible = shown;
	pageCountLabel->visible = shown;
}

// Sets the page row from the model's page and count. An empty list, as during loading, hides the
// number controls, but the previous and next buttons depend on the page numbers alone.
void SearchView::NotifyPageChanged(SearchModel *sender)
{
	model = sender;
	// Kept for PageNumberEdited and OnTick, which check a typed page against it.
	pageCount = sender->GetPageCount();
	if (!sender->GetSaveList().empty())
	{
		pageCountLabel->SetText("of " + StringFromNumber(pageCount));
		// The box widens with the page count while its right end stays at 321, beside the count.
		// For "of N" 30 pixels wide, the "Page" label ends at 295 and the box runs from 296 to
		// 321.
		int width = Graphics::TextSize(pageCountLabel->GetText()).x;
		pageLabel->position.x = 295 - width;
		pageTextbox->position.x = 326 - width;
		pageTextbox->size.x = width - 5;
		SetPageControlsVisible(true);
		pageTextbox->SetText(StringFromNumber(sender->GetPageNum()));
	}
	else
	{
		SetPageControlsVisible(false);
	}
	previousButton->visible = sender->GetPageNum() != 1;
	nextButton->visible = sender->GetPageNum() < pageCount;
}

void SearchView::NotifyPeriodChanged(SearchModel *sender)
{
	// The model sends this even when it refuses a change during a search, so the dropdown goes
	// back to the period really in use.
	dateRange->SetOption(sender->GetPeriod());
}

void SearchView::NotifySortChanged(SearchModel *sender)
{
	// Sort 1 is by date and 0 by votes; the button names the current order, not the one a click
	// would bring.
	bool byDate = sender->GetSort() == 1;
	sortButton->toggle = byDate;
	sortButton->SetText(byDate ? String("By date") : String("By votes"));
	sortButton->SetIcon(byDate ? Icon::framedBox : Icon::stampFrames);
}

void SearchView::NotifyShowOwnChanged(SearchModel *sender)
{
	// Also sent when the model refused the change, which puts the button back to the model's
	// state.
	ownButton->toggle = sender->GetShowOwn();
	// Deleting and publishing are offered to ordinary users only while their own saves are listed;
	// admins and moderators have them in any list.
	bool allowed = sender->GetShowOwn() || Elevated(http::SessionUser());
	removeSelected->enabled = allowed;
	unpublishSelected->enabled = allowed;
}

// Brings the save buttons in line with the model's selection, which is the one that counts, and
// swaps the bottom row between page controls and batch buttons.
void SearchView::NotifySelectedChanged(SearchModel *sender)
{
	model = sender;
	auto &selected = sender->GetSelected();
	int published = 0;
	for (auto *button : saveButtons)
	{
		button->selected = std::find(selected.begin(), selected.end(), button->save->id) != selected.end();
		if (button->selected && button->save->published)
		{
			published++;
		}
	}
	if (!selected.empty())
	{
		for (auto *button : { removeSelected, unpublishSelected, favouriteSelected, clearSelection })
		{
			button->visible = true;
		}
		SetPageControlsVisible(false);
		// Offers to unpublish when the published saves outnumber half the selection, rounded down.
		// Of three selected, two published give "Unpublish" and one gives "Publish"; an even
		// split, such as one of two, gives "Publish".
		publishButtonPublishes = !(int(selected.size()) / 2 < published);
		unpublishSelected->SetText(publishButtonPublishes ? String("Publish") : String("Unpublish"));
	}
	else if (removeSelected->visible)
	{
		// Done only when the group was showing. With nothing selected before either, the page
		// controls stay as NotifyPageChanged left them.
		for (auto *button : { removeSelected, unpublishSelected, favouriteSelected, clearSelection })
		{
			button->visible = false;
		}
		SetPageControlsVisible(true);
	}
}

// Fits the screen to the current user, at construction and at each change of user. The selection
// and the active category are handled first through the controller, and the buttons are enabled or
// disabled afterwards.
void SearchView::CheckAccess()
{
	if (controller)
	{
		controller->ClearSelection();
		if (ownButton->toggle && ownButton->enabled)
		{
			controller->ShowOwn(ownButton->toggle);
		}
		if (favouriteButton->toggle && favouriteButton->enabled)
		{
			controller->ShowFavourite(favouriteButton->toggle);
		}
	}
	auto user = http::SessionUser();
	if (user.LoggedIn())
	{
		ownButton->enabled = true;
		favouriteButton->enabled = true;
		favouriteSelected->enabled = true;
		// Other users gain nothing here for these two buttons: NotifyShowOwnChanged enables them
		// when the user's own saves are shown.
		if (Elevated(user))
		{
			removeSelected->enabled = true;
			unpublishSelected->enabled = true;
			for (auto *button : saveButtons)
			{
				button->selectable = true;
			}
		}
	}
	else
	{
		// The batch buttons go as well as the categories, since a logged-out user has no use of
		// either.
		for (auto *button : { ownButton, favouriteButton, removeSelected, unpublishSelected, favouriteSelected })
		{
			button->enabled = false;
		}
		for (auto *button : saveButtons)
		{
			button->selectable = false;
			button->selected = false;
		}
	}
}

void SearchView::NotifyAuthUserChanged(Client *)
{
	CheckAccess();
}

void SearchView::NotifyMessageOfTheDay(Client *sender)
{
	if (!motdLabel)
	{
		return;
	}
	try
	{
		motdLabel->SetText(sender->GetMessageOfTheDay());
	}
	catch (const std::exception &)
	{
		// The label must leave the window before it is deleted, and it is in there only while the
		// front page shows. The null pointer afterwards tells the other methods to do without a
		// message, and later notices return at once.
		if (frontPageShown)
		{
			RemoveComponent(motdLabel);
		}
		delete motdLabel;
		motdLabel = nullptr;
	}
}

void SearchView::ShowSearchHelp()
{
	String text;
	for (auto *line : searchHelp)
	{
		// Compares pointers, not text, to find the first entry, so line breaks go between lines
		// and none comes before the first.
		if (line != searchHelp[0])
		{
			text += String("\n");
		}
		text += StringFromUtf8(line);
	}
	new InformationMessage("Search Help", text, true);
}

// Corrects the number while it is typed and puts off the page change. With 9 pages, 12 becomes 9;
// a 0 or an empty box is left alone so that the user can go on typing.
void SearchView::PageNumberEdited()
{
	int typed = WholeNumber(pageTextbox->GetText());
	if (typed < 0)
	{
		pageTextbox->SetText("1");
	}
	else if (typed > pageCount)
	{
		pageTextbox->SetText(StringFromNumber(pageCount));
	}
	pageChanged = true;
	// Every edit moves the deadline on, so typing several digits quickly leads to one page change.
	pageChangeTime = ui::Engine::Ref().tickMs + pageChangeDelay;
}

void SearchView::OnTick()
{
	if (pendingSearch)
	{
		// Taken out and reset before the search runs, so a query parked during it would be kept
		// for the next tick.
		auto query = std::move(*pendingSearch);
		pendingSearch.reset();
		Search(query);
	}
	controller->Update();
	// The signed difference stays right when the 32-bit tick count wraps: with the deadline at 5
	// and the time at 0xFFFFFFFE it is -7, so not yet due.
	if (pageChanged && std::int32_t(ui::Engine::Ref().tickMs - pageChangeTime) > 0)
	{
		pageChanged = false;
		int page = std::max(WholeNumber(pageTextbox->GetText()), 0);
		// Checked again because the page count may have changed since the edit. Nothing happens
		// for 0, for the page already shown, or before the model has sent a notice.
		if (model && page != 0 && page != model->GetPageNum() && page <= pageCount)
		{
			controller->SetPage(page);
		}
	}
}

void SearchView::OnTryOkay(int)
{
	controller->DoSearch(searchField->GetText(), true);
}

void SearchView::OnMouseWheel(int, int, int d)
{
	if (d)
	{
		// The sign is turned round: a d of 1 goes back one page and -1 goes forward one.
		controller->SetPageRelative(-d);
	}
}

void SearchView::OnKeyPress(int key, int scan, bool repeat, bool, bool ctrl, bool)
{
	// A held key acts once, on its first press.
	if (repeat)
	{
		return;
	}
	if (key == ui::KeyEscape || key == ui::KeyApplicationBack)
	{
		controller->Exit();
	}
	else if (focusedComponent != pageTextbox && focusedComponent != searchField && scan == ui::ScanA && ctrl)
	{
		// Not taken while a text box has the focus, so Ctrl+A there does not select saves. The
		// test uses the scan code, which names a key's position and not its letter.
		controller->SelectAllSaves();
	}
	else if (key == ui::KeyLeftCtrl || key == ui::KeyRightCtrl)
	{
		controller->InstantOpen(true);
	}
	else if (key == ui::KeyF1)
	{
		ShowSearchHelp();
	}
}

// Ends what pressing Ctrl began in OnKeyPress, so instant opening lasts while the key is held.
// Releasing either Ctrl key ends it, even with the other still down.
void SearchView::OnKeyRelease(int key, int, bool repeat, bool, bool, bool)
{
	if (!repeat && (key == ui::KeyLeftCtrl || key == ui::KeyRightCtrl))
	{
		controller->InstantOpen(false);
	}
}
