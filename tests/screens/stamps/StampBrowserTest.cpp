/*
 * Drives the stamp browser over real stamp files in a test data folder. A test seeds the files,
 * starts the client that lists them and opens the browser above a base window; clicks, keys and
 * clock steps then go through the engine, and the results are read back from the view, the model,
 * the client and the disk. Seeding comes before starting, because files added later show up only
 * after a rescan. The controller holds the client by reference, so it has to be destroyed first.
 * Page numbers in the model count from 0, those on screen from 1.
 */
#include "../LocalScreenTestSupport.h"
#include "client/Client.h"
#include "client/save/SaveFile.h"
#include "client/StampId.h"
#include "interface/ConfirmPrompt.h"
#include "interface/ErrorMessage.h"
#include "interface/SaveButton.h"
#include "interface/TaskWindow.h"
#include "screens/stamps/LocalBrowserController.h"
#include "screens/stamps/LocalBrowserModel.h"
#include "screens/stamps/LocalBrowserView.h"
#include "screens/stamps/RemoveStampsTask.h"

namespace local_screens_test
{
	class StampBrowserTest : public LocalScreenTest
	{
	protected:
		void TearDown() override
		{
			// The browser refers to the client and its closing callback to this fixture, so it is
			// destroyed before the base class tears down the rest.
			controller.reset();
			LocalScreenTest::TearDown();
		}

		static ByteString Id(int i)
		{
			// Only the first argument changes, so the ids are distinct and the client lists them
			// in the order of i. The tests rely on this when they expect Id(20) to open the second
			// page.
			return FormatStampId(0x5f000000 + i, 0);
		}

		void Seed(int count)
		{
			Platform::MakeDirectory("stamps");
			for (int i = 0; i < count; i++)
			{
				PutFile(data / Client::StampPath(Id(i)), SaveBytes());
			}
		}

		// The client over the data folder (its order follows the stamp files), then the
		// browser on top of the base window.
		void Start()
		{
			StartClient();
			controller = std::make_unique<LocalBrowserController>(*client, [this] { closings++; });
			engine.ShowWindow(controller->GetView());
			Frame();
		}

		LocalBrowserView &View() const
		{
			return controller->GetBrowserView();
		}

		LocalBrowserModel &Model() const
		{
			return controller->GetModel();
		}

		std::vector<ByteString> ShownIds() const
		{
			std::vector<ByteString> ids;
			// Each entry pairs a button with its stamp id, in the order shown, and covers the
			// current page only.
			for (auto &[button, id] : View().stampButtons)
			{
				ids.push_back(id);
			}
			return ids;
		}

		bool PageControlsShown() const
		{
			// True only when all three are visible. A false result therefore says that at least
			// one is hidden, not that all are.
			return View().pageLabel->visible && View().pageTextbox->visible && View().pageCountLabel->visible;
		}

		// A middle press toggles a stamp's selection.
		void ToggleSelection(int index)
		{
			// The index counts buttons on the current page, not stamps in the store: index 0 on
			// the third page of 41 stamps is Id(40). The offset is measured from the button's
			// corner and lies well inside its 121 by 85 area.
			Click(View().stampButtons[index].first, { 50, 30 }, ui::MouseButtonMiddle);
		}

		std::unique_ptr<LocalBrowserController> controller;
		int closings = 0;
	};

	TEST_F(StampBrowserTest, WithoutStampsShowsNothingToPageThrough)
	{
		Start();
		EXPECT_EQ(View().position, Vec2<int>(0, 0));
		EXPECT_EQ(View().size, Vec2<int>(629, 424));
		EXPECT_TRUE(View().stampButtons.empty());
		EXPECT_FALSE(PageControlsShown());
		EXPECT_FALSE(View().previousButton->visible);
		EXPECT_FALSE(View().nextButton->visible);
		EXPECT_FALSE(View().removeSelected->visible);
		EXPECT_FALSE(View().renameSelected->visible);
		EXPECT_TRUE(View().rescanButton->visible);
		// An empty store still counts as one page, so the page count never reads as zero here.
		EXPECT_EQ(Model().GetPageCount(), 1);
	}

	TEST_F(StampBrowserTest, PagesHoldTwentyStampsInTheStoreOrder)
	{
		// 41 stamps make two full pages of twenty and a third with a single stamp, so first,
		// middle and last page can all be checked.
		Seed(41);
		Start();
		ASSERT_EQ(View().stampButtons.size(), 20u);
		for (int i = 0; i < 20; i++)
		{
			auto *button = View().stampButtons[i].first;
			// Five columns by four rows, with a gap of 4 between buttons. For i = 7 the column is
			// 2 and the row 1, which gives (252, 141).
			EXPECT_EQ(button->position, Vec2<int>(2 + 125 * (i % 5), 52 + 89 * (i / 5))) << i;
			EXPECT_EQ(button->size, Vec2<int>(121, 85));
			EXPECT_TRUE(button->selectable);
			EXPECT_EQ(button->menu, nullptr);
			EXPECT_EQ(View().stampButtons[i].second, Id(i));
		}
		// The width comes from the font at run time, so the page label and text box are checked
		// relative to it. The box starts at 326 less the width and is 5 narrower than it, so it
		// ends at 321 whatever the font.
		auto countWidth = Graphics::TextSize("of 3").x;
		EXPECT_EQ(View().pageCountLabel->GetText(), String("of 3"));
		EXPECT_EQ(View().pageCountLabel->position, Vec2<int>(320, 406));
		EXPECT_EQ(View().pageLabel->position, Vec2<int>(295 - countWidth, 406));
		EXPECT_EQ(View().pageTextbox->position, Vec2<int>(326 - countWidth, 406));
		EXPECT_EQ(View().pageTextbox->size.x, countWidth - 5);
		EXPECT_EQ(View().pageTextbox->GetText(), String("1"));
		EXPECT_TRUE(PageControlsShown());
		EXPECT_FALSE(View().previousButton->visible);
		EXPECT_TRUE(View().nextButton->visible);

		Click(View().nextButton);
		Click(View().nextButton);
		EXPECT_EQ(Model().GetPageNum(), 2);
		EXPECT_EQ(ShownIds(), (std::vector<ByteString>{ Id(40) }));
		EXPECT_EQ(View().pageCountLabel->GetText(), String("of 3"));
		EXPECT_EQ(View().pageTextbox->GetText(), String("3"));
		EXPECT_FALSE(View().nextButton->visible);
		EXPECT_TRUE(View().previousButton->visible);
		Click(View().previousButton);
		EXPECT_EQ(Model().GetPageNum(), 1);
		EXPECT_EQ(ShownIds().front(), Id(20));
	}

	TEST_F(StampBrowserTest, ATypedPageNumberIsShownAfterTheTypingPauses)
	{
		Seed(41);
		Start();
		Click(View().nextButton);
		Click(View().nextButton);
		ASSERT_EQ(Model().GetPageNum(), 2);
		engine.activeWindow->FocusComponent(View().pageTextbox);

		// 0 is no page: it goes to the first one, 600 ms after the key.
		View().pageTextbox->SetText(String());
		Type("0");
		// The time is taken after the key, and the two checks at 599 and 601 ms enclose the delay
		// from both sides.
		auto typedAt = engine.tickMs;
		AdvanceTo(typedAt + 599);
		EXPECT_EQ(Model().GetPageNum(), 2);
		AdvanceTo(typedAt + 601);
		EXPECT_EQ(Model().GetPageNum(), 0);

		// 99 with three pages becomes 3; the second key postpones the change.
		View().pageTextbox->SetText(String());
		Type("9");
		// The number is corrected in the box at once, while the page itself changes only after the
		// pause.
		EXPECT_EQ(View().pageTextbox->GetText(), String("3"));
		auto firstKey = engine.tickMs;
		AdvanceTo(firstKey + 500);
		View().pageTextbox->SetText(String("9"));
		Type("9");
		EXPECT_EQ(View().pageTextbox->GetText(), String("3"));
		auto secondKey = engine.tickMs;
		// This is past the first key's 600 ms but only about 200 ms after the second key, so the
		// page must still be the old one. It shows that each key restarts the wait.
		AdvanceTo(firstKey + 700);
		EXPECT_EQ(Model().GetPageNum(), 0);
		AdvanceTo(secondKey + 601);
		EXPECT_EQ(Model().GetPageNum(), 2);
	}

	TEST_F(StampBrowserTest, TheWheelTurnsPagesWithinTheList)
	{
		Seed(41);
		Start();
		engine.MouseWheel(300, 200, 1);
		EXPECT_EQ(Model().GetPageNum(), 0);
		// Five steps down from page 0 would lead to page 5; the result stops at 2, the last of the
		// three.
		engine.MouseWheel(300, 200, -5);
		EXPECT_EQ(Model().GetPageNum(), 2);
		engine.MouseWheel(300, 200, 1);
		EXPECT_EQ(Model().GetPageNum(), 1);
	}

	TEST_F(StampBrowserTest, TheSelectionPlacesDeleteAndRenameAndNamesTheCount)
	{
		Seed(3);
		Start();
		// A selection swaps the page controls for the delete and rename buttons, which share the
		// same row at y = 406.
		ToggleSelection(0);
		EXPECT_EQ(Model().GetSelected(), (std::vector<ByteString>{ Id(0) }));
		EXPECT_TRUE(View().stampButtons[0].first->selected);
		EXPECT_TRUE(View().removeSelected->visible);
		EXPECT_EQ(View().removeSelected->position, Vec2<int>(212, 406));
		EXPECT_TRUE(View().renameSelected->visible);
		EXPECT_EQ(View().renameSelected->position, Vec2<int>(316, 406));
		EXPECT_FALSE(PageControlsShown());

		Click(View().removeSelected);
		EXPECT_EQ(LabelTexts(engine.activeWindow), (std::vector<String>{ "Delete stamps", "Are you sure you want to delete 1 stamp?" }));
		// Escape declines the prompt and keeps the selection, so toggling one more stamp below
		// brings the count to 2.
		Key(ui::KeyEscape);

		ToggleSelection(2);
		EXPECT_FALSE(View().renameSelected->visible);
		// Renaming needs exactly one stamp, so with two selected delete stands alone, at 264,
		// midway between the two places 212 and 316.
		EXPECT_EQ(View().removeSelected->position, Vec2<int>(264, 406));
		Click(View().removeSelected);
		EXPECT_EQ(LabelTexts(engine.activeWindow), (std::vector<String>{ "Delete stamps", "Are you sure you want to delete 2 stamps?" }));
		Key(ui::KeyEscape);
		EXPECT_EQ(client->GetStamps().size(), 3u);

		ToggleSelection(0);
		ToggleSelection(2);
		EXPECT_TRUE(Model().GetSelected().empty());
		EXPECT_FALSE(View().removeSelected->visible);
		EXPECT_TRUE(PageControlsShown());
	}

	TEST_F(StampBrowserTest, DeletingTheLastPageLeavesItShownEmptyBeyondTheEnd)
	{
		Seed(41);
		Start();
		Click(View().nextButton);
		Click(View().nextButton);
		// The third page holds only Id(40), so removing it leaves 40 stamps on two pages while the
		// model still stands on page 2.
		ToggleSelection(0);
		Click(View().removeSelected);
		Key(ui::KeyReturn);
		auto *taskWindow = dynamic_cast<TaskWindow *>(engine.activeWindow);
		ASSERT_TRUE(taskWindow);
		EXPECT_EQ(taskWindow->title, String("Removing stamps"));
		FinishTasks();
		EXPECT_EQ(engine.activeWindow, controller->GetView());
		EXPECT_FALSE(Exists(data / Client::StampPath(Id(40))));
		EXPECT_EQ(client->GetStamps().size(), 40u);
		EXPECT_EQ(Model().GetPageNum(), 2);
		EXPECT_TRUE(View().stampButtons.empty());
		EXPECT_TRUE(Model().GetSelected().empty());
		EXPECT_TRUE(View().previousButton->visible);
		EXPECT_TRUE(View().nextButton->visible);
		// From beyond the end, next leads back to the last real page, 1. A further next stays
		// there, which the step back to 0 confirms: had it moved to 2, previous would not have
		// reached 0.
		Click(View().nextButton);
		EXPECT_EQ(Model().GetPageNum(), 1);
		Click(View().nextButton);
		Click(View().previousButton);
		EXPECT_EQ(Model().GetPageNum(), 0);
	}

	TEST_F(StampBrowserTest, RemovalStopsOnceTheBrowserIsGone)
	{
		Seed(3);
		Start();
		auto guard = std::make_shared<StampRemovalGuard>();
		int refreshes = 0;
		auto *window = new TaskWindow("Removing stamps", std::make_unique<RemoveStampsTask>(*client, std::vector<ByteString>{ Id(0), Id(1) }, guard, [&] { refreshes++; }));
		// The removal is queued but has not run yet, which leaves room to stop the guard before
		// any work is done.
		ASSERT_EQ(threads.jobs.size(), 1u);
		guard->Stop();
		FinishTasks();
		// The pointer is only compared, never followed, since the task window may already be gone
		// once the tasks have finished.
		EXPECT_NE(engine.activeWindow, window);
		EXPECT_EQ(refreshes, 0);
		EXPECT_EQ(client->GetStamps().size(), 3u);
		EXPECT_TRUE(Exists(data / Client::StampPath(Id(0))));

		// The stopped guard is replaced inside the argument list, so this second task gets a fresh
		// one and runs through. Two stamps are removed but the refresh callback is called once.
		auto *running = new TaskWindow("Removing stamps", std::make_unique<RemoveStampsTask>(*client, std::vector<ByteString>{ Id(0), Id(1) }, guard = std::make_shared<StampRemovalGuard>(), [&] { refreshes++; }));
		FinishTasks();
		EXPECT_NE(engine.activeWindow, running);
		EXPECT_EQ(refreshes, 1);
		EXPECT_EQ(client->GetStamps(), (std::vector<ByteString>{ Id(2) }));
	}

	TEST_F(StampBrowserTest, RenamingGoesThroughTheStoresNameRule)
	{
		Seed(2);
		Start();
		struct Case
		{
			ByteString typed;
			String message;
		};
		const std::vector<Case> cases = {
			{ "", "You have to specify the filename." },
			{ "../x", "Could not rename the stamp." },
			{ "a/b", "Could not rename the stamp." },
			{ ".x", "Could not rename the stamp." },
			{ Id(1), "A stamp with this name already exists." },
		};
		for (auto &c : cases)
		{
			// The whole data folder is compared before and after, so a refused name may leave no
			// trace anywhere in it, not just in the stamp list.
			auto before = Snapshot(data.Path());
			// An empty name is refused before the store is asked: the selection stays.
			if (Model().GetSelected().empty())
			{
				ToggleSelection(0);
			}
			Click(View().renameSelected);
			auto *prompt = dynamic_cast<TextPrompt *>(engine.activeWindow);
			ASSERT_TRUE(prompt);
			EXPECT_EQ(LabelTexts(prompt), (std::vector<String>{ "Rename stamp", "Enter a new name for the stamp:" }));
			EXPECT_EQ(prompt->textField->GetText(), String());
			EXPECT_EQ(prompt->textField->placeholder, String("[new name]"));
			AnswerPrompt(StringFromUtf8(c.typed));
			EXPECT_EQ(LabelTexts(engine.activeWindow), (std::vector<String>{ "Error renaming stamp", c.message })) << c.typed;
			Key(ui::KeyReturn);
			EXPECT_EQ(Snapshot(data.Path()), before) << c.typed;
			EXPECT_EQ(engine.activeWindow, controller->GetView());
		}

		if (Model().GetSelected().empty())
		{
			ToggleSelection(0);
		}
		Click(View().renameSelected);
		AnswerPrompt("castle");
		// The renamed stamp keeps its place at the front rather than moving to where its new name
		// might sort.
		EXPECT_EQ(client->GetStamps(), (std::vector<ByteString>{ "castle", Id(1) }));
		EXPECT_TRUE(Exists(data / "stamps/castle.stm"));
		EXPECT_EQ(ShownIds(), (std::vector<ByteString>{ "castle", Id(1) }));
		EXPECT_TRUE(Model().GetSelected().empty());
	}

	TEST_F(StampBrowserTest, AClickChoosesTheStampAndTheNextTickCloses)
	{
		// Both passes build everything from the start, once with a plain click and once with Ctrl
		// held down until after the browser has closed.
		for (bool ctrl : { false, true })
		{
			Seed(3);
			Start();
			if (ctrl)
			{
				Key(ui::KeyLeftCtrl, true);
			}
			// Straight after the first frame, before the buttons have started their thumbnails
			// (which reads their records on the next tick).
			auto point = View().stampButtons[1].first->position + Vec2<int>(50, 30);
			engine.UpdateMousePosition(point.x, point.y);
			engine.UpdateMousePosition(point.x, point.y);
			engine.MouseDown(point.x, point.y, ui::MouseButtonLeft);
			engine.MouseUp(point.x, point.y, ui::MouseButtonLeft);
			// The click only takes the record; the buttons stay until the tick.
			EXPECT_EQ(View().stampButtons.size(), 3u);
			EXPECT_EQ(closings, 0);
			Frame();
			EXPECT_EQ(closings, 1);
			EXPECT_TRUE(controller->HasExited());
			EXPECT_TRUE(View().stampButtons.empty());
			EXPECT_EQ(engine.activeWindow, base);
			// A plain click asks for the chosen stamp to be moved to the front; holding Ctrl
			// leaves the order alone.
			EXPECT_EQ(controller->GetMoveToFront(), !ctrl);
			auto chosen = controller->TakeChosenFile();
			ASSERT_TRUE(chosen);
			EXPECT_EQ(chosen->GetDisplayName(), StringFromUtf8(Id(1)));
			EXPECT_NE(chosen->GetGameSave(), nullptr);
			if (ctrl)
			{
				KeyUp(ui::KeyLeftCtrl);
			}
			// The next pass creates these again. The browser goes before the client it refers to,
			// and the counter returns to 0 so that one closing is again expected.
			controller.reset();
			client.reset();
			prefs.reset();
			closings = 0;
		}
	}

	TEST_F(StampBrowserTest, EscapeClosesWithoutAStamp)
	{
		Seed(2);
		Start();
		Key(ui::KeyEscape);
		EXPECT_TRUE(controller->HasExited());
		EXPECT_EQ(closings, 1);
		// The closing callback runs here as well, so whoever receives it has to expect a null
		// file.
		EXPECT_EQ(controller->TakeChosenFile(), nullptr);
		EXPECT_EQ(engine.activeWindow, base);
	}

	TEST_F(StampBrowserTest, RescanPicksUpStampsAddedOnDisk)
	{
		Seed(1);
		Start();
		EXPECT_EQ(ShownIds().size(), 1u);
		// Written after the client has read the folder, so the browser learns of it only through
		// the rescan.
		PutFile(data / Client::StampPath(Id(5)), SaveBytes());
		Click(View().rescanButton);
		EXPECT_EQ(ShownIds(), (std::vector<ByteString>{ Id(0), Id(5) }));
	}
}
