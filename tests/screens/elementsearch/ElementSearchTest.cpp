// The element search: the ranking of matches, the grid, and what a pick does with the
// modifier keys, over the real tool list of the game screen.
#include "../game/GameScreenTestSupport.h"
#include "interface/ScrollPanel.h"
#include "interface/Textbox.h"
#include "screens/elementsearch/ElementSearchActivity.h"
#include "screens/game/ToolButton.h"
#include "simulation/tools/Tool.h"

namespace
{
	using game_test::GameScreenTest;

	// The number and the colour are the same for all tools made here, as the ranking tests depend
	// on the texts alone.
	std::unique_ptr<Tool> MakeTool(const char *name, const char *description, const char *identifier)
	{
		return std::make_unique<Tool>(0, StringFromUtf8(name), StringFromUtf8(description), RGB(10, 20, 30), identifier);
	}

	// Reduces the matches to their places in the tool list, so a test can compare the whole
	// ranking at once.
	std::vector<int> Order(const std::vector<SearchMatch> &matches)
	{
		std::vector<int> order;
		for (auto &match : matches)
		{
			order.push_back(match.toolIndex);
		}
		return order;
	}

	TEST(ElementSearchRanking, NameBeatsDescriptionAndEqualBeatsPrefix)
	{
		auto soap = MakeTool("SOAP", "Soap. Creates bubbles", "A");
		auto described = MakeTool("XYZ", "so", "B");
		auto so = MakeTool("SO", "Something else", "C");
		auto none = MakeTool("DUST", "Dust", "D");
		std::vector<Tool *> tools{ soap.get(), described.get(), so.get(), none.get() };
		// The lists run side by side with the tools: one menu text and one favourite mark for
		// each.
		auto matches = RankTools(tools, { "", "", "", "" }, { false, false, false, false }, "so");
		// "SO" equals the query, "SOAP" only begins with it, and "XYZ" has it as its whole
		// description. That exact description still comes after the name's prefix, so the kind of
		// text weighs more than the quality of the match. "DUST" is left out.
		EXPECT_EQ(Order(matches), (std::vector<int>{ 2, 0, 1 }));
		EXPECT_EQ(matches[0].quality, 0);
		EXPECT_EQ(matches[1].quality, 1);
		EXPECT_EQ(matches[2].textKind, 1);
	}

	TEST(ElementSearchRanking, EmptyQueryListsFavouritesFirstThenListOrder)
	{
		auto a = MakeTool("A", "", "A");
		auto b = MakeTool("B", "", "B");
		auto c = MakeTool("C", "", "C");
		std::vector<Tool *> tools{ a.get(), b.get(), c.get() };
		// The third tool is the favourite and comes first; the other two keep their order in the
		// list.
		EXPECT_EQ(Order(RankTools(tools, { "", "", "" }, { false, false, true }, "")), (std::vector<int>{ 2, 0, 1 }));
	}

	TEST(ElementSearchRanking, MenuTextsRankLastAndCaseFoldsOnlyAscii)
	{
		auto dust = MakeTool("DUST", "Very light dust", "A");
		auto named = MakeTool("POWDERED", "x", "B");
		auto umlaut = MakeTool("\xc3\x84THER", "x", "C");
		std::vector<Tool *> tools{ dust.get(), named.get(), umlaut.get() };
		// "POWDERED" matches by name and comes first, while "DUST" is found through its menu text
		// "powders" alone.
		EXPECT_EQ(Order(RankTools(tools, { "powders", "", "" }, { false, false, false }, "pow")), (std::vector<int>{ 1, 0 }));
		// The bytes are UTF-8 for a small a with umlaut, while the tool's name has the capital.
		// These two do not fold together, so nothing is found. With the capital in the query,
		// below, the plain letters "th" still match "TH".
		EXPECT_EQ(Order(RankTools(tools, { "", "", "" }, { false, false, false }, StringFromUtf8("\xc3\xa4th"))), std::vector<int>{});
		EXPECT_EQ(Order(RankTools(tools, { "", "", "" }, { false, false, false }, StringFromUtf8("\xc3\x84th"))), std::vector<int>{ 2 });
	}

	class ElementSearchTest : public GameScreenTest
	{
	protected:
		// Hands the window plain pointers to the model's tools, so the window has to go before the
		// game screen does.
		ElementSearchActivity &Open()
		{
			Start();
			std::vector<Tool *> tools;
			for (auto &tool : Model().GetTools())
			{
				// The model's list can have empty slots, which must not reach the search.
				if (tool)
				{
					tools.push_back(tool.get());
				}
			}
			search = new ElementSearchActivity(controller.get(), tools);
			engine.Tick();
			return *search;
		}

		// A window still open closes and deletes itself on a tick, before the game screen
		// (under it) goes.
		void TearDown() override
		{
			// A test may have closed the window already, and it is then deleted. The pointer is
			// therefore only compared here, and followed when the window is still the active one.
			if (search && engine.activeWindow == search)
			{
				search->exit = true;
				engine.Tick();
			}
			GameScreenTest::TearDown();
		}

		// Fills the field and runs the search itself with the same text, so that the field and the
		// results agree.
		void Search(const char *query)
		{
			search->searchField->SetText(StringFromUtf8(query));
			search->searchTools(StringFromUtf8(query));
		}

		// The modifier flags are passed as false even for Ctrl, Shift and Alt, so the window has
		// to remember these keys from their own presses and releases.
		void Key(int key, bool release = false)
		{
			if (release)
			{
				search->DoKeyRelease(key, 0, false, false, false, false);
			}
			else
			{
				search->DoKeyPress(key, 0, false, false, false, false);
			}
		}

		ElementSearchActivity *search = nullptr;
	};

	TEST_F(ElementSearchTest, SaltAndReturnPutSaltOnTheLeftButton)
	{
		auto &window = Open();
		Search("salt");
		ASSERT_NE(window.firstResult, nullptr);
		EXPECT_EQ(window.firstResult->identifier, ByteString("DEFAULT_PT_SALT"));
		Key(ui::KeyReturn);
		// Slot 0 is the left button. Enter takes the first result without a click.
		EXPECT_EQ(Model().GetActiveTool(0)->identifier, ByteString("DEFAULT_PT_SALT"));
		engine.Tick();
		EXPECT_EQ(engine.activeWindow, static_cast<ui::Window *>(&View()));
	}

	TEST_F(ElementSearchTest, ResultButtonsSitSevenToARow)
	{
		auto &window = Open();
		Search("");
		ASSERT_GE(window.toolButtons.size(), 8u);
		EXPECT_EQ(window.toolButtons[0]->position, Vec2<int>(1, 1));
		// Buttons are 31 apart across and 19 down: the seventh stands at 1 + 6 * 31 = 187, and the
		// eighth begins the next row at 1 + 19 = 20.
		EXPECT_EQ(window.toolButtons[6]->position, Vec2<int>(187, 1));
		EXPECT_EQ(window.toolButtons[7]->position, Vec2<int>(1, 20));
		// The tools on the mouse buttons show their slot.
		for (auto *button : window.toolButtons)
		{
			if (button->tool == Model().GetActiveTool(0))
			{
				EXPECT_EQ(button->GetSelectionState(), 0);
			}
		}
	}

	TEST_F(ElementSearchTest, InnerHeightFollowsTheRows)
	{
		Start();
		// Owns the tools for the whole test. The window holds plain pointers to them, so it is
		// closed by the tick at the end, before they go.
		std::vector<std::unique_ptr<Tool>> owned;
		std::vector<Tool *> tools;
		for (int i = 0; i < 8; i++)
		{
			owned.push_back(MakeTool(i < 7 ? "QA" : "QB", "", "X"));
			tools.push_back(owned.back().get());
		}
		auto *window = new ElementSearchActivity(controller.get(), tools);
		struct Case
		{
			const char *query;
			int innerHeight;
		};
		// The height is 1 plus 19 for each row. "q" finds eight tools in two rows, 39; "qa" finds
		// seven and "qb" one, a single row of 20; "z" finds none and leaves 1.
		for (auto row : { Case{ "q", 39 }, Case{ "qa", 20 }, Case{ "qb", 20 }, Case{ "z", 1 } })
		{
			window->searchTools(StringFromUtf8(row.query));
			EXPECT_EQ(window->scrollPanel->innerSize.y, row.innerHeight) << row.query;
		}
		// The last query, "z", found nothing, so the first result of the query before it must have
		// been cleared.
		EXPECT_EQ(window->firstResult, nullptr);
		window->exit = true;
		engine.Tick();
		EXPECT_EQ(engine.activeWindow, static_cast<ui::Window *>(&View()));
	}

	TEST_F(ElementSearchTest, EnterWithoutAResultClosesAndChangesNothing)
	{
		auto &window = Open();
		Tool *left = Model().GetActiveTool(0);
		Search("no tool is called this");
		Key(ui::KeyReturn);
		// Read before a tick, while the window that asked to close still exists.
		EXPECT_TRUE(window.exit);
		EXPECT_EQ(Model().GetActiveTool(0), left);
	}

	TEST_F(ElementSearchTest, CtrlShiftPickAddsAFavouriteInsteadOfATool)
	{
		auto &window = Open();
		Search("salt");
		Tool *left = Model().GetActiveTool(0);
		Key(ui::KeyLeftCtrl);
		Key(ui::KeyLeftShift);
		// Picks as a click on the result would, with both keys held. The tool becomes a favourite
		// and the left button keeps what it had.
		window.SetActiveTool(0, window.firstResult);
		EXPECT_TRUE(favorites->IsFavorite("DEFAULT_PT_SALT"));
		EXPECT_EQ(Model().GetActiveTool(0), left);
		EXPECT_TRUE(window.exit);
	}

	TEST_F(ElementSearchTest, CtrlShiftEnterPutsTheToolOnTheLeftButton)
	{
		auto &window = Open();
		Search("salt");
		Key(ui::KeyLeftCtrl);
		Key(ui::KeyLeftShift);
		// With the same keys held, Enter goes another way than a pick: it puts the tool on the
		// left button and adds no favourite.
		Key(ui::KeyReturn);
		EXPECT_FALSE(favorites->IsFavorite("DEFAULT_PT_SALT"));
		EXPECT_EQ(Model().GetActiveTool(0)->identifier, ByteString("DEFAULT_PT_SALT"));
		(void)window;
	}

	TEST_F(ElementSearchTest, CtrlAltPicksTheReplaceElementOnlyForElements)
	{
		auto &window = Open();
		Key(ui::KeyLeftCtrl);
		Key(ui::KeyLeftAlt);
		Search("salt");
		window.SetActiveTool(1, window.firstResult);
		// The pick named slot 1, but with Ctrl and Alt an element goes to slot 3, the one for
		// replacing.
		EXPECT_EQ(Model().GetActiveTool(3)->identifier, ByteString("DEFAULT_PT_SALT"));
		Tool *wall = Model().FindToolByIdentifier("DEFAULT_WL_CNDTW");
		ASSERT_NE(wall, nullptr);
		// A wall cannot be the element to replace, so the same keys leave it in the slot that was
		// named. No tick runs between the two picks, so the window is still there for the second.
		window.SetActiveTool(1, wall);
		EXPECT_EQ(Model().GetActiveTool(1), wall);
		// Released keys no longer count.
		Key(ui::KeyLeftAlt, true);
		EXPECT_FALSE(window.altPressed);
	}
}
