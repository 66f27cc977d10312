// The element search: a query box over a ranked grid of every tool of the game screen;
// picking one puts it on the clicked mouse button (Ctrl+Shift: into the favourites).
#pragma once
#include "interface/ActivityWindow.h"
#include "interface/FadingToolTip.h"
#include <array>
#include <cstdint>
#include <vector>

class GameController;
class Tool;
class ToolButton;
namespace ui
{
	class ScrollPanel;
	class Textbox;
}

// One way a tool matched a query; smaller compares better.
struct SearchMatch
{
	// 0 for a favourite.
	std::int32_t notFavourite;
	std::int32_t toolIndex;
	// 0 the name, 1 the description, 2 the menu's description.
	std::int32_t textKind;
	// 0 equal, 1 begins with the query, 2 contains it.
	std::int32_t quality;

	bool operator<(const SearchMatch &other) const;
};

class ElementSearchActivity : public ActivityWindow
{
public:
	ElementSearchActivity(GameController *controller, std::vector<Tool *> tools);

	void searchTools(const String &query);
	// Applies a pick from the result grid, the "OK" button or nothing else, then closes.
	void SetActiveTool(int slot, Tool *tool);

	void ToolTip(Vec2<int> origin, const String &text) override;
	void OnTick() override;
	void OnDraw() override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

	Tool *firstResult = nullptr;
	GameController *controller;
	std::vector<Tool *> tools;
	ui::Textbox *searchField;
	std::vector<ToolButton *> toolButtons;
	ui::ScrollPanel *scrollPanel;
	FadingToolTip toolTip{ 120, 120 };
	bool shiftPressed = false;
	bool ctrlPressed = false;
	bool altPressed = false;
	bool exit = false;
};

// The tools that match the query (folded to lower case), best first: for each tool its
// best match among its name, its description and menuTexts[i] (empty for none).
std::vector<SearchMatch> RankTools(const std::vector<Tool *> &tools, const std::vector<String> &menuTexts, const std::vector<bool> &favourite, const String &query);
