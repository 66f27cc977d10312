/*
 * Builds the game screen, drives it with pointer moves, clicks and changes to the model, and
 * compares the resulting buttons with exact positions, colours and texts. A change usually travels
 * from a click through the view or controller into the model, whose notifications update or
 * rebuild the buttons. Pointers to buttons can therefore go stale, and tests that cause a rebuild
 * look them up again. The modifier flags are often set directly on the view; where a button's
 * state depends on them, the test then calls the notification itself.
 */
#include "GameScreenTestSupport.h"
#include "client/save/SaveFile.h"
#include "client/SaveInfo.h"
#include "interface/Button.h"
#include "interface/ConfirmPrompt.h"
#include "screens/game/Favorites.h"
#include "screens/game/Menu.h"
#include "screens/game/QuickOption.h"
#include "screens/game/SplitButton.h"
#include "screens/game/ToolButton.h"
#include "simulation/tools/Tool.h"

using namespace game_test;

namespace
{
	// Position and size together, so that one comparison covers the four numbers and a failure
	// shows them side by side.
	struct Place
	{
		int x, y, w, h;
		bool operator==(const Place &) const = default;
	};

	Place PlaceOf(const ui::Component *component)
	{
		return { component->position.x, component->position.y, component->size.x, component->size.y };
	}

	// GoogleTest finds this function by its name and argument type, and prints places in readable
	// form instead of as raw bytes.
	void PrintTo(const Place &place, std::ostream *out)
	{
		*out << "(" << place.x << ", " << place.y << ") " << place.w << " by " << place.h;
	}

	// Helpers for reaching the menus and tool buttons. The save button tests further down build on
	// the same class.
	class GameViewLayoutTest : public GameScreenTest
	{
	protected:
		// Gives the menu the first count tools of the model's list and shows it.
		void ShowMenuOf(int count)
		{
			// The tools menu is borrowed to get a row of a chosen length. It holds plain pointers;
			// the tools stay owned by the model.
			auto *menu = Model().GetMenuList()[SC_TOOL];
			menu->tools.clear();
			for (auto &tool : Model().GetTools())
			{
				// The model's list can have empty places, which are skipped and not counted. If it
				// has fewer tools than asked for, the row is shorter, so callers check its length.
				if (tool && int(menu->tools.size()) < count)
				{
					menu->tools.push_back(tool.get());
				}
			}
			// Comes last, because the row is made from what the menu holds when it is shown.
			controller->SetActiveMenu(SC_TOOL);
		}

		// The button of the shown tool row that holds the tool; the row is rebuilt by many
		// clicks, so it is looked up again each time.
		ToolButton *RowButton(const ByteString &identifier) const
		{
			for (auto *button : View().toolButtons)
			{
				if (button->toolIdentifier == identifier)
				{
					return button;
				}
			}
			// Callers check for null, which means that the tool is not in the row being shown.
			return nullptr;
		}

		// Returns copies of the names, so the result does not depend on what happens to the menu
		// later.
		std::vector<ByteString> MenuIdentifiers(int menu) const
		{
			std::vector<ByteString> identifiers;
			for (auto *tool : Model().GetMenuList()[menu]->tools)
			{
				identifiers.push_back(tool->identifier);
			}
			return identifiers;
		}

		// Sets the view's flags without sending key events. They have to be set again once
		// something has made the view let go of them.
		void HoldCtrlShift()
		{
			View().ctrlHeld = true;
			View().shiftHeld = true;
		}

		// The whole tip must match. Null means that no visible menu has it.
		MenuButton *MenuButtonWithTip(const String &tip)
		{
			for (auto *button : View().menuButtons)
			{
				if (button->toolTip == tip)
				{
					return button;
				}
			}
			return nullptr;
		}
	};
}

TEST_F(GameViewLayoutTest, CommandRowAndColumn)
{
	Start();
	auto &view = View();
	// Its width follows the tool row.
	EXPECT_EQ(view.scrollBar->position, Vec2<int>(0, 405));
	EXPECT_EQ(view.scrollBar->size.y, 2);
	// The row leaves one pixel between neighbours: this button covers 1 to 17 and the next starts
	// at 19. The two vote buttons are the exception and share the column at x 226.
	EXPECT_EQ(PlaceOf(view.openButton), (Place{ 1, 408, 17, 15 }));
	EXPECT_EQ(PlaceOf(view.reloadButton), (Place{ 19, 408, 17, 15 }));
	EXPECT_EQ(PlaceOf(view.saveButton), (Place{ 37, 408, 150, 15 }));
	EXPECT_EQ(PlaceOf(view.upVoteButton), (Place{ 188, 408, 39, 15 }));
	EXPECT_EQ(PlaceOf(view.downVoteButton), (Place{ 226, 408, 15, 15 }));
	EXPECT_EQ(PlaceOf(view.tagsButton), (Place{ 242, 408, 227, 15 }));
	EXPECT_EQ(PlaceOf(view.clearButton), (Place{ 470, 408, 17, 15 }));
	EXPECT_EQ(PlaceOf(view.loginButton), (Place{ 488, 408, 92, 15 }));
	EXPECT_EQ(PlaceOf(view.settingsButton), (Place{ 581, 408, 15, 15 }));
	EXPECT_EQ(PlaceOf(view.rendererButton), (Place{ 597, 408, 15, 15 }));
	EXPECT_EQ(PlaceOf(view.pauseButton), (Place{ 613, 408, 15, 15 }));
	// One step of 16 pixels above the pause button; the menus continue upwards from here.
	EXPECT_EQ(PlaceOf(view.elementSearchButton), (Place{ 613, 392, 15, 15 }));
	EXPECT_EQ(PlaceOf(view.colourPickerButton), (Place{ 298, 385, 16, 16 }));
	EXPECT_TRUE(view.pauseButton->isTogglable);
	EXPECT_EQ(view.openButton->toolTip, String("Find & open a simulation. Hold Ctrl to load offline saves."));
	// The colour picker is attached only while the colour selector is shown.
	EXPECT_EQ(view.colourPickerButton->parentWindow, nullptr);
	EXPECT_TRUE(view.measureTickRate);
	EXPECT_EQ(view.tickCap.kind, ui::TickCap::Kind::explicitRate);
	EXPECT_EQ(view.tickCap.rate, 60.0f);
}

TEST_F(GameViewLayoutTest, MenusStackUpwardsFromTheSearchButton)
{
	Start();
	auto menus = Model().GetMenuList();
	// With true, the controller counts the visible menus, and with false also the hidden ones.
	int visible = controller->GetNumMenus(true);
	ASSERT_EQ(int(View().menuButtons.size()), visible);
	EXPECT_EQ(controller->GetNumMenus(false), int(menus.size()));
	// The last visible menu sits lowest, and each one above is 16 pixels higher.
	int y = GameView::menuColumnBottom;
	// Walks the menus from last to first with a separate count for the buttons, because a hidden
	// menu has no button and leaves no gap.
	for (int index = int(menus.size()) - 1, button = 0; index >= 0; index--)
	{
		if (!menus[index]->visible)
		{
			continue;
		}
		auto *menuButton = View().menuButtons[button++];
		EXPECT_EQ(PlaceOf(menuButton), (Place{ 613, y, 15, 15 })) << index;
		// Compares only the start of the tip, so a menu may add further text after its
		// description.
		EXPECT_EQ(menuButton->toolTip.substr(0, menus[index]->description.size()), menus[index]->description);
		// A button is 15 pixels high and is followed by a gap of one.
		y -= 16;
	}
	auto *liquids = MenuButtonWithTip("Liquids");
	ASSERT_NE(liquids, nullptr);
	EXPECT_EQ(liquids->position.y, 248);
}

TEST_F(GameViewLayoutTest, HoveringAMenuShowsItsToolsAtTheNextMove)
{
	Start();
	auto *liquids = MenuButtonWithTip("Liquids");
	ASSERT_NE(liquids, nullptr);
	auto &view = View();
	// Entering the button marks the menu; the view's own handling of the same move
	// switches to it.
	view.DoMouseMove(620, 254, 0, 0);
	EXPECT_EQ(Model().GetActiveMenu(), SC_LIQUID);
	// The mark is taken back once it has been used, so that later moves do not switch again.
	EXPECT_EQ(view.pendingMenu, -1);
	EXPECT_TRUE(liquids->toggle);
	ASSERT_FALSE(view.toolButtons.empty());
	// The menu alone could change without its row. The first button must already hold the first
	// liquid.
	EXPECT_EQ(view.toolButtons[0]->tool, Model().GetMenuList()[SC_LIQUID]->tools[0]);
	// The decoration menu needs a click; hovering it switches nothing.
	auto *decoration = MenuButtonWithTip(Model().GetMenuList()[SC_DECO]->description);
	ASSERT_NE(decoration, nullptr);
	// Two moves, because a switch caused by the first might show only at the second.
	view.DoMouseMove(620, decoration->position.y + 5, 0, 0);
	view.DoMouseMove(621, decoration->position.y + 5, 1, 0);
	EXPECT_EQ(Model().GetActiveMenu(), SC_LIQUID);
	Click(decoration);
	// The lowest menu sits 16 pixels above the search button at 392.
	EXPECT_EQ(decoration->position, Vec2<int>(613, 376));
	EXPECT_EQ(engine.activeWindow, &view);
	EXPECT_EQ(Model().GetActiveMenu(), SC_DECO);
	EXPECT_TRUE(Model().GetColourSelectorVisibility());
	// The picker joins the window together with the colour selector; before that it had no parent.
	EXPECT_EQ(view.colourPickerButton->parentWindow, &view);
}

TEST_F(GameViewLayoutTest, ToolRowRunsLeftwardsAndScrollsFromTwentyTools)
{
	Start();
	auto &view = View();
	struct Case
	{
		int tools;
		bool scrolls;
	};
	for (auto c : { Case{ 1, false }, Case{ 19, false }, Case{ 20, true }, Case{ 40, true } })
	{
		// Takes the pointer to the same place before each row is built, since the position of a
		// long row depends on it.
		view.DoMouseMove(300, 200, 0, 0);
		ShowMenuOf(c.tools);
		ASSERT_EQ(int(view.toolButtons.size()), c.tools);
		// 19 tools need 589 pixels and 20 need 620, which lie on either side of the 595 used
		// below.
		EXPECT_EQ(view.scrollBar->visible, c.scrolls) << c.tools;
		// 354025 is 595 times 595, so the bar shrinks as the row outgrows that width. For 20
		// tools, 354025 / 620 is 571 and the bar is 570 wide; for 19 the division gives 601, hence
		// 600. One tool would give 11420, so the limit of 611 holds it at 610.
		EXPECT_EQ(view.scrollBar->size.x, std::min(354025 / (31 * c.tools), 611) - 1) << c.tools;
		if (!c.scrolls)
		{
			for (int i = 0; i < c.tools; i++)
			{
				// The first tool is at the right end. Each further one is 31 pixels to the left,
				// 30 for the button and one for the gap.
				EXPECT_EQ(PlaceOf(view.toolButtons[i]), (Place{ 573 - 31 * i, 385, 30, 18 })) << i;
			}
			continue;
		}
		// A long row follows the pointer: near 573 at the right edge, sliding right as the
		// pointer moves left.
		int total = 31 * c.tools;
		view.DoMouseMove(612, 200, 0, 0);
		// The factor is 610 minus the pointer's x, here -2. For 40 tools, 645 * -2 / 609 is cut to
		// -2 and the first button stands at 571; for 20 tools the shift is cut to 0.
		EXPECT_EQ(view.toolButtons[0]->position.x, 573 + int(float(total - 595) * -2.0f / 609.0f));
		int rightX = view.toolButtons[0]->position.x;
		view.DoMouseMove(10, 200, 0, 0);
		// With the pointer at 10 the factor is 600. Twenty tools shift by 24 pixels to 597, and
		// forty by 635 to 1208, which brings the far end of the row into view.
		EXPECT_EQ(view.toolButtons[0]->position.x, 573 + int(float(total - 595) * 600.0f / 609.0f));
		EXPECT_GT(view.toolButtons[0]->position.x, rightX);
		// The row moves as one piece and keeps its spacing.
		EXPECT_EQ(view.toolButtons[1]->position.x, view.toolButtons[0]->position.x - 31);
	}
}

TEST_F(GameViewLayoutTest, ClickingAToolPutsItOnThatMouseButton)
{
	Start();
	auto &view = View();
	ASSERT_GE(view.toolButtons.size(), 3u);
	auto *second = view.toolButtons[1];
	auto *third = view.toolButtons[2];
	Click(second, ui::MouseButtonLeft);
	EXPECT_EQ(Model().GetActiveTool(0), second->tool);
	// The border tells the slots apart: red for the left button, blue for the right and cyan for
	// the replace slot below.
	EXPECT_EQ(second->style.borderInactive, 0xFFFF0000u);
	Click(third, ui::MouseButtonRight);
	EXPECT_EQ(Model().GetActiveTool(1), third->tool);
	EXPECT_EQ(third->style.borderInactive, 0xFF0000FFu);
	// The last tool follows the latest click, whichever mouse button made it.
	EXPECT_EQ(Model().GetLastTool(), third->tool);
	// The other buttons lose their selection.
	EXPECT_EQ(view.toolButtons[0]->GetSelectionState(), -1);
	// Ctrl and Alt put an element into the replace slot.
	view.ctrlHeld = true;
	view.altHeld = true;
	Click(view.toolButtons[0], ui::MouseButtonLeft);
	EXPECT_EQ(Model().GetActiveTool(3), view.toolButtons[0]->tool);
	EXPECT_EQ(view.toolButtons[0]->style.borderInactive, 0xFF00FFFFu);
	// The slot by itself is not enough: the simulation must also learn which element to replace.
	EXPECT_EQ(Model().GetSimulation().replaceModeElement, view.toolButtons[0]->tool->id);
}

TEST_F(GameViewLayoutTest, ToolTipsOfTheColumnAndTheRow)
{
	Start();
	auto &view = View();
	// Measured with the real font, so the expected positions follow the width of the text.
	int w = Graphics::TextSize("Liquids").x;
	view.ToolTip(Vec2<int>(613, 248), "Liquids");
	// Three pixels below the top of the button, and far enough left for the text to end before the
	// column.
	EXPECT_EQ(view.toolTipPosition, Vec2<int>(629 - w - 26, 251));
	EXPECT_TRUE(view.toolTipRequested);
	// A menu low in the column moves its tip up above the bottom tip line.
	view.ToolTip(Vec2<int>(613, 376), "Liquids");
	// 376 plus 3 would be 379, which is held at 374. The menu at 370 below comes to 373 and is not
	// moved.
	EXPECT_EQ(view.toolTipPosition, Vec2<int>(629 - w - 26, 374));
	view.ToolTip(Vec2<int>(613, 370), "Liquids");
	EXPECT_EQ(view.toolTipPosition.y, 373);
	// Tool buttons and others: the fixed place.
	view.ToolTip(Vec2<int>(400, 385), "Liquids");
	EXPECT_EQ(view.toolTipPosition, Vec2<int>(629 - w - 26, 374));
	// The command row: the bottom tip line.
	view.ToolTip(Vec2<int>(1, 408), "Erase everything");
	// Tips of the command row use a text and a request flag of their own, apart from the tips
	// above.
	EXPECT_EQ(view.bottomTipText, String("Erase everything"));
	EXPECT_TRUE(view.bottomTipRequested);
}

namespace
{
	class SaveButtonTest : public GameViewLayoutTest
	{
	protected:
		// Makes a save as if it came from the server. The tags are deliberately not in
		// alphabetical order, so that a test can see them sorted.
		std::unique_ptr<SaveInfo> OnlineSave(int id, ByteString author, int ownVote = 0)
		{
			return std::make_unique<SaveInfo>(id, 1, 2, 3, 4, ownVote, author, "A title", "", false, std::list<ByteString>{ "sand", "fire" });
		}

		void LogIn(ByteString name)
		{
			// An id other than zero makes the user count as logged in; the tool tip test uses 0
			// for nobody.
			User user(42, name);
			Model().SetUser(user);
		}
	};
}

TEST_F(SaveButtonTest, WithNothingOpen)
{
	Start();
	auto &view = View();
	EXPECT_EQ(view.saveButton->buttonText, String("[untitled simulation]"));
	EXPECT_EQ(view.tagsButton->buttonText, String("[no tags set]"));
	EXPECT_FALSE(view.saveButton->showSplit);
	EXPECT_FALSE(view.reloadButton->enabled);
	EXPECT_FALSE(view.upVoteButton->enabled);
	EXPECT_FALSE(view.tagsButton->enabled);
	EXPECT_TRUE(view.saveButton->enabled);
	// The kind is 0 with nothing open, 1 for an online save and 2 for a file, as the tests below
	// confirm.
	EXPECT_EQ(view.saveKind, 0);
}

TEST_F(SaveButtonTest, DisabledBeforeTheUserIsShownUnlessCtrlIsHeld)
{
	Start();
	// A second view, made by hand and never told about a user, because the one from Start has
	// already been through that.
	GameView fresh;
	fresh.model = &Model();
	EXPECT_FALSE(fresh.userStateShown);
	fresh.NotifySaveChanged(&Model());
	EXPECT_FALSE(fresh.saveButton->enabled);
	// Setting the flag changes nothing by itself. The button is worked out again in the
	// notification that follows.
	fresh.ctrlHeld = true;
	fresh.NotifySaveChanged(&Model());
	EXPECT_TRUE(fresh.saveButton->enabled);
}

TEST_F(SaveButtonTest, AFileShowsItsDisplayName)
{
	Start();
	auto file = std::make_unique<SaveFile>("Saves/sand pile.cps");
	// The display name differs from the path, so the button text shows which of the two is used.
	file->SetDisplayName("sand pile");
	Model().SetSaveFile(std::move(file), false);
	auto &view = View();
	EXPECT_EQ(view.saveButton->buttonText, String("sand pile"));
	EXPECT_TRUE(view.reloadButton->enabled);
	EXPECT_FALSE(view.saveButton->showSplit);
	EXPECT_EQ(view.saveKind, 2);
	EXPECT_EQ(view.tagsButton->buttonText, String("[no tags set]"));
	// For a file, the split appears only with Ctrl, in contrast to an online save of one's own.
	view.ctrlHeld = true;
	view.NotifySaveChanged(&Model());
	EXPECT_TRUE(view.saveButton->showSplit);
}

TEST_F(SaveButtonTest, OnlineSaves)
{
	Start();
	auto &view = View();
	LogIn("me");
	Model().SetSave(OnlineSave(77, "someone", 1), false);
	EXPECT_EQ(view.saveButton->buttonText, String("A title"));
	// Given as sand and fire, shown in alphabetical order.
	EXPECT_EQ(view.tagsButton->buttonText, String("fire sand"));
	EXPECT_TRUE(view.upVoteButton->enabled);
	EXPECT_TRUE(view.downVoteButton->enabled);
	EXPECT_EQ(view.upVoteButton->style.backgroundInactive, 0xFF006C0Au);
	// The hover colour is the green above with 0x14 added to each channel: 0x6C becomes 0x80 and
	// 0x0A becomes 0x1E.
	EXPECT_EQ(view.upVoteButton->style.backgroundHover, 0xFF14801Eu);
	EXPECT_EQ(view.downVoteButton->style.backgroundInactive, 0xFF000000u);
	EXPECT_FALSE(view.saveButton->showSplit);
	EXPECT_EQ(view.saveKind, 1);

	// The user's own save: split shown, no votes, disabled border as the normal one.
	Model().SetSave(OnlineSave(78, "me"), false);
	EXPECT_TRUE(view.saveButton->showSplit);
	EXPECT_FALSE(view.upVoteButton->enabled);
	EXPECT_FALSE(view.downVoteButton->enabled);
	EXPECT_EQ(view.upVoteButton->style.borderDisabled, view.upVoteButton->style.borderInactive);

	// Two save numbers may not be saved over; Ctrl still allows it.
	for (int id : { 404, 2157797 })
	{
		// The round before ended with Ctrl held, which would enable the button and spoil the first
		// check.
		view.ctrlHeld = false;
		Model().SetSave(OnlineSave(id, "someone"), false);
		EXPECT_FALSE(view.saveButton->enabled) << id;
		// The limit concerns saving alone; reloading stays possible.
		EXPECT_TRUE(view.reloadButton->enabled) << id;
		view.ctrlHeld = true;
		view.NotifySaveChanged(&Model());
		EXPECT_TRUE(view.saveButton->enabled) << id;
	}
}

TEST_F(SaveButtonTest, ToolTipsByUserAndCtrl)
{
	Start();
	auto &view = View();
	struct Case
	{
		bool loggedIn;
		bool ctrl;
		bool split;
		const char *left;
		const char *right;
	};
	// The first tip belongs to the left part and the second to the right. Without a login the
	// texts are about the hard drive even when Ctrl is up, and the right one then adds that a
	// login is needed to save online.
	const Case cases[] = {
		{ false, false, false, "Overwrite the open simulation on your hard drive.", "Save the simulation to your hard drive. Login to save online." },
		{ true, true, false, "Overwrite the open simulation on your hard drive.", "Save the simulation to your hard drive." },
		{ true, false, true, "Re-upload the current simulation", "Modify simulation properties" },
		{ true, false, false, "Re-upload the current simulation", "Upload a new simulation. Hold Ctrl to save offline." },
	};
	for (auto &c : cases)
	{
		Model().SetUser(User(c.loggedIn ? 42 : 0, "me"));
		view.ctrlHeld = c.ctrl;
		// Set by hand, so the tips can be tested without opening a save that would cause the
		// split.
		view.saveButton->showSplit = c.split;
		view.UpdateSaveButtonToolTips();
		EXPECT_EQ(view.saveButton->toolTip, StringFromUtf8(c.left));
		EXPECT_EQ(view.saveButton->toolTip2, StringFromUtf8(c.right));
	}
}

TEST_F(SaveButtonTest, TheLeftNineteenPixelsAreTheLeftPartWithOrWithoutTheLine)
{
	Start();
	std::vector<std::string> runs;
	auto *button = new SplitButton(Vec2<int>(37, 200), Vec2<int>(150, 15), "split", "left tip", "right tip");
	button->splitActionLeft = [&runs] { runs.push_back("left"); };
	button->splitActionRight = [&runs] { runs.push_back("right"); };
	View().AddComponent(button);
	for (bool line : { true, false })
	{
		button->showSplit = line;
		// Column 18 is the last of the left part and column 19 the first of the right. The same
		// two clicks are made with and without the line.
		Click(button, ui::MouseButtonLeft, { 18, 5 });
		Click(button, ui::MouseButtonLeft, { 19, 5 });
	}
	// Another button runs neither part.
	Click(button, ui::MouseButtonRight, { 5, 5 });
	// Four entries for the four left clicks; the click with the right button has added none.
	EXPECT_EQ(runs, (std::vector<std::string>{ "left", "right", "left", "right" }));
	// The tip follows the part under the pointer while the line is shown.
	button->showSplit = true;
	button->OnMouseHover(5, 5);
	EXPECT_EQ(View().toolTipText, String("left tip"));
	button->OnMouseHover(40, 5);
	EXPECT_EQ(View().toolTipText, String("right tip"));
	button->showSplit = false;
	button->OnMouseHover(5, 5);
	// Without the line, the tip is that of the right part even over the left one, although a click
	// there still runs the left action.
	EXPECT_EQ(View().toolTipText, String("right tip"));
}

TEST_F(SaveButtonTest, UserChangesTheLoginButton)
{
	Start();
	auto &view = View();
	EXPECT_EQ(view.loginButton->buttonText, String("[sign in]"));
	EXPECT_FALSE(view.loginButton->showSplit);
	// The button has two parts, and before the login the second tip is the one that describes it.
	EXPECT_EQ(view.loginButton->toolTip2, String("Sign in to simulation server"));
	LogIn("me");
	EXPECT_EQ(view.loginButton->buttonText, String("me"));
	EXPECT_TRUE(view.loginButton->showSplit);
	EXPECT_EQ(view.loginButton->toolTip, String("Sign into simulation server"));
	EXPECT_EQ(view.loginButton->toolTip2, String("Edit profile"));
}

namespace
{
	// The smallest possible option: performing it flips a flag of the test. It keeps a reference,
	// so the flag must outlive it.
	class FlagOption : public QuickOption
	{
	public:
		FlagOption(GameModel *model, bool &flag) : QuickOption("F", "Flag", model), flag(flag)
		{
		}

		bool GetToggle() override
		{
			return flag;
		}

	protected:
		void DoPerform() override
		{
			flag = !flag;
		}

	private:
		bool &flag;
	};
}

TEST_F(GameViewLayoutTest, QuickOptionButtonsShowTheirOptionsAcrossRebuilds)
{
	Start();
	// Removes the options the game starts with, so that the two added here are the first in the
	// column.
	Model().ClearQuickOptions();
	bool first = false, second = true;
	Model().AddQuickOption(std::make_unique<FlagOption>(&Model(), first));
	// A second option rebuilds the column; the first option's old button is gone and must
	// hear nothing any more.
	Model().AddQuickOption(std::make_unique<FlagOption>(&Model(), second));
	// A reference to the list itself, so it goes on showing the current buttons if the column is
	// rebuilt.
	auto &buttons = View().quickOptionButtons;
	ASSERT_EQ(buttons.size(), 2u);
	EXPECT_EQ(PlaceOf(buttons[0]), (Place{ 613, 1, 15, 15 }));
	EXPECT_EQ(PlaceOf(buttons[1]), (Place{ 613, 17, 15, 15 }));
	EXPECT_FALSE(buttons[0]->toggle);
	EXPECT_TRUE(buttons[1]->toggle);
	Click(buttons[0]);
	// The click reaches the flag through the option, and the button then shows the new value
	// without an update being asked for.
	EXPECT_TRUE(first);
	EXPECT_TRUE(buttons[0]->toggle);
	// Changed behind the option's back, so the button learns of it only through the update below.
	second = false;
	Model().UpdateQuickOptions();
	EXPECT_FALSE(buttons[1]->toggle);
}

TEST_F(GameViewLayoutTest, CtrlShiftClickTogglesAFavouriteAndSelectsNothing)
{
	Start();
	controller->SetActiveMenu(SC_POWDERS);
	// The name is kept, not the button, because the row may be rebuilt by the clicks that follow.
	auto identifier = View().toolButtons[1]->toolIdentifier;
	// Remembered to show at the end that five clicks on the tool have left both slots alone.
	auto *leftBefore = Model().GetActiveTool(0);
	auto *rightBefore = Model().GetActiveTool(1);
	HoldCtrlShift();
	struct Step
	{
		unsigned mouseButton;
		bool favourite;
	};
	// Left adds and removes; right only removes, and does nothing to a tool that is not one.
	for (auto step : { Step{ ui::MouseButtonLeft, true }, Step{ ui::MouseButtonLeft, false }, Step{ ui::MouseButtonRight, false },
		     Step{ ui::MouseButtonLeft, true }, Step{ ui::MouseButtonRight, false } })
	{
		auto *button = RowButton(identifier);
		ASSERT_NE(button, nullptr);
		Click(button, step.mouseButton);
		EXPECT_EQ(favorites->IsFavorite(identifier), step.favourite) << step.mouseButton;
		auto stored = prefs->GetByteStringList("Favorites", {});
		// The favourites, the stored preference and the menu must agree after each step. Counting,
		// rather than looking for one match, would also reveal a tool that was entered twice.
		EXPECT_EQ(std::count(stored.begin(), stored.end(), identifier), step.favourite ? 1 : 0);
		auto menu = MenuIdentifiers(SC_FAVORITES);
		EXPECT_EQ(std::count(menu.begin(), menu.end(), identifier), step.favourite ? 1 : 0);
	}
	EXPECT_EQ(Model().GetActiveTool(0), leftBefore);
	EXPECT_EQ(Model().GetActiveTool(1), rightBefore);
}

TEST_F(GameViewLayoutTest, CtrlShiftRightClickAsksBeforeRemovingACustomLifeType)
{
	Start(R"({ "CustomGOL": { "Types": [ "REDBLUE B3/S23 16711680 255" ] } })");
	const ByteString identifier = "DEFAULT_PT_LIFECUST_REDBLUE";
	// Cancelling comes first, since confirming removes the type that the other round needs.
	for (bool confirm : { false, true })
	{
		// Alone in its menu, so that the row does not scroll it away from the click. The
		// view lets go of the modifiers while the prompt is up.
		Model().GetMenuList()[SC_LIFE]->tools = { Model().FindToolByIdentifier(identifier) };
		controller->SetActiveMenu(SC_LIFE);
		HoldCtrlShift();
		auto *button = RowButton(identifier);
		ASSERT_NE(button, nullptr);
		Click(button, ui::MouseButtonRight);
		auto *prompt = dynamic_cast<ConfirmPrompt *>(engine.activeWindow);
		// Stays null if no prompt has come up, and the rest of the round would have nothing to
		// click.
		ASSERT_NE(prompt, nullptr);
		EXPECT_EQ(LabelTexts(prompt), (std::vector<String>{ "Remove custom GOL type", "Are you sure you want to remove REDBLUE?" }));
		EXPECT_EQ(prompt->okayButton->buttonText, String("Confirm"));
		// The same click on an ordinary tool concerns favourites; here it must have gone to the
		// prompt and nowhere else.
		EXPECT_FALSE(favorites->IsFavorite(identifier));
		// Not put into the right slot, and not shown so.
		EXPECT_NE(Model().GetActiveTool(1)->identifier, identifier);
		EXPECT_EQ(button->style.borderInactive, 0xFF000000u);
		engine.Tick();
		Click(confirm ? prompt->okayButton : prompt->cancelButton);
		engine.Tick();
		EXPECT_EQ(engine.activeWindow, &View());
		auto stored = prefs->GetByteStringList("CustomGOL.Types", {});
		auto menu = MenuIdentifiers(SC_LIFE);
		// The type must vanish from the preferences, the menu and the model together, or stay in
		// all three when cancelled.
		EXPECT_EQ(stored.size(), confirm ? 0u : 1u) << confirm;
		EXPECT_EQ(std::count(menu.begin(), menu.end(), identifier), confirm ? 0 : 1) << confirm;
		EXPECT_EQ(Model().FindToolByIdentifier(identifier) != nullptr, !confirm) << confirm;
	}
}

TEST_F(GameViewLayoutTest, IntroTextNamesTheConfiguredMainServer)
{
	Start(R"({ "Server": { "Main": "https://saves.example.test:8443/base" } })");
	auto intro = View().introText;
	// The configured address must be used as a whole, with its port and its path, before the page
	// name is added.
	EXPECT_NE(intro.find(String("https://saves.example.test:8443/base/Register.html")), String::npos);
	// The text must also not name a second, built-in server next to the configured one.
	EXPECT_EQ(intro.find(String(".invalid/Register.html")), String::npos);
}
