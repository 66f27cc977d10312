/*
 * Lists the tools that match a typed text as a grid of buttons and makes the chosen one active.
 * Each edit of the search field runs searchTools, which gathers favourites and menu texts, has
 * RankTools order the matches and rebuilds the buttons from scratch. A click or "OK" goes through
 * SetActiveTool, where the held modifier keys decide what happens to the tool. Nothing closes the
 * window directly: handlers set the exit flag and OnTick acts on it, so a callback finishes before
 * the window goes.
 */
#include "screens/elementsearch/ElementSearchActivity.h"
#include "graphics/Graphics.h"
#include "graphics/VideoBuffer.h"
#include "interface/Button.h"
#include "interface/Engine.h"
#include "interface/Keys.h"
#include "interface/Label.h"
#include "interface/ScrollPanel.h"
#include "interface/Textbox.h"
#include "screens/game/Favorites.h"
#include "screens/game/GameController.h"
#include "screens/game/GameModel.h"
#include "screens/game/Menu.h"
#include "screens/game/ToolButton.h"
#include "simulation/tools/Tool.h"
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

namespace
{
	// Lower is better: for "wat", the text "wat" gives 0, "water" 1 and "salt water" 2. Case
	// matters here, so both texts must already be in lower case. An empty query is a prefix of any
	// text, so it matches everything.
	std::optional<int> MatchQuality(const String &text, const String &query)
	{
		if (text == query)
		{
			return 0;
		}
		if (text.starts_with(query))
		{
			return 1;
		}
		if (text.find(query) != String::npos)
		{
			return 2;
		}
		return std::nullopt;
	}
}

// The fields weigh in this order: a favourite comes before any other tool however weak its match,
// and a name that merely contains the query comes before a description equal to it. The tool index
// breaks ties, which gives a fixed order although std::sort is not stable.
bool SearchMatch::operator<(const SearchMatch &other) const
{
	return std::tie(notFavourite, textKind, quality, toolIndex) < std::tie(other.notFavourite, other.textKind, other.quality, other.toolIndex);
}

// menuTexts and favourite run parallel to tools and must be at least as long. Names and
// descriptions are folded here, but menu texts must arrive in lower case.
std::vector<SearchMatch> RankTools(const std::vector<Tool *> &tools, const std::vector<String> &menuTexts, const std::vector<bool> &favourite, const String &query)
{
	String folded = query.ToLower();
	std::vector<SearchMatch> matches;
	for (int i = 0; i < int(tools.size()); i++)
	{
		std::optional<SearchMatch> best;
		// Keeps only the tool's best match, so a tool found by both name and description is listed
		// once.
		auto consider = [&](const String &text, int kind) {
			if (auto quality = MatchQuality(text, folded))
			{
				SearchMatch match{ favourite[i] ? 0 : 1, i, kind, *quality };
				if (!best || match < *best)
				{
					best = match;
				}
			}
		};
		consider(tools[i]->name.ToLower(), 0);
		consider(tools[i]->description.ToLower(), 1);
		if (!menuTexts[i].empty())
		{
			consider(menuTexts[i], 2);
		}
		if (best)
		{
			matches.push_back(*best);
		}
	}
	std::sort(matches.begin(), matches.end());
	return matches;
}

ElementSearchActivity::ElementSearchActivity(GameController *controller, std::vector<Tool *> tools) :
	ActivityWindow({ -1, -1 }, { 236, 302 }),
	controller(controller),
	tools(std::move(tools))
{
	auto *title = new ui::Label({ 4, 5 }, { size.x - 8, 15 }, "Element Search");
	title->textColour = 0xFF8C8CFF;
	title->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
	title->TextPosition(title->displayWrapper.wrappedText);
	AddComponent(title);

	searchField = new ui::Textbox({ 8, 23 }, { size.x - 16, 17 });
	searchField->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
	searchField->SetActionCallback([this] { searchTools(searchField->GetText()); });
	AddComponent(searchField);
	FocusComponent(searchField);

	Vec2<int> panelPosition(searchField->position.x + 1, searchField->position.y + searchField->size.y + 9);
	// The field ends at y 40, so the panel starts at 49 and is 233 high; it ends at 282, 5 above
	// the buttons.
	scrollPanel = new ui::ScrollPanel(panelPosition, { searchField->size.x - 2, size.y - (searchField->position.y + searchField->size.y + 29) });
	AddComponent(scrollPanel);

	// One pixel wider than half, so that its right edge overlaps the left edge of "OK".
	auto *closeButton = new ui::Button({ 0, size.y - 15 }, { size.x / 2 + 1, 15 }, "Close");
	closeButton->SetActionCallback({ [this] { exit = true; } });
	AddComponent(closeButton);
	auto *okButton = new ui::Button({ size.x / 2, size.y - 15 }, { size.x / 2, 15 }, "OK");
	okButton->SetActionCallback({ [this] {
		if (firstResult)
		{
			SetActiveTool(0, firstResult);
		}
	} });
	AddComponent(okButton);

	// The empty query fills the grid with all the tools before anything is typed.
	searchTools(String());
}

void ElementSearchActivity::searchTools(const String &query)
{
	// Cleared before the search, so that Enter or "OK" after a search without matches does not
	// pick a tool from the previous one.
	firstResult = nullptr;
	for (auto *button : toolButtons)
	{
		scrollPanel->RemoveChild(button);
		delete button;
	}
	toolButtons.clear();

	auto &model = controller->GetModel();
	std::set<ByteString> favourites;
	if (Favorites::Exists())
	{
		auto &list = Favorites::Ref().GetFavoritesList();
		favourites.insert(list.begin(), list.end());
	}
	std::map<Tool *, String> menuText;
	for (auto *menu : model.GetMenuList())
	{
		for (auto *tool : menu->tools)
		{
			// emplace keeps the first entry, so a tool in several menus is searched by the text of
			// the first menu only.
			menuText.emplace(tool, menu->description.ToLower());
		}
	}
	std::vector<String> menuTexts;
	std::vector<bool> favourite;
	for (auto *tool : tools)
	{
		auto it = menuText.find(tool);
		menuTexts.push_back(it == menuText.end() ? String() : it->second);
		favourite.push_back(favourites.count(tool->identifier) > 0);
	}

	Vec2<int> cursor(0, 0);
	auto &active = model.GetActiveTools();
	for (auto &match : RankTools(tools, menuTexts, favourite, query))
	{
		Tool *tool = tools[match.toolIndex];
		if (!firstResult)
		{
			firstResult = tool;
		}
		std::unique_ptr<VideoBuffer> icon = tool->GetTexture({ 26, 14 });
		// The tool's name is the caption only when it has no icon.
		auto *button = new ToolButton(cursor + Vec2<int>(1, 1), { 30, 18 }, icon ? String() : tool->name, tool->identifier, tool->description);
		button->tool = tool;
		button->style.texture = std::move(icon);
		button->style.backgroundInactive = RGBA(tool->colour.red, tool->colour.green, tool->colour.blue, 255).Pack();
		// Marks the button if its tool is already active in one of the first three slots; if it is
		// in several, the last one is set.
		for (int slot = 0; slot < 3; slot++)
		{
			if (active[slot] == tool)
			{
				button->SetSelectionState(slot);
			}
		}
		button->SetActionCallback({ [this, button, tool] {
			int slot = button->GetSelectionState();
			// A selection state outside 0 to 2 falls back to slot 0.
			SetActiveTool(slot >= 0 && slot <= 2 ? slot : 0, tool);
		} });
		toolButtons.push_back(button);
		button->SetParent(scrollPanel);

		cursor.x += 31;
		// The field is 220 wide, so buttons at x 0, 31 and on to 186 fit, seven to a row; the next
		// would start at 217 and end at 247.
		if (cursor.x + 30 > searchField->size.x)
		{
			cursor.x = 0;
			cursor.y += 19;
		}
	}
	if (toolButtons.empty())
	{
		scrollPanel->innerSize = { scrollPanel->size.x, 1 };
	}
	else
	{
		// After a full row the cursor already stands on the next, empty one, so it is taken back
		// by 19. Seven results give a height of 20, eight give 39.
		int lastRowY = cursor.x == 0 ? cursor.y - 19 : cursor.y;
		scrollPanel->innerSize = { scrollPanel->size.x, lastRowY + 20 };
	}
}

// Ctrl and Shift together add the tool to the favourites and rebuild the menus without making it
// active. Ctrl and Alt together put it in slot 3 instead of the given slot, but only if its
// identifier starts with "DEFAULT_PT_". Every path closes the window.
void ElementSearchActivity::SetActiveTool(int slot, Tool *tool)
{
	if (ctrlPressed && shiftPressed && !altPressed)
	{
		Favorites::Ref().AddFavorite(tool->identifier);
		controller->GetModel().BuildMenus();
		exit = true;
		return;
	}
	if (ctrlPressed && altPressed && !shiftPressed && tool->identifier.starts_with("DEFAULT_PT_"))
	{
		controller->SetActiveTool(3, tool);
	}
	else
	{
		controller->SetActiveTool(slot, tool);
	}
	exit = true;
}

void ElementSearchActivity::ToolTip(Vec2<int>, const String &text)
{
	toolTip.Report(text);
}

void ElementSearchActivity::OnTick()
{
	if (exit)
	{
		Exit();
		return;
	}
	toolTip.Tick();
}

void ElementSearchActivity::OnDraw()
{
	auto &g = *ui::Engine::Ref().graphics;
	g.DrawFilledRect(Rect(position - Vec2<int>(1, 1), size + Vec2<int>(2, 2)), 0xFF000000);
	g.DrawRect(Rect(position, size), 0xFFFFFFFF);
	// The panel's position is relative to the window, so the window's own is added; the frame lies
	// one pixel outside the panel.
	g.BlendRect(Rect(position + scrollPanel->position - Vec2<int>(1, 1), scrollPanel->size + Vec2<int>(2, 2)), 0xB4FFFFFF);
	toolTip.Draw({ 10, size.y + 70 });
}

void ElementSearchActivity::OnKeyPress(int key, int, bool repeat, bool, bool, bool)
{
	if (repeat)
	{
		return;
	}
	switch (key)
	{
	case ui::KeyReturn:
	case ui::KeyKeypadEnter:
		if (firstResult)
		{
			// Enter goes straight to the controller, so held modifiers do not change its effect as
			// they do for "OK".
			controller->SetActiveTool(0, firstResult);
		}
		exit = true;
		break;
	case ui::KeyEscape:
	case ui::KeyApplicationBack:
		exit = true;
		break;
	// The modifiers are kept as state because the button callbacks, which need them later, are not
	// given any.
	case ui::KeyLeftCtrl:
	case ui::KeyRightCtrl:
		ctrlPressed = true;
		break;
	case ui::KeyLeftShift:
	case ui::KeyRightShift:
		shiftPressed = true;
		break;
	case ui::KeyLeftAlt:
	case ui::KeyRightAlt:
		altPressed = true;
		break;
	}
}

void ElementSearchActivity::OnKeyRelease(int key, int, bool, bool, bool, bool)
{
	switch (key)
	{
	case ui::KeyLeftCtrl:
	case ui::KeyRightCtrl:
		ctrlPressed = false;
		break;
	case ui::KeyLeftShift:
	case ui::KeyRightShift:
		shiftPressed = false;
		break;
	case ui::KeyLeftAlt:
	case ui::KeyRightAlt:
		altPressed = false;
		break;
	}
}
