/*
 * Opens context menus and drop-down lists over a window that fills the buffer, feeds them mouse
 * and key events, and reads back the active window and what was reported. One fixture holds that
 * window and a component that owns a menu; the drop-down fixture extends it and counts callback
 * runs. An open popup is the active window, so finding the fixture's window active again means the
 * popup has closed.
 */
#include "InterfaceTestSupport.h"
#include "interface/Button.h"
#include "interface/ContextMenu.h"
#include "interface/DropDown.h"

namespace interface_test
{
	// Records the chosen items and which window was active when each was reported.
	class MenuOwner : public ui::Component
	{
	public:
		MenuOwner() : ui::Component({ 0, 0 }, { 10, 10 })
		{
			menu = new ui::ContextMenu(this);
		}

		void OnContextMenuAction(int item) override
		{
			chosen.push_back(item);
			activeWhenChosen = ui::Engine::Ref().activeWindow;
		}

		std::vector<int> chosen;
		ui::Window *activeWhenChosen = nullptr;
	};

	class ContextMenuTest : public InterfaceTest
	{
	protected:
		ContextMenuTest()
		{
			window = new ProbeWindow("w", log, { 0, 0 }, { 629, 424 });
			engine.ShowWindow(window);
			owner = new MenuOwner;
			window->AddComponent(owner);
		}

		void AddItems(int count)
		{
			for (int i = 0; i < count; i++)
			{
				// Ids start at 10, so a reported id cannot be mistaken for an index.
				owner->menu->AddItem(ui::ContextMenuItem(String("item"), 10 + i, true));
			}
		}

		// Takes buffer coordinates. Both events go straight to the window, because the engine
		// holds back mouse input after a stack change until the next frame.
		void Click(ui::Window *target, Vec2<int> point)
		{
			target->DoMouseDown(point.x, point.y, ui::MouseButtonLeft);
			target->DoMouseUp(point.x, point.y, ui::MouseButtonLeft);
		}

		ProbeWindow *window;
		MenuOwner *owner;
	};

	TEST_F(ContextMenuTest, MenuStaysInsideTheBuffer)
	{
		struct Case
		{
			int items;
			Vec2<int> shownAt;
			Vec2<int> position;
			Vec2<int> size;
		};
		// Entries are 16 pixels apart, less one for the whole menu: 3 * 16 - 1 = 47. On an axis
		// where the menu would cross the edge it opens to the other side of the point, so x is 600
		// - 100 = 500 and y is 420 - 47 = 373. At 50,10 it fits and stays there.
		for (auto c : { Case{ 3, { 600, 420 }, { 500, 373 }, { 100, 47 } }, Case{ 2, { 50, 10 }, { 50, 10 }, { 100, 31 } }, Case{ 2, { 620, 410 }, { 520, 379 }, { 100, 31 } } })
		{
			// The same menu serves each case, and AddItems only appends.
			owner->menu->items.clear();
			AddItems(c.items);
			owner->menu->Show(c.shownAt);
			EXPECT_EQ(engine.activeWindow, owner->menu);
			EXPECT_EQ(owner->menu->position, c.position);
			EXPECT_EQ(owner->menu->size, c.size);
			EXPECT_EQ(owner->menu->buttons.size(), size_t(c.items));
			engine.CloseWindow(owner->menu);
		}
	}

	TEST_F(ContextMenuTest, ChoosingAnEntryClosesTheMenuBeforeReportingIt)
	{
		AddItems(3);
		owner->menu->Show({ 100, 100 });
		auto *menu = owner->menu;
		Click(menu, menu->position + menu->buttons[1]->position + Vec2<int>(5, 5));
		EXPECT_EQ(owner->chosen, std::vector<int>{ 11 });
		EXPECT_EQ(owner->activeWhenChosen, window);
		EXPECT_EQ(engine.activeWindow, window);

		// Shown again, it is rebuilt and still works.
		menu->SetItem(11, "renamed");
		menu->Show({ 100, 100 });
		EXPECT_EQ(menu->buttons[1]->buttonText, String("renamed"));
	}

	TEST_F(ContextMenuTest, DisabledEntryCannotBeChosen)
	{
		owner->menu->AddItem(ui::ContextMenuItem("off", 1, false));
		owner->menu->Show({ 100, 100 });
		auto *menu = owner->menu;
		Click(menu, menu->position + Vec2<int>(5, 5));
		EXPECT_TRUE(owner->chosen.empty());
		EXPECT_EQ(engine.activeWindow, menu);
	}

	TEST_F(ContextMenuTest, PressOutsideClosesButEscapeDoesNot)
	{
		AddItems(2);
		owner->menu->Show({ 100, 100 });
		auto *menu = owner->menu;
		menu->DoKeyPress(ui::KeyEscape, 0, false, false, false, false);
		EXPECT_EQ(engine.activeWindow, menu);
		// The menu's own border line counts as outside.
		menu->DoMouseDown(100, 105, ui::MouseButtonLeft);
		EXPECT_EQ(engine.activeWindow, window);
		EXPECT_TRUE(owner->chosen.empty());
	}

	class DropDownTest : public ContextMenuTest
	{
	protected:
		// Option values are ten times their index, so the two cannot be confused.
		ui::DropDown *AddDropDown(int y, int options)
		{
			auto *dropDown = new ui::DropDown({ 20, y }, { 80, 16 });
			for (int i = 0; i < options; i++)
			{
				dropDown->AddOption({ String("option ") + StringFromNumber(i), i * 10 });
			}
			dropDown->SetActionCallback([this] { picks++; });
			window->AddComponent(dropDown);
			return dropDown;
		}

		// Gives null if the click opened no list, so callers assert on the result before using it.
		ui::DropDownWindow *Open(ui::DropDown *dropDown)
		{
			Click(window, dropDown->position + Vec2<int>(5, 5));
			return dynamic_cast<ui::DropDownWindow *>(engine.activeWindow);
		}

		int picks = 0;
	};

	TEST_F(DropDownTest, ListOpensOverTheChosenOptionWhileItFits)
	{
		struct Case
		{
			int value;
			int y;
		};
		// The list reaches one pixel beyond the control, hence x = 20 - 1 = 19. Its top is 99 - 16
		// * index: index 3 gives 51, and no choice (index -1) gives 115. Index 8 would give -29,
		// above the buffer, so the list falls back to 99.
		for (auto c : { Case{ -1, 115 }, Case{ 30, 51 }, Case{ 80, 99 } })
		{
			auto *dropDown = AddDropDown(100, 10);
			dropDown->SetOption(c.value);
			auto *list = Open(dropDown);
			ASSERT_NE(list, nullptr);
			EXPECT_EQ(list->position, Vec2<int>(19, c.y)) << c.value;
			EXPECT_EQ(list->size, Vec2<int>(82, 162));
			list->DoKeyPress(ui::KeyEscape, 0, false, false, false, false);
			EXPECT_EQ(engine.activeWindow, window);
			window->RemoveComponent(dropDown);
			delete dropDown;
			// Removing a component stops the event pass until the next frame.
			window->DoTick();
		}
	}

	TEST_F(DropDownTest, PickingAnOptionChoosesItAndReports)
	{
		auto *dropDown = AddDropDown(100, 4);
		auto *list = Open(dropDown);
		ASSERT_NE(list, nullptr);
		ASSERT_EQ(list->components.size(), 4u);
		auto *third = list->components[2];
		EXPECT_EQ(static_cast<ui::Button *>(third)->style.border.top, 0);
		Click(list, list->position + third->position + Vec2<int>(5, 5));
		EXPECT_EQ(dropDown->optionIndex, 2);
		EXPECT_EQ(picks, 1);
		EXPECT_EQ(engine.activeWindow, window);
	}

	TEST_F(DropDownTest, EscapeLeavesTheChoiceAndRunsNoCallback)
	{
		auto *dropDown = AddDropDown(100, 4);
		// Setting the option from code runs no callback either, since picks is still 0 at the end.
		dropDown->SetOption(10);
		auto *list = Open(dropDown);
		ASSERT_NE(list, nullptr);
		list->DoKeyPress(ui::KeyEscape, 0, false, false, false, false);
		EXPECT_EQ(dropDown->optionIndex, 1);
		EXPECT_EQ(picks, 0);
		EXPECT_EQ(engine.activeWindow, window);
	}

	TEST_F(DropDownTest, DuplicateOptionsNeedTheSameTextAndValue)
	{
		ui::DropDown dropDown({ 0, 0 }, { 50, 16 });
		dropDown.AddOption({ "a", 1 });
		dropDown.AddOption({ "a", 1 });
		dropDown.AddOption({ "a", 2 });
		EXPECT_EQ(dropDown.options.size(), 2u);
		// No option has the value 7, which leaves nothing chosen.
		dropDown.SetOption(7);
		EXPECT_EQ(dropDown.optionIndex, -1);
	}
}
