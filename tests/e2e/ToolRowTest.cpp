// The tool row as a user meets it in the real window: every button of every menu shows
// its icon or swatch, Ctrl+Shift clicks keep the favourites and the custom life types, and
// chords that arrive at once act as chords.
#include "GameWindowSupport.h"
#include "screens/game/GameModelTestSupport.h"
#include "screens/game/Menu.h"
#include "simulation/ElementDefs.h"
#include "simulation/tools/Tool.h"
#include <json/json.h>
#include <sstream>

namespace
{
	using namespace e2e;

	constexpr int rowY = 385;
	constexpr int menuX = 620;
	constexpr int menuColumnBottom = 376;

	struct MenuRow
	{
		int section = 0;
		// The centre of its button in the menu column.
		Vec2<int> button{ 0, 0 };
		std::vector<ByteString> tools;
	};

	// The menus that the program builds from these preferences, in the order of the column
	// from the top: the program's own model, made in this process.
	std::vector<MenuRow> ReadMenus(const ByteString &prefsText)
	{
		SimulationCatalog &catalog = TestCatalog();
		TestDirectory folder;
		PutFile(folder / "vorlix.pref", prefsText);
		PreferencesStore prefs(folder / "vorlix.pref");
		Favorites favorites(prefs);
		RecordingView observer;
		GameModel model(&observer, prefs, favorites);
		std::vector<MenuRow> rows;
		auto menus = model.GetMenuList();
		int y = menuColumnBottom;
		for (int index = int(menus.size()) - 1; index >= 0; index--)
		{
			if (!menus[index]->visible)
			{
				continue;
			}
			MenuRow row;
			row.section = index;
			row.button = { menuX, y + 7 };
			for (auto *tool : menus[index]->tools)
			{
				row.tools.push_back(tool->identifier);
			}
			rows.insert(rows.begin(), row);
			y -= 16;
		}
		catalog.SetCustomGol({});
		return rows;
	}

	// Where the row's first button stands with the pointer at x: a row wider than the
	// window follows the pointer.
	int RowOffset(int count, int pointerX)
	{
		int total = 31 * count;
		if (total <= 597)
		{
			return 573;
		}
		float mx = float(std::min(pointerX, 612));
		return 573 + int(float(total - 595) * (610.0f - mx) / 609.0f);
	}

	int ButtonX(int count, int index, int pointerX)
	{
		return RowOffset(count, pointerX) - 31 * index;
	}

	bool WhollyShown(int x)
	{
		return x >= 1 && x + 29 <= 611;
	}

	// A pointer x at which the pointer lies inside the button.
	std::optional<int> PointerOver(int count, int index)
	{
		for (int x = 1; x <= 611; x++)
		{
			int left = ButtonX(count, index, x);
			if (WhollyShown(left) && x >= left + 4 && x <= left + 25)
			{
				return x;
			}
		}
		return std::nullopt;
	}

	// Pointer places in the world that together show every button of the row wholly.
	std::vector<int> PointerPlacesShowingAll(int count)
	{
		std::vector<int> places;
		int next = 0;
		while (next < count)
		{
			// The place where the first button not seen yet is the rightmost one shown.
			std::optional<int> chosen;
			for (int x = 0; x <= 611 && !chosen; x++)
			{
				if (WhollyShown(ButtonX(count, next, x)))
				{
					chosen = x;
				}
			}
			if (!chosen)
			{
				break;
			}
			places.push_back(*chosen);
			while (next < count && WhollyShown(ButtonX(count, next, *chosen)))
			{
				next++;
			}
		}
		return places;
	}

	// Pixels inside the 30 by 18 button at (x, y), its border left out, that are not black:
	// some wall patterns are as dim as 0x242424.
	int LitInside(const Image &shot, int x, int y)
	{
		int lit = 0;
		for (int dy = 2; dy < 16; dy++)
		{
			for (int dx = 2; dx < 28; dx++)
			{
				auto colour = shot.At(x + dx, y + dy);
				lit += (colour >> 16 & 0xFF) > 0x10 || (colour >> 8 & 0xFF) > 0x10 || (colour & 0xFF) > 0x10;
			}
		}
		return lit;
	}

	Json::Value StoredPrefs(const TestDirectory &data)
	{
		Json::Value stored;
		std::istringstream(TakeFile(data / "vorlix.pref")) >> stored;
		return stored;
	}

	std::vector<std::string> StringList(const Json::Value &list)
	{
		std::vector<std::string> strings;
		for (auto &entry : list)
		{
			strings.push_back(entry.asString());
		}
		return strings;
	}

	class ToolRowE2ETest : public DrawingE2ETest
	{
	protected:
		// Hovers the menu's button, or clicks it for the one that asks for a click.
		void OpenMenu(const MenuRow &menu)
		{
			Pointer(menu.button.x, menu.button.y);
			if (menu.section == SC_DECO)
			{
				Press(1);
			}
			// Away from the column, where no tip covers the row.
			Pointer(300, 200);
		}

		// Holds Ctrl and Shift around a click of the mouse button at the window point.
		void CtrlShiftClick(Vec2<int> at, int mouseButton)
		{
			RunCommand("xdotool windowfocus --sync " + window->id + " mousemove --window " + window->id + " " + std::to_string(at.x) + " " +
				std::to_string(at.y) + " sleep 0.1 keydown ctrl keydown shift sleep 0.1 click " + std::to_string(mouseButton) +
				" sleep 0.1 keyup shift keyup ctrl");
			std::this_thread::sleep_for(300ms);
		}

		const MenuRow &Menu(const std::vector<MenuRow> &menus, int section)
		{
			for (auto &menu : menus)
			{
				if (menu.section == section)
				{
					return menu;
				}
			}
			ADD_FAILURE() << "no menu " << section;
			return menus.front();
		}

		// The buttons of the row that show nothing inside, as "section: identifier", after
		// waiting a while for the row to show them; the pointer stays at each place given.
		std::vector<std::string> DarkButtons(const MenuRow &menu, const std::string &keepAs)
		{
			std::vector<std::string> dark;
			int count = int(menu.tools.size());
			int place = 0;
			for (int pointerX : PointerPlacesShowingAll(count))
			{
				Pointer(pointerX, 200);
				std::vector<int> shown;
				for (int i = 0; i < count; i++)
				{
					if (WhollyShown(ButtonX(count, i, pointerX)))
					{
						shown.push_back(i);
					}
				}
				std::optional<Image> shot;
				std::vector<int> unlit;
				WaitFor([&] {
					shot = Capture(keepAs + "-" + std::to_string(place));
					unlit.clear();
					for (int i : shown)
					{
						if (!shot || shot->width != 629 || LitInside(*shot, ButtonX(count, i, pointerX), rowY) == 0)
						{
							unlit.push_back(i);
						}
					}
					return unlit.empty();
				}, 15s);
				for (int i : unlit)
				{
					dark.push_back(std::to_string(menu.section) + ": " + menu.tools[i]);
				}
				place++;
			}
			return dark;
		}

		// A dialogue's white frame stands in the middle of the window: a prompt's left edge at
		// x 189, the element search's at 196.
		static bool FrameAt(const Image &shot, int x)
		{
			int white = 0;
			for (int y = 100; y < 324; y++)
			{
				white += shot.At(x, y) == 0xFFFFFF;
			}
			return white > 40;
		}

		bool PromptShown()
		{
			auto shot = Capture("e2e-prompt");
			return shot && shot->width == 629 && FrameAt(*shot, 189);
		}

		// Solid edges put walls into the world's outer cells.
		static bool EdgeWalled(const Image &shot)
		{
			for (int y = 200; y < 204; y++)
			{
				for (int x = 0; x < 4; x++)
				{
					if (shot.At(x, y))
					{
						return true;
					}
				}
			}
			return false;
		}
	};

	TEST_F(ToolRowE2ETest, EveryButtonOfEveryMenuShowsItsPictureOrSwatch)
	{
		const ByteString prefsText = "{\"Scale\": 1}";
		auto menus = ReadMenus(prefsText);
		Launch({}, prefsText);
		// The column ends with the decoration menu, which asks for a click and stays.
		int checked = 0;
		std::vector<std::string> dark;
		for (auto &menu : menus)
		{
			SCOPED_TRACE("menu " + std::to_string(menu.section));
			OpenMenu(menu);
			auto found = DarkButtons(menu, "e2e-menu-" + std::to_string(menu.section));
			dark.insert(dark.end(), found.begin(), found.end());
			checked += int(menu.tools.size());
		}
		EXPECT_TRUE(dark.empty()) << dark.size() << " of " << checked << " buttons dark, the first " << (dark.empty() ? "" : dark.front());
		EXPECT_GT(checked, 200);
		// The walls and the decoration tools are pictures only.
		EXPECT_FALSE(Menu(menus, SC_WALL).tools.empty());
		EXPECT_EQ(Menu(menus, SC_DECO).tools.size(), 7u);
	}

	TEST_F(ToolRowE2ETest, ElementSearchShowsEveryCellOfItsFirstPage)
	{
		Launch();
		Pointer(300, 404);
		Key("e");
		// The search window stands in the middle; its list holds rows of seven buttons.
		const Vec2<int> list(196 + 9, 61 + 49);
		std::optional<Image> shot;
		std::vector<std::string> dark;
		WaitFor([&] {
			shot = Capture("e2e-element-search");
			dark.clear();
			for (int row = 0; row < 12; row++)
			{
				for (int column = 0; column < 7; column++)
				{
					if (!shot || shot->width != 629 || LitInside(*shot, list.x + 1 + 31 * column, list.y + 1 + 19 * row) == 0)
					{
						dark.push_back(std::to_string(row) + "," + std::to_string(column));
					}
				}
			}
			return dark.empty();
		}, 15s);
		EXPECT_TRUE(dark.empty()) << dark.size() << " cells dark, the first at row,column " << (dark.empty() ? "" : dark.front());
	}

	TEST_F(ToolRowE2ETest, CtrlShiftLeftClickAddsAndRemovesAFavourite)
	{
		const ByteString prefsText = "{\"Scale\": 1}";
		auto menus = ReadMenus(prefsText);
		Launch({}, prefsText);
		auto &powders = Menu(menus, SC_POWDERS);
		auto &favourites = Menu(menus, SC_FAVORITES);
		int count = int(powders.tools.size());
		auto pointerX = PointerOver(count, 1);
		ASSERT_TRUE(pointerX);
		OpenMenu(powders);
		CtrlShiftClick({ *pointerX, rowY + 9 }, 1);
		ASSERT_TRUE(WaitFor([&] { return StringList(StoredPrefs(data)["Favorites"]) == std::vector<std::string>{ powders.tools[1] }; }, 15s))
			<< TakeFile(data / "vorlix.pref");
		OpenMenu(favourites);
		Pointer(588, 200);
		auto shot = CaptureWhen("e2e-favourite-added", [&](const Image &picture) {
			return LitInside(picture, 573, rowY) > 0 && LitInside(picture, 573 - 31, rowY) == 0;
		});
		ASSERT_TRUE(shot);
		EXPECT_GT(LitInside(*shot, 573, rowY), 0);
		EXPECT_EQ(LitInside(*shot, 573 - 31, rowY), 0);

		// The same click on it in the favourites menu takes it out again.
		CtrlShiftClick({ 588, rowY + 9 }, 1);
		ASSERT_TRUE(WaitFor([&] { return StringList(StoredPrefs(data)["Favorites"]).empty(); }, 15s)) << TakeFile(data / "vorlix.pref");
		Pointer(300, 200);
		shot = CaptureWhen("e2e-favourite-removed", [&](const Image &picture) { return LitInside(picture, 573, rowY) == 0; });
		ASSERT_TRUE(shot);
		EXPECT_EQ(LitInside(*shot, 573, rowY), 0);
	}

	TEST_F(ToolRowE2ETest, CtrlShiftRightClickRemovesACustomLifeTypeOnlyWhenConfirmed)
	{
		const ByteString prefsText = R"({"Scale": 1, "CustomGOL": {"Types": ["REDBLUE B3/S23 16711680 255"]}})";
		const std::string identifier = "DEFAULT_PT_LIFECUST_REDBLUE";
		auto menus = ReadMenus(prefsText);
		Launch({}, prefsText);
		auto &life = Menu(menus, SC_LIFE);
		int count = int(life.tools.size());
		int index = int(std::find(life.tools.begin(), life.tools.end(), identifier) - life.tools.begin());
		ASSERT_LT(index, count);
		auto pointerX = PointerOver(count, index);
		ASSERT_TRUE(pointerX);
		for (bool confirm : { false, true })
		{
			SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
			OpenMenu(life);
			CtrlShiftClick({ *pointerX, rowY + 9 }, 3);
			ASSERT_TRUE(WaitFor([&] { return PromptShown(); }, 15s));
			Key(confirm ? "Return" : "Escape");
			ASSERT_TRUE(WaitFor([&] { return !PromptShown(); }, 15s));
			std::size_t stored = confirm ? 0u : 1u;
			EXPECT_TRUE(WaitFor([&] { return StringList(StoredPrefs(data)["CustomGOL"]["Types"]).size() == stored; }, 15s))
				<< TakeFile(data / "vorlix.pref");
			// The button at the type's place shows it, or the row ended before it.
			Pointer(*pointerX, 200);
			int shownCount = confirm ? count - 1 : count;
			int x = ButtonX(shownCount, index, *pointerX);
			auto lit = [&](const Image &picture) { return WhollyShown(x) && LitInside(picture, x, rowY) > 0; };
			// Red, from its first colour.
			auto red = [&](const Image &picture) {
				return WhollyShown(ButtonX(count, index, *pointerX)) && picture.At(ButtonX(count, index, *pointerX) + 4, rowY + 4) == 0xFF0000;
			};
			auto shot = CaptureWhen(confirm ? "e2e-life-type-removed" : "e2e-life-type-kept", [&](const Image &picture) {
				return picture.width == 629 && lit(picture) == !confirm && red(picture) == !confirm;
			});
			ASSERT_TRUE(shot);
			if (WhollyShown(x))
			{
				EXPECT_EQ(lit(*shot), !confirm);
			}
			else
			{
				EXPECT_TRUE(confirm);
			}
			EXPECT_EQ(red(*shot), !confirm);
		}
	}

	TEST_F(ToolRowE2ETest, ChordsSentAtOnceActAsChords)
	{
		Launch();
		Pause();
		// Ctrl+E steps the edge mode void, solid, loop; solid edges are walls along the
		// border of the world. E alone would open the element search.
		for (int press = 1; press <= 10; press++)
		{
			RunCommand("xdotool windowfocus --sync " + window->id + " key ctrl+e");
			bool solid = press % 3 == 1;
			std::optional<Image> shot;
			EXPECT_TRUE(WaitFor([&] {
				shot = Capture("e2e-chord-edge");
				return shot && shot->width == 629 && EdgeWalled(*shot) == solid && !FrameAt(*shot, 196);
			}, 15s)) << "press " << press;
		}
		Stroke({ { 300, 200 } });
		auto drawn = CaptureWhen("e2e-chord-drawn", [](const Image &shot) { return DustInRow(shot, 200, 280, 320) > 0; });
		ASSERT_TRUE(drawn);
		ASSERT_GT(DustInRow(*drawn, 200, 280, 320), 0);
		// Ctrl+Z undoes, Ctrl+Shift+Z redoes; Z alone would only zoom.
		for (int round = 1; round <= 10; round++)
		{
			SCOPED_TRACE("round " + std::to_string(round));
			for (bool undo : { true, false })
			{
				RunCommand("xdotool windowfocus --sync " + window->id + " key " + (undo ? "ctrl+z" : "ctrl+shift+z"));
				std::optional<Image> shot;
				EXPECT_TRUE(WaitFor([&] {
					shot = Capture("e2e-chord-history");
					return shot && shot->width == 629 && (DustInRow(*shot, 200, 280, 320) == 0) == undo;
				}, 15s)) << (undo ? "undo" : "redo");
			}
		}
	}
}
