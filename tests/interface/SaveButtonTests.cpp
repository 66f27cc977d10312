/*
 * Checks a save tile's layout, texts, vote figures, thumbnail work, clicks and menus by building
 * buttons and reading their fields and the log. Most tests add the button to the fixture's window
 * and run whole frames, a tick and then a draw, so what a draw makes possible happens on the next
 * tick. Thumbnail jobs queue up in threads and run when a test calls RunAll, or at teardown. The
 * buttons get plain pointers to saves that the test body owns, so frames have to run while those
 * saves are in scope.
 */
#include "SaveButtonTestSupport.h"
#include "client/save/GameSave.h"
#include "client/save/SaveFile.h"
#include "client/SaveInfo.h"
#include "graphics/VideoBuffer.h"
#include "interface/ContextMenu.h"
#include "interface/ErrorMessage.h"
#include "interface/SaveButton.h"
#include <memory>

namespace interface_test
{
	namespace
	{
		// The author is the same for all saves made here and short enough to stay uncut in a tile
		// of the default size.
		std::unique_ptr<SaveInfo> OnlineSave(int id, int up = 0, int down = 0, String title = "Sand castle")
		{
			return std::make_unique<SaveInfo>(id, 100, 200, up, down, "builder7", title);
		}

		std::unique_ptr<GameSave> SmallSave()
		{
			return std::make_unique<GameSave>(Vec2<int>(4, 4));
		}

		// The vote texts and frames are made of code points that have no readable literal, so the
		// expected strings are built from numbers.
		String Units(std::initializer_list<char32_t> units)
		{
			String text;
			for (auto unit : units)
			{
				text.push_back(unit);
			}
			return text;
		}
	}

	class SaveButtonTest : public ButtonWindowTest
	{
	protected:
		// The save stays the caller's. Several tests leave the position at its default and so
		// stack their tiles, which does no harm while nothing is clicked there.
		ui::SaveButton *AddOnline(SaveInfo *save, Vec2<int> position = { 10, 10 }, Vec2<int> size = { 120, 92 })
		{
			auto *button = Add(new ui::SaveButton(position, size, save));
			Logged(*button);
			return button;
		}

		ui::SaveButton *AddFile(SaveFile *file, Vec2<int> position = { 10, 10 }, Vec2<int> size = { 120, 92 })
		{
			auto *button = Add(new ui::SaveButton(position, size, file));
			Logged(*button);
			return button;
		}

		void Logged(ui::SaveButton &button)
		{
			// The order is that of the fields in callbacks. The first letters matter as well: the
			// menu test picks entries from the log by "s", "a" and "t".
			button.callbacks = {
				[this] { log.push_back("action"); },
				[this] { log.push_back("secondAction"); },
				[this] { log.push_back("thirdAction"); },
				[this] { log.push_back("selectedChanged"); },
			};
		}

		std::vector<String> MenuTexts(ui::SaveButton &button)
		{
			std::vector<String> texts;
			for (auto &item : button.menu->items)
			{
				// Joining text and id, as in "Rename#2", lets one comparison cover the labels,
				// their order and the numbers OnContextMenuAction is given.
				texts.push_back(item.text + "#" + StringFromNumber(item.id));
			}
			return texts;
		}

		// As a member of the derived fixture this is destroyed before the base's parts, so jobs
		// still held at the end run before the base fixture is torn down.
		HeldTaskThreads threads;
	};

	TEST_F(SaveButtonTest, ThumbnailBoxFollowsTheHeightAtTheWorldsAspect)
	{
		auto save = OnlineSave(1);
		// The box is 25 pixels lower than the tile: 92 - 25 = 67, 26 - 25 = 1, 25 - 25 = 0. Its
		// width follows from that height and not from the tile's, which is 120 in all three.
		EXPECT_EQ(AddOnline(save.get(), { 0, 0 }, { 120, 92 })->ThumbnailBox(), Vec2<int>(106, 67));
		EXPECT_EQ(AddOnline(save.get(), { 0, 100 }, { 120, 26 })->ThumbnailBox(), Vec2<int>(1, 1));
		EXPECT_EQ(AddOnline(save.get(), { 0, 200 }, { 120, 25 })->ThumbnailBox(), Vec2<int>(0, 0));
	}

	TEST_F(SaveButtonTest, ButtonsWithoutABoxStartNoWorkAndSurviveDrawsAndTicks)
	{
		// A save held in memory would be rendered, one with an id downloaded; a box of no
		// area gets neither.
		auto held = OnlineSave(0);
		held->SetGameSave(SmallSave());
		auto remote = OnlineSave(1234);
		SaveFile file("held.vlx");
		file.SetGameSave(SmallSave());
		std::vector<ui::SaveButton *> buttons;
		// 25 is the greatest height that leaves no box; the others would give a negative one,
		// which has to count as empty too.
		for (int height : { 25, 10, 0, -5 })
		{
			buttons.push_back(AddOnline(held.get(), { 0, 0 }, { 120, height }));
			buttons.push_back(AddOnline(remote.get(), { 130, 0 }, { 120, height }));
			buttons.push_back(AddFile(&file, { 260, 0 }, { 120, height }));
		}
		// One frame would prove nothing, since a tile is not started before it has been drawn. The
		// later ticks are the ones that could start work.
		for (int frame = 0; frame < 3; frame++)
		{
			Frame();
		}
		EXPECT_EQ(ThumbnailTask::LiveCount(), 0);
		EXPECT_TRUE(threads.jobs.empty());
		for (auto *button : buttons)
		{
			EXPECT_FALSE(button->thumbnailStarted);
			EXPECT_FALSE(button->thumbnailRequest);
			EXPECT_FALSE(button->thumbnail);
		}
	}

	TEST_F(SaveButtonTest, LongNamesAndAuthorsAreCutToFitWithRoomForAnIcon)
	{
		String title = "A very long title of a save that never fits in one tile";
		auto save = OnlineSave(1, 0, 0, title);
		auto *button = AddOnline(save.get());
		auto *withIcon = AddOnline(save.get(), { 140, 10 });
		withIcon->style.icon = Icon::open;
		// Setting the icon does not cut the name again. SetName does, now with the icon's narrower
		// limit.
		withIcon->SetName(title);
		// The limits are 98 and 82 pixels: an icon takes 16 more from the name.
		for (auto [cut, limit] : { std::pair{ button, 120 - 22 }, std::pair{ withIcon, 120 - 38 } })
		{
			// The lengths are unsigned, so with fewer than three characters the subtraction below
			// would wrap around.
			ASSERT_GE(cut->name.size(), 3u);
			EXPECT_EQ(cut->name.substr(cut->name.size() - 3), String("..."));
			auto kept = cut->name.substr(0, cut->name.size() - 3);
			// Cut at the character under the limit; with the dots the name fits the tile.
			EXPECT_EQ(kept, title.substr(0, size_t(Graphics::CharIndexAtX(title, limit))));
			// The comparison above would also hold if both sides were empty; this shows that a
			// real part of the title is left.
			EXPECT_GT(kept.size(), 10u);
			EXPECT_LE(Graphics::TextSize(cut->name).x, 120);
		}

		auto shortSave = OnlineSave(1, 0, 0, "Dune");
		EXPECT_EQ(AddOnline(shortSave.get())->name, String("Dune"));
		EXPECT_EQ(AddOnline(shortSave.get())->author, String("builder7"));
		// The author line is cut as the name is: a server's longest name does not reach the
		// tiles beside.
		auto longAuthor = std::make_unique<SaveInfo>(2, 100, 200, 0, 0, ByteString(100, 'U'), String("Dune"));
		auto *authorButton = AddOnline(longAuthor.get());
		// The author's limit is that of a name without an icon, 120 - 22 = 98 pixels, and the dots
		// come on top of it.
		EXPECT_EQ(authorButton->author, String(size_t(Graphics::CharIndexAtX(String(100, 'U'), 120 - 22)), 'U') + String("..."));
		EXPECT_LE(Graphics::TextSize(authorButton->author).x, 120);
		SaveFile file("Long file name of a stamp that needs cutting.vlx");
		// A tile half as wide shows that the limit follows the tile's own width.
		auto *fileButton = AddFile(&file, { 10, 10 }, { 60, 92 });
		EXPECT_EQ(fileButton->name.substr(fileButton->name.size() - 3), String("..."));
		EXPECT_LE(Graphics::TextSize(fileButton->name).x, 60);
	}

	TEST_F(SaveButtonTest, VoteScoreFrameAndBars)
	{
		// The digits are consecutive code points, so digit0 + 3 shows a 3.
		constexpr char32_t digit0 = 0xE02F;
		struct Case
		{
			int up;
			int down;
			std::int64_t score;
			String text;
			String frame;
			int upBar;
			int downBar;
		};
		// The frame grows with the text: one 0xE03C for each character after the first, so "5" has
		// none, "-3" one and the ten digits of 2147483648 nine. The longest bar here is 32, and 20
		// votes against 40 get 15. A side without votes has length -1 beside one that has some,
		// but 0 and 0 give two bars of length 0.
		const Case cases[] = {
			{ 0, 3, -3, Units({ U'-', digit0 + 3 }), Units({ 0xE03B, 0xE03C, 0xE039, 0xE03A }), -1, 5 },
			{ 5, 0, 5, Units({ digit0 + 5 }), Units({ 0xE03B, 0xE039, 0xE03A }), 10, -1 },
			{ 1, 0, 1, Units({ digit0 + 1 }), Units({ 0xE03B, 0xE039, 0xE03A }), 3, -1 },
			{ 0, 0, 0, Units({ digit0 }), Units({ 0xE03B, 0xE039, 0xE03A }), 0, 0 },
			{ 40, 20, 20, Units({ digit0 + 2, digit0 }), Units({ 0xE03B, 0xE03C, 0xE039, 0xE03A }), 32, 15 },
			// Counts a server should never send: the score needs 64 bits, a negative count
			// draws no bar.
			{ 2147483647, -1, 2147483648LL,
			  Units({ digit0 + 2, digit0 + 1, digit0 + 4, digit0 + 7, digit0 + 4, digit0 + 8, digit0 + 3, digit0 + 6, digit0 + 4, digit0 + 8 }),
			  Units({ 0xE03B, 0xE03C, 0xE03C, 0xE03C, 0xE03C, 0xE03C, 0xE03C, 0xE03C, 0xE03C, 0xE03C, 0xE039, 0xE03A }), 32, -1 },
			{ -2147483647 - 1, 2147483647, -4294967295LL,
			  Units({ U'-', digit0 + 4, digit0 + 2, digit0 + 9, digit0 + 4, digit0 + 9, digit0 + 6, digit0 + 7, digit0 + 2, digit0 + 9, digit0 + 5 }),
			  Units({ 0xE03B, 0xE03C, 0xE03C, 0xE03C, 0xE03C, 0xE03C, 0xE03C, 0xE03C, 0xE03C, 0xE03C, 0xE03C, 0xE039, 0xE03A }), -1, 32 },
		};
		for (auto &c : cases)
		{
			SCOPED_TRACE(testing::Message() << c.up << " up, " << c.down << " down");
			auto save = OnlineSave(1, c.up, c.down);
			// This button never joins a window: the vote fields are ready once the constructor has
			// run, so no frame is needed.
			ui::SaveButton button({ 0, 0 }, { 120, 92 }, save.get());
			EXPECT_EQ(button.score, c.score);
			EXPECT_EQ(button.votesText, c.text);
			EXPECT_EQ(button.votesFrame, c.frame);
			auto inner = c.frame;
			for (auto &unit : inner)
			{
				// The inner part is the same string with each code point 14 lower, 0xE03B becoming
				// 0xE02D, so both always have the same length.
				unit -= 14;
			}
			EXPECT_EQ(button.votesFrameInner, inner);
			EXPECT_EQ(button.upBarLength, c.upBar);
			EXPECT_EQ(button.downBarLength, c.downBar);
		}
	}

	TEST_F(SaveButtonTest, TenLiveTasksHoldNewTilesBackAndTheRestStartAfterTheirDraw)
	{
		auto blocker = SmallSave();
		std::vector<ThumbnailTask *> others;
		for (int i = 0; i < ui::SaveButton::maxThumbnailTasks; i++)
		{
			// A task counts as live from its construction, so these ten fill the limit without
			// being started.
			others.push_back(new ThumbnailTask(*blocker, { 10, 10 }, 1, false));
		}
		std::vector<std::unique_ptr<SaveInfo>> saves;
		std::vector<ui::SaveButton *> buttons;
		for (int i = 0; i < 3; i++)
		{
			saves.push_back(OnlineSave(0));
			saves.back()->SetGameSave(SmallSave());
			buttons.push_back(AddOnline(saves.back().get(), { 10 + 130 * i, 10 }));
		}
		// It shares a save that could be rendered, so being invisible is all that keeps it from
		// starting.
		auto *undrawn = AddOnline(saves[0].get(), { 10, 200 });
		undrawn->visible = false;

		// Added, not yet drawn: the first tick starts nothing, and with ten tasks alive no
		// later tick does either.
		Frame();
		for (int frame = 0; frame < 3; frame++)
		{
			Frame();
		}
		EXPECT_EQ(ThumbnailTask::LiveCount(), 10);
		for (auto *button : buttons)
		{
			EXPECT_FALSE(button->thumbnailStarted);
		}

		// One ends: the next tick starts the first drawn button, whose task closes the gate
		// again.
		others.back()->Abandon();
		// A task that was never started is gone once abandoned. Its pointer must leave the list,
		// or the loop below would abandon it a second time.
		others.pop_back();
		// Nine are alive when the tick begins. The first button makes ten, so the second finds the
		// limit reached within the same tick.
		Frame();
		EXPECT_TRUE(buttons[0]->thumbnailStarted);
		EXPECT_FALSE(buttons[1]->thumbnailStarted);
		EXPECT_EQ(ThumbnailTask::LiveCount(), 10);

		for (auto *task : others)
		{
			task->Abandon();
		}
		// Only the first button's task is left, so this tick has room for both others: 1 + 2 = 3.
		Frame();
		EXPECT_TRUE(buttons[1]->thumbnailStarted);
		EXPECT_TRUE(buttons[2]->thumbnailStarted);
		EXPECT_FALSE(undrawn->thumbnailStarted);
		EXPECT_EQ(ThumbnailTask::LiveCount(), 3);

		// Without a preview service the renders give no picture; nothing is retried.
		threads.RunAll();
		// These ticks let the buttons drop their finished tasks, and would show a second attempt
		// if there were one.
		for (int frame = 0; frame < 3; frame++)
		{
			Frame();
		}
		EXPECT_EQ(ThumbnailTask::LiveCount(), 0);
		EXPECT_TRUE(threads.jobs.empty());
		for (auto *button : buttons)
		{
			EXPECT_FALSE(button->thumbnail);
			EXPECT_FALSE(button->thumbnailTask);
		}
	}

	TEST_F(SaveButtonTest, DestroyingATileMidRenderAbandonsItsTask)
	{
		SaveFile file("held.vlx");
		file.SetGameSave(SmallSave());
		auto *button = AddFile(&file);
		// The first frame draws the tile and the second one's tick starts its task.
		Frame();
		Frame();
		ASSERT_TRUE(button->thumbnailTask);
		ASSERT_EQ(threads.jobs.size(), 1u);
		// Once removed, the button is no longer the window's to destroy, so the test deletes it.
		window->RemoveComponent(button);
		delete button;
		// The render still runs: its task lives on until the work ends, then deletes itself.
		EXPECT_EQ(ThumbnailTask::LiveCount(), 1);
		threads.RunAll();
		EXPECT_EQ(ThumbnailTask::LiveCount(), 0);
	}

	TEST_F(SaveButtonTest, AnOffScreenLazyFileTileFreesItsSave)
	{
		// The second argument makes the file lazy. Both tiles are hidden alike, so the difference
		// below comes from that flag and not from being off screen alone.
		SaveFile lazy("lazy.vlx", true);
		lazy.SetGameSave(SmallSave());
		SaveFile eager("eager.vlx");
		eager.SetGameSave(SmallSave());
		auto *lazyButton = AddFile(&lazy);
		AddFile(&eager, { 140, 10 });
		auto *eagerButton = window->components.back();
		lazyButton->visible = false;
		eagerButton->visible = false;
		Frame();
		EXPECT_FALSE(lazy.GetGameSave());
		EXPECT_TRUE(eager.GetGameSave());
	}

	TEST_F(SaveButtonTest, AnUnreadableFileSaysSoInItsTileAndOnAClick)
	{
		SaveFile broken("no such file.vlx", true);
		SaveFile fine("fine.vlx");
		fine.SetGameSave(SmallSave());
		AddFile(&broken, { 0, 0 });
		AddFile(&fine, { 140, 0 });
		Frame();
		// The message's row in each tile, between the frames' sides.
		auto inked = [this](int left) {
			int count = 0;
			for (int y = 32; y < 42; y++)
			{
				for (int x = left + 12; x < left + 108; x++)
				{
					count += (PixelAt(x, y) & 0xFFFFFF) != 0;
				}
			}
			return count;
		};
		EXPECT_GT(inked(0), 50);
		// After a single frame this tile has no thumbnail yet, so its strip is black. That makes
		// the ink counted in the other tile the message's.
		EXPECT_EQ(inked(140), 0);

		// On a tile whose file has an error the click opens the message in place of running the
		// action.
		Click(60, 30, ui::MouseButtonLeft);
		auto *message = dynamic_cast<ErrorMessage *>(engine.activeWindow);
		ASSERT_TRUE(message);
		EXPECT_TRUE(LogOf("action").empty());
		EXPECT_EQ(broken.GetError(), String("cannot access file"));
	}

	TEST_F(SaveButtonTest, ClicksOnItsPartsRunTheirCallbacks)
	{
		auto save = OnlineSave(1234);
		auto *button = AddOnline(save.get());
		Frame();
		// Local points: the author line is the bottom ten pixels, the history icon x 1..8
		// between y 64 and 73, the selection box x 100..114, y 6..20.
		struct Case
		{
			Vec2<int> local;
			unsigned mouseButton;
			bool selectable;
			std::vector<std::string> logged;
			bool selected;
		};
		// The points lie on both sides of the borders: y 82 and 91 are the first and last rows of
		// the author line in a tile 92 high, x 9 is just right of the history icon and y 74 just
		// below it. The selection box counts only while the button is selectable; otherwise the
		// same point runs the plain action. A middle click toggles the selection away from the box
		// too, but again only when selectable.
		const Case cases[] = {
			{ { 60, 40 }, ui::MouseButtonLeft, false, { "action" }, false },
			{ { 60, 82 }, ui::MouseButtonLeft, false, { "thirdAction" }, false },
			{ { 60, 91 }, ui::MouseButtonLeft, false, { "thirdAction" }, false },
			{ { 4, 68 }, ui::MouseButtonLeft, false, { "secondAction" }, false },
			{ { 9, 68 }, ui::MouseButtonLeft, false, { "action" }, false },
			{ { 4, 74 }, ui::MouseButtonLeft, false, { "action" }, false },
			{ { 107, 13 }, ui::MouseButtonLeft, false, { "action" }, false },
			{ { 107, 13 }, ui::MouseButtonLeft, true, { "selectedChanged" }, true },
			{ { 100, 6 }, ui::MouseButtonLeft, true, { "selectedChanged" }, true },
			{ { 60, 40 }, ui::MouseButtonMiddle, true, { "selectedChanged" }, true },
			{ { 60, 40 }, ui::MouseButtonMiddle, false, {}, false },
			{ { 60, 40 }, ui::MouseButtonRight, true, {}, false },
		};
		for (auto &c : cases)
		{
			SCOPED_TRACE(testing::Message() << c.local.x << "," << c.local.y << " button " << c.mouseButton);
			// A selection left from the case before would be toggled off instead of on.
			button->selected = false;
			button->selectable = c.selectable;
			ClearLog();
			// Leaving the tile first keeps one case's hover state out of the next.
			MoveTo(300, 300);
			Click(10 + c.local.x, 10 + c.local.y, c.mouseButton);
			std::vector<std::string> ours;
			for (auto &entry : log)
			{
				// The probe window writes to the same log. The callbacks' names hold no dot, which
				// tells them apart.
				if (entry.find('.') == std::string::npos)
				{
					ours.push_back(entry);
				}
			}
			EXPECT_EQ(ours, c.logged);
			EXPECT_EQ(button->selected, c.selected);
		}
	}

	TEST_F(SaveButtonTest, MenusOfOnlineSavesAndFilesAndTheirItems)
	{
		auto save = OnlineSave(1234);
		auto *online = AddOnline(save.get());
		SaveFile file("stamp.vlx");
		file.SetGameSave(SmallSave());
		auto *local = AddFile(&file, { 140, 10 });
		online->AddContextMenu(ui::SaveButton::onlineMenu);
		local->AddContextMenu(ui::SaveButton::fileMenu);
		// Nobody is logged in: no "Select".
		EXPECT_EQ(MenuTexts(*online), (std::vector<String>{ "Open#0", "View History#2", "More by this user#3" }));
		EXPECT_EQ(MenuTexts(*local), (std::vector<String>{ "Open#0", "Rename#2", "Delete#3" }));
		// An unknown menu number takes away the menu the button had.
		online->AddContextMenu(7);
		EXPECT_FALSE(online->menu);

		// A right press shows the menu, runs nothing and presses nothing.
		Frame();
		Click(200, 40, ui::MouseButtonRight);
		EXPECT_EQ(engine.activeWindow, local->menu);
		EXPECT_FALSE(local->pressed);
		EXPECT_TRUE(log.empty() || LogOf("action").empty());

		local->selectable = true;
		// Item 1 comes twice and toggles the selection each time, so it ends where it began, with
		// two selectedChanged entries around the secondAction of item 2.
		for (int item : { 0, 1, 2, 3, 1 })
		{
			local->OnContextMenuAction(item);
		}
		EXPECT_EQ(LogOf("s"), (std::vector<std::string>{ "selectedChanged", "secondAction", "selectedChanged" }));
		EXPECT_EQ(LogOf("a"), (std::vector<std::string>{ "action" }));
		EXPECT_EQ(LogOf("t"), (std::vector<std::string>{ "thirdAction" }));
		EXPECT_FALSE(local->selected);
	}
}
