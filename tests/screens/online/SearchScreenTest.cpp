// The online save browser against the loopback server: its requests and page arithmetic,
// the typing delay on the hand-driven clock, the grid, the tag cloud, the selection's batch
// buttons, the batch tasks, opening a preview, and the network failing it.
#include "OnlineScreenTestSupport.h"
#include "client/SaveInfo.h"
#include "interface/ConfirmPrompt.h"
#include "interface/DropDown.h"
#include "interface/Keys.h"
#include "interface/RichLabel.h"
#include "interface/SaveButton.h"
#include "interface/Spinner.h"
#include "interface/TaskWindow.h"
#include "interface/Textbox.h"
#include "screens/preview/PreviewController.h"
#include "screens/preview/PreviewModel.h"
#include "screens/search/SearchController.h"
#include "screens/search/SearchModel.h"
#include "screens/search/SearchTasks.h"
#include "screens/search/SearchView.h"
#include <climits>
#include <mutex>

using namespace online_test;

namespace
{
	// A listing reply of count saves numbered from first; every second one published.
	ByteString Listing(int total, int saves, int first = 100)
	{
		Json::Value reply(Json::objectValue);
		// The total is independent of the number of records, so a test can claim INT_MAX results
		// and send 20.
		reply["Count"] = total;
		// Set explicitly so that a listing without records still carries an empty array. A
		// negative number of saves also skips the loop and gives one.
		reply["Saves"] = Json::Value(Json::arrayValue);
		for (int i = 0; i < saves; i++)
		{
			Json::Value save(Json::objectValue);
			save["ID"] = first + i;
			save["Created"] = 100;
			save["Updated"] = 200;
			save["ScoreUp"] = 1;
			save["ScoreDown"] = 0;
			save["Username"] = "Alice";
			save["Name"] = "Save " + std::to_string(first + i);
			save["Version"] = 7;
			// Goes by the index, not the ID: with first = 10, saves 10 and 12 are published and 11
			// and 13 are not.
			save["Published"] = i % 2 == 0;
			reply["Saves"].append(save);
		}
		Json::FastWriter writer;
		return writer.write(reply);
	}

	class SearchScreenTest : public OnlineScreenTest
	{
	protected:
		// The browser on the engine, the client signed in as Alice when asked; prepare runs
		// before the first search starts.
		bool Open(bool loggedIn = false, std::function<void()> prepare = {}, const ByteString &elevation = "None")
		{
			if (elevation != "None")
			{
				// The user goes in as a fragment of a larger JSON object, hence the trailing
				// comma. On this path loggedIn is not used.
				StartScreens(false, R"("User": {"ID": 42, "Username": "Alice", "SessionID": "sid", "SessionKey": "key", "Elevation": ")" + elevation + "\"}, ");
			}
			else
			{
				StartScreens(loggedIn);
			}
			if (!server)
			{
				return false;
			}
			if (prepare)
			{
				prepare();
			}
			// Set before the controller is made; resetting an empty pointer does nothing.
			closeScreens = [this] { controller.reset(); };
			// The callback counts instead of closing anything, so tests can tell whether and how
			// often the browser reported that it was done.
			controller = std::make_unique<SearchController>([this] { doneCalls++; });
			engine.ShowWindow(controller->GetView());
			return true;
		}

		SearchModel &Model()
		{
			// The reference is good as long as the controller lives, so tests fetch it anew
			// instead of keeping it past a reset.
			return controller->GetModel();
		}

		SearchView &View()
		{
			return controller->GetSearchView();
		}

		bool FramesUntilLoaded()
		{
			// Waits for both requests. With the saves alone, a tag reply could still arrive in the
			// middle of the next step. A failed search counts as loaded too, which the offline
			// tests rely on.
			return FramesUntil([&] { return Model().GetSavesLoaded() && !Model().TagsRunning(); });
		}

		void SetListing(const ByteString &body)
		{
			// Applies to the searches that follow as well, so one call serves a test that turns
			// several pages.
			Control("set", "/Browse.json", body, "&type=application/json");
		}

		// The targets of one route that arrived, in order.
		std::vector<ByteString> TargetsOf(const ByteString &path)
		{
			std::vector<ByteString> found;
			for (auto &target : ArrivedTargets())
			{
				// A plain prefix comparison: "/Browse.json" does not match "/Browse/Tags.json",
				// because the two differ right after "/Browse".
				if (target.substr(0, path.size()) == path)
				{
					found.push_back(target);
				}
			}
			return found;
		}

		// Runs the okay action of the confirmation on top; false when there is none.
		bool Confirm(const String &title)
		{
			auto *prompt = Active<ConfirmPrompt>();
			// The title is checked first, so that an unexpected prompt is not confirmed by
			// mistake.
			if (!prompt || Texts(prompt).empty() || Texts(prompt)[0] != title)
			{
				return false;
			}
			// Through the engine, so that the prompt closes and deletes itself.
			Frame();
			// The prompt deletes itself on this click, so its pointer must not be used afterwards.
			Click(prompt->okayButton);
			return true;
		}

		std::unique_ptr<SearchController> controller;
		int doneCalls = 0;
	};
}

TEST_F(SearchScreenTest, TheFirstSearchAsksForThePageAndTheTagsOnce)
{
	if (!Open())
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	EXPECT_TRUE(Model().GetShowTags());
	EXPECT_EQ(TargetsOf("/Browse.json"), (std::vector<ByteString>{ "/Browse.json?Start=0&Count=20" }));
	EXPECT_EQ(TargetsOf("/Browse/Tags.json"), (std::vector<ByteString>{ "/Browse/Tags.json?Start=0&Count=24" }));
	// Another front-page search: the tags are not asked for again.
	ASSERT_TRUE(Model().UpdateSaveList(1, String()));
	ASSERT_TRUE(FramesUntilLoaded());
	// Two searches but one tag request: tags that have already arrived are kept.
	EXPECT_EQ(TargetsOf("/Browse.json").size(), 2u);
	EXPECT_EQ(TargetsOf("/Browse/Tags.json").size(), 1u);
	EXPECT_EQ(View().tagButtons.size(), 1u);
}

TEST_F(SearchScreenTest, PageCountsFollowTheResultCountAndTheFilters)
{
	struct Case
	{
		int count;
		bool filtered;
		int pages;
	};
	// Without a query the count is divided by 20, rounded up, and one page is added: 21 gives 2 +
	// 1 = 3. With a query there is no extra page, but at least one remains: 0 gives 1 and 21 gives
	// 2. Zero and negative counts behave alike. INT_MAX / 20 rounds up to 107374183, and adding 19
	// before dividing would overflow an int.
	const Case cases[] = {
		{ 0, false, 1 }, { 1, false, 2 }, { 20, false, 2 }, { 21, false, 3 }, { INT_MAX, false, 107374184 }, { -1, false, 1 },
		{ -40, false, 1 }, { INT_MIN, false, 1 }, { 0, true, 1 }, { 1, true, 1 }, { 20, true, 1 }, { 21, true, 2 },
		{ INT_MAX, true, 107374183 }, { -1, true, 1 }, { INT_MIN, true, 1 },
	};
	if (!Open())
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	for (auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.count << (c.filtered ? " filtered" : ""));
		// For a negative count std::min passes the negative number on, and Listing then writes no
		// records.
		SetListing(Listing(c.count, std::min(c.count, 20)));
		ASSERT_TRUE(Model().UpdateSaveList(1, c.filtered ? String("sand") : String()));
		ASSERT_TRUE(FramesUntilLoaded());
		EXPECT_EQ(Model().GetPageCount(), c.pages);
		// The view holds its own page count, which has to agree with the model's.
		EXPECT_EQ(View().pageCount, c.pages);
	}
}

// The last page of the largest count starts past INT_MAX on the front page.
TEST_F(SearchScreenTest, TheLastPageOfTheLargestCountAsksFromAnIndexThatFits)
{
	struct Case
	{
		const char *query;
		const char *target;
	};
	// A page starts at (page - 1) * 20. For the front page, 107374183 * 20 = 2147483660 is 13 past
	// INT_MAX, so the request asks from INT_MAX itself. With a query the last page is one lower,
	// and 107374182 * 20 = 2147483640 still fits.
	const Case cases[] = {
		{ "", "/Browse.json?Start=2147483647&Count=20" },
		{ "sand", "/Browse.json?Start=2147483640&Count=20&Search_Query=sand" },
	};
	if (!Open(false, [this] { SetListing(Listing(INT_MAX, 20)); }))
	{
		return;
	}
	// The first search has to end before the loop starts its own, since a search is refused while
	// another is running.
	ASSERT_TRUE(FramesUntilLoaded());
	for (auto &c : cases)
	{
		SCOPED_TRACE(c.query);
		ASSERT_TRUE(Model().UpdateSaveList(1, StringFromUtf8(c.query)));
		ASSERT_TRUE(FramesUntilLoaded());
		controller->SetPage(Model().GetPageCount());
		ASSERT_TRUE(FramesUntilLoaded());
		EXPECT_EQ(TargetsOf("/Browse.json").back(), c.target);
		EXPECT_EQ(View().pageCountLabel->GetText(), "of " + StringFromNumber(Model().GetPageCount()));
	}
}

TEST_F(SearchScreenTest, PagesMoveWithinTheirBounds)
{
	if (!Open(false, [this] { SetListing(Listing(100, 20)); }))
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	EXPECT_FALSE(View().previousButton->visible);
	EXPECT_TRUE(View().nextButton->visible);
	// There is no page before the first, so the step must not start a search.
	controller->SetPageRelative(-1);
	EXPECT_FALSE(Model().SearchRunning());
	controller->SetPageRelative(2);
	// The buttons go with the old page, before its records.
	EXPECT_TRUE(View().saveButtons.empty());
	ASSERT_TRUE(FramesUntilLoaded());
	EXPECT_EQ(Model().GetPageNum(), 3);
	// Page 3 starts at (3 - 1) * 20 = 40.
	EXPECT_EQ(TargetsOf("/Browse.json").back(), "/Browse.json?Start=40&Count=20");
	// 100 saves fill five pages of 20, and the front page adds one.
	EXPECT_EQ(View().pageCountLabel->GetText(), "of 6");
	EXPECT_TRUE(View().previousButton->visible);
	// The wheel turned away from the user goes back a page.
	engine.activeWindow->DoMouseWheel(10, 10, 1);
	ASSERT_TRUE(FramesUntilLoaded());
	EXPECT_EQ(Model().GetPageNum(), 2);
	// Page 2 plus 10 would be 12, which is pulled back to the last page, 6.
	controller->SetPageRelative(10);
	ASSERT_TRUE(FramesUntilLoaded());
	EXPECT_EQ(Model().GetPageNum(), 6);
	// Already on the last page: the step changes nothing, so no request goes out.
	controller->SetPageRelative(1);
	EXPECT_FALSE(Model().SearchRunning());
	EXPECT_FALSE(View().nextButton->visible);
}

TEST_F(SearchScreenTest, TypingSearchesOnlyAfterTheDelayAndFromFourCharacters)
{
	if (!Open())
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	// Two characters are too few to search by themselves, however many frames pass.
	Type("ab");
	for (int i = 0; i < 50; i++)
	{
		Frame();
	}
	EXPECT_EQ(Model().GetLastQuery(), "");
	EXPECT_FALSE(Model().SearchRunning());
	Type("cd");
	// The window's tick sees the engine's clock of the frame before.
	auto typedAt = engine.tickMs;
	// The loop runs one frame past the delay and still expects no search in it, because the
	// window's tick works with the previous frame's time. The extra Frame after the loop is the
	// one that searches.
	while (engine.tickMs - typedAt <= SearchController::typingDelay)
	{
		Frame();
		ASSERT_EQ(Model().GetLastQuery(), "") << engine.tickMs - typedAt;
	}
	Frame();
	EXPECT_EQ(Model().GetLastQuery(), "abcd");
	ASSERT_TRUE(FramesUntilLoaded());
	EXPECT_EQ(TargetsOf("/Browse.json").back(), "/Browse.json?Start=0&Count=20&Search_Query=abcd");

	// Emptying the field searches for the empty query after the delay.
	View().searchField->SetText(String());
	// The text was set directly, so the field's callback is run by hand to report the change.
	View().searchField->actionCallback();
	Frame();
	EXPECT_EQ(Model().GetLastQuery(), "abcd");
	// Moves the hand-driven clock by the whole delay at once. It takes two frames to have an
	// effect: the first brings the new time into the engine, and the window's tick sees it in the
	// second.
	now += SearchController::typingDelay;
	Frame();
	Frame();
	EXPECT_EQ(Model().GetLastQuery(), "");
	ASSERT_TRUE(FramesUntilLoaded());

	// Return searches at once, whatever the length.
	View().searchField->SetText("xy");
	engine.activeWindow->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
	// Checked without a frame in between, so the search must have started within the key press
	// itself.
	EXPECT_EQ(Model().GetLastQuery(), "xy");
	EXPECT_TRUE(Model().SearchRunning());
	ASSERT_TRUE(FramesUntilLoaded());
}

TEST_F(SearchScreenTest, ARefusedSearchIsRetriedOnceTheRunningOneEnds)
{
	if (!Open())
	{
		return;
	}
	// No frame has run since Open, so the first search is still under way and the next one is
	// bound to be refused.
	ASSERT_TRUE(Model().SearchRunning());
	View().Search("castle");
	// The refused query must not be recorded as the last one, since no request was made for it.
	EXPECT_EQ(Model().GetLastQuery(), "");
	// Nothing calls Search again here; the frames alone bring the retry.
	ASSERT_TRUE(FramesUntil([&] { return Model().GetLastQuery() == "castle"; }));
	ASSERT_TRUE(FramesUntilLoaded());
	EXPECT_EQ(View().searchField->GetText(), "castle");
}

TEST_F(SearchScreenTest, TheGridHoldsFifteenOnTheFrontPageAndTwentyElsewhere)
{
	struct Case
	{
		const char *query;
		size_t buttons;
		int height;
		int top;
	};
	// The front page gives its upper part to the tags, so its grid starts at 121 instead of 29 and
	// has three rows of five instead of four.
	const Case cases[] = { { "", 15, 93, 121 }, { "sand", 20, 92, 29 } };
	if (!Open(false, [this] { SetListing(Listing(40, 20)); }))
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	for (auto &c : cases)
	{
		SCOPED_TRACE(c.query);
		ASSERT_TRUE(Model().UpdateSaveList(1, StringFromUtf8(c.query)));
		ASSERT_TRUE(FramesUntilLoaded());
		auto &buttons = View().saveButtons;
		ASSERT_EQ(buttons.size(), c.buttons);
		for (size_t i = 0; i < buttons.size(); i++)
		{
			EXPECT_EQ(buttons[i]->size, Vec2<int>(123, c.height));
			// Five to a row, with 2 pixels between buttons of 123. Button 7 on the front page is
			// in column 2 of row 1: x = 125 * 2 + 2 = 252 and y = 95 * 1 + 121 = 216.
			EXPECT_EQ(buttons[i]->position, Vec2<int>(125 * int(i % 5) + 2, (c.height + 2) * int(i / 5) + c.top));
		}
		EXPECT_TRUE(View().pageTextbox->visible);
		EXPECT_EQ(View().pageTextbox->GetText(), "1");
	}
}

TEST_F(SearchScreenTest, AnEmptyReplySaysSoInOrangeWithoutPageControls)
{
	if (!Open(false, [this] {
			SetListing(Listing(0, 0));
			// The delay gives the checks below time to see the loading state before the reply
			// replaces it.
			Control("hold", "/Browse.json", "", "&seconds=2");
		}))
	{
		return;
	}
	// Before the reply: loading, with the spinner.
	ASSERT_TRUE(View().errorLabel);
	EXPECT_EQ(View().errorLabel->GetText(), "Loading...");
	EXPECT_TRUE(View().loadingSpinner->visible);
	ASSERT_TRUE(FramesUntilLoaded());
	ASSERT_TRUE(View().errorLabel);
	// The same label changes from the loading text to the result, and "\bo" colours it orange.
	EXPECT_EQ(View().errorLabel->GetText(), "\boNo saves found");
	EXPECT_EQ(View().errorLabel->position.y, 206);
	EXPECT_FALSE(View().loadingSpinner->visible);
	EXPECT_FALSE(View().pageTextbox->visible);
	EXPECT_FALSE(View().pageLabel->visible);
	EXPECT_FALSE(View().pageCountLabel->visible);
}

TEST_F(SearchScreenTest, TagGreysFollowTheirShareOfTheFirstCount)
{
	struct Case
	{
		int first;
		int second;
		std::uint32_t firstGrey;
		std::uint32_t secondGrey;
	};
	// The first tag sets the scale. 50 of 50 is full white, 255, and 25 of 50 gives 191, which is
	// 0xBF. When the first count is 0 there is no share to take, and both tags get the fixed grey
	// 0xC0.
	const Case cases[] = { { 50, 25, 0xFFFFFFFF, 0xFFBFBFBF }, { 0, 0, 0xFFC0C0C0, 0xFFC0C0C0 } };
	for (auto &c : cases)
	{
		SCOPED_TRACE(c.first);
		// Takes down what the previous round built, the browser before the client that notifies
		// it. In the first round no browser is open yet.
		closeScreens();
		client.reset();
		prefs.reset();
		if (!Open(false, [&] {
				Control("set", "/Browse/Tags.json", "{\"Tags\": [{\"Tag\": \"sand\", \"Count\": " + std::to_string(c.first) + "}, {\"Tag\": \"fire\", \"Count\": " + std::to_string(c.second) + "}]}", "&type=application/json");
			}))
		{
			return;
		}
		ASSERT_TRUE(FramesUntilLoaded());
		auto &tags = View().tagButtons;
		ASSERT_EQ(tags.size(), 2u);
		EXPECT_EQ(tags[0]->style.textInactive, c.firstGrey);
		EXPECT_EQ(tags[1]->style.textInactive, c.secondGrey);
		EXPECT_EQ(tags[1]->position, Vec2<int>(106, 61));
		EXPECT_EQ(tags[0]->size, Vec2<int>(102, 12));
		// A tag searches for itself on the next tick, once its button's click is over.
		// Components removed during a tick hold the window's input back until the next.
		Frame();
		Click(tags[1]);
		Frame();
		EXPECT_EQ(Model().GetLastQuery(), "fire");
		// The tags belong to the front page, so they go as soon as the query is no longer empty.
		EXPECT_TRUE(View().tagButtons.empty());
		ASSERT_TRUE(FramesUntilLoaded());
	}
}

TEST_F(SearchScreenTest, TheSelectionShowsTheBatchButtons)
{
	if (!Open(true, [this] { SetListing(Listing(4, 4, 10)); }))
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	// The listing starts at 10, so the four buttons stand for saves 10 to 13.
	ASSERT_EQ(View().saveButtons.size(), 4u);
	// 10 and 12 are published, 11 is not.
	Model().SelectSave(10);
	Model().SelectSave(12);
	EXPECT_TRUE(View().removeSelected->visible);
	EXPECT_FALSE(View().pageTextbox->visible);
	// With just published saves selected, the button offers to unpublish them. One unpublished
	// save in the selection, as 11 below, turns it to "Publish".
	EXPECT_EQ(View().unpublishSelected->buttonText, "Unpublish");
	Model().DeselectSave(12);
	Model().SelectSave(11);
	EXPECT_EQ(View().unpublishSelected->buttonText, "Publish");
	// Button 1 is save 11: a selection made in the model has to show on the matching button.
	EXPECT_TRUE(View().saveButtons[1]->selected);
	Model().ClearSelection();
	EXPECT_FALSE(View().removeSelected->visible);
	EXPECT_TRUE(View().pageTextbox->visible);
	// Not own saves and not a moderator: deleting and publishing are not offered.
	EXPECT_FALSE(View().removeSelected->enabled);
	EXPECT_TRUE(View().favouriteSelected->enabled);
}

TEST_F(SearchScreenTest, ControlASelectsTheWholePageOnlyOutsideTheTextFields)
{
	// A moderator may select saves that belong to others, which this user needs for the listing.
	if (!Open(false, [this] { SetListing(Listing(4, 4, 10)); }, "Mod"))
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	auto pressControlA = [&] { engine.activeWindow->DoKeyPress('a', ui::ScanA, false, false, true, false); };
	// The browser opens with the focus in a text field, so here the keys belong to that field.
	pressControlA();
	EXPECT_TRUE(Model().GetSelected().empty());
	View().FocusComponent(nullptr);
	pressControlA();
	EXPECT_EQ(Model().GetSelected(), (std::vector<int>{ 10, 11, 12, 13 }));
	// With one save missing, Control-A completes the selection; with the whole page selected, the
	// next press clears it.
	Model().DeselectSave(13);
	pressControlA();
	EXPECT_EQ(Model().GetSelected().size(), 4u);
	pressControlA();
	EXPECT_TRUE(Model().GetSelected().empty());
}

TEST_F(SearchScreenTest, TheConfirmationsCountTheSaves)
{
	struct Case
	{
		std::vector<int> ids;
		bool remove;
		bool publish;
		const char *title;
		const char *message;
	};
	// One save takes the singular and more take the plural, in each of the three wordings.
	const Case cases[] = {
		{ { 10 }, true, false, "Delete saves", "Are you sure you want to delete 1 save?" },
		{ { 10, 11, 12 }, true, false, "Delete saves", "Are you sure you want to delete 3 saves?" },
		{ { 10, 11 }, false, true, "Publish Saves", "Are you sure you want to publish 2 saves?" },
		{ { 10 }, false, false, "Unpublish Saves", "Are you sure you want to unpublish 1 save?" },
	};
	if (!Open(true))
	{
		return;
	}
	for (auto &c : cases)
	{
		SCOPED_TRACE(c.message);
		for (int id : c.ids)
		{
			// Selection works on IDs alone, so the saves need not be in the listing.
			Model().SelectSave(id);
		}
		if (c.remove)
		{
			controller->RemoveSelected();
		}
		else
		{
			controller->UnpublishSelected(c.publish);
		}
		auto *prompt = Active<ConfirmPrompt>();
		ASSERT_TRUE(prompt);
		EXPECT_EQ(Texts(prompt), (std::vector<String>{ StringFromUtf8(c.title), StringFromUtf8(c.message) }));
		// Cancelling does nothing.
		Frame();
		Click(prompt->cancelButton);
		// The prompt is gone by now, and its address is compared without being followed.
		EXPECT_NE(engine.activeWindow, prompt);
		EXPECT_EQ(Model().GetSelected(), c.ids);
		// Cancelling keeps the selection, so it has to be emptied before the next case adds its
		// own saves.
		Model().ClearSelection();
	}
}

namespace
{
	// Each worker-side report of a batch task, in order.
	template<class Base>
	class RecordingTask : public Base
	{
	public:
		using Base::Base;
		std::vector<std::string> Events()
		{
			// The worker adds events while the test may be reading, so a copy is returned under
			// the lock.
			std::lock_guard lock(eventsMutex);
			return events;
		}

	protected:
		void notifyStatus(String status) override
		{
			// Each report is noted first and then passed to the base class, so the task behaves as
			// it would without the recording.
			Record("status " + StringToUtf8(status));
			Base::notifyStatus(status);
		}
		void notifyProgress(int progress) override
		{
			Record("progress " + std::to_string(progress));
			Base::notifyProgress(progress);
		}
		void notifyError(String error) override
		{
			Record("error " + StringToUtf8(error));
			Base::notifyError(error);
		}

	private:
		void Record(std::string event)
		{
			std::lock_guard lock(eventsMutex);
			events.push_back(std::move(event));
		}
		std::mutex eventsMutex;
		std::vector<std::string> events;
	};

	// Polls the task until it is done, within a bound.
	bool RunTask(Task &task)
	{
		task.Start();
		// The worker runs in real time, so the bound uses the steady clock and not the test's
		// hand-driven one. Twenty seconds without an end counts as a failure.
		auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
		while (!task.GetDone())
		{
			if (std::chrono::steady_clock::now() > end)
			{
				return false;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
			// No window is there to poll the task, so the test does it.
			task.Poll();
		}
		return true;
	}
}

TEST_F(SearchScreenTest, ADeleteStopsAtTheFirstRefusedSave)
{
	StartScreens(true);
	if (!server)
	{
		return;
	}
	// The override includes the ID, so save 11 alone is refused and 10 goes through.
	Control("set", "/Browse/Delete.json?ID=11", "{\"Status\": 0, \"Error\": \"Not your save\"}", "&type=application/json");
	auto share = std::make_shared<SearchTaskShare>();
	RecordingTask<RemoveSavesTask> task(std::vector<int>{ 10, 11, 12 }, share);
	ASSERT_TRUE(RunTask(task));
	EXPECT_FALSE(task.GetSuccess());
	// One of three saves done is 33 percent. After the error there is no progress for 11 and
	// nothing about 12.
	EXPECT_EQ(task.Events(), (std::vector<std::string>{ "status Deleting save [10] ...", "progress 33", "status Deleting save [11] ...", "error Failed to delete [11]: Not your save" }));
	auto deletes = TargetsOf("/Browse/Delete.json");
	ASSERT_EQ(deletes.size(), 2u);
	// Compares just the start, up to and including the mode, and leaves the rest of the query
	// open.
	EXPECT_EQ(deletes[0].substr(0, 37), "/Browse/Delete.json?ID=10&Mode=Delete");
	EXPECT_EQ(deletes[1].substr(0, 25), "/Browse/Delete.json?ID=11");
	// Save 10 is already deleted, so the list is out of date even though the task failed.
	EXPECT_TRUE(share->refresh);
}

TEST_F(SearchScreenTest, BatchFailuresNameTheSaveAndTheServersText)
{
	struct Case
	{
		const char *name;
		// Builds the case's task, so that different task types can go through the same loop. The
		// lambdas refer to ids, which therefore has to outlive them.
		std::function<std::unique_ptr<Task>(std::shared_ptr<SearchTaskShare>)> make;
		const char *route;
		const char *error;
		bool refreshes;
	};
	auto ids = std::vector<int>{ 10 };
	// Publishing and unpublishing go to different routes, while both favourite modes share one. A
	// failed publish or unpublish still asks for the list to be refreshed, and a failed favourite
	// does not.
	const Case cases[] = {
		{ "publish", [&](auto share) { return std::make_unique<UnpublishSavesTask>(ids, share, true); }, "/Browse/View.json", "Failed to publish [10]: Not your save", true },
		{ "unpublish", [&](auto share) { return std::make_unique<UnpublishSavesTask>(ids, share, false); }, "/Browse/Delete.json", "Failed to unpublish [10]: Not your save", true },
		{ "favourite", [&](auto share) { return std::make_unique<FavouriteSavesTask>(ids, share, true); }, "/Browse/Favourite.json", "Failed to favourite [10]: Not your save", false },
		{ "unfavourite", [&](auto share) { return std::make_unique<FavouriteSavesTask>(ids, share, false); }, "/Browse/Favourite.json", "Failed to unfavourite [10]: Not your save", false },
	};
	StartScreens(true);
	if (!server)
	{
		return;
	}
	for (auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		// Set before the task runs, so that its first request to this route is already refused.
		Control("set", c.route, "{\"Status\": 0, \"Error\": \"Not your save\"}", "&type=application/json");
		auto share = std::make_shared<SearchTaskShare>();
		auto task = c.make(share);
		ASSERT_TRUE(RunTask(*task));
		EXPECT_FALSE(task->GetSuccess());
		EXPECT_EQ(task->GetError(), StringFromUtf8(c.error));
		EXPECT_EQ(bool(share->refresh), c.refreshes);
	}
}

TEST_F(SearchScreenTest, ADeleteRunsInItsWindowAndTheListIsSearchedAgain)
{
	if (!Open(true, [this] { SetListing(Listing(3, 3, 10)); }))
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	controller->ShowOwn(true);
	ASSERT_TRUE(FramesUntilLoaded());
	Model().SelectSave(10);
	Model().SelectSave(12);
	controller->RemoveSelected();
	ASSERT_TRUE(Confirm("Delete saves"));
	auto *window = Active<TaskWindow>();
	ASSERT_TRUE(window);
	EXPECT_EQ(window->title, "Removing saves");
	// Cleared and searched again at once, and again once the task is done.
	EXPECT_TRUE(Model().GetSelected().empty());
	// Nothing has run since the click, so clearing the selection and starting the search happen
	// inside the confirmation.
	EXPECT_TRUE(Model().SearchRunning());
	ASSERT_TRUE(FramesUntil([&] { return engine.activeWindow == controller->GetView(); }));
	// Four searches: the first one, the one for own saves, the one on confirming, and the one
	// after the task has finished.
	ASSERT_TRUE(FramesUntil([&] { return TargetsOf("/Browse.json").size() == 4 && Model().GetSavesLoaded(); }));
	EXPECT_EQ(TargetsOf("/Browse/Delete.json").size(), 2u);
	// The browser takes the flag back once it acts on it; left set, it would call for yet another
	// search.
	EXPECT_FALSE(controller->GetTaskShare()->refresh);
	// Own saves are asked for as the query "user:Alice", with the colon encoded as %3A.
	EXPECT_EQ(TargetsOf("/Browse.json").back(), "/Browse.json?Start=0&Count=20&Search_Query=user%3AAlice");
}

TEST_F(SearchScreenTest, FavouringInTheFavouritesCategoryRemovesThem)
{
	if (!Open(true, [this] { SetListing(Listing(1, 1, 10)); }))
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	// Calling the controller directly does not press the button, so its state is set by hand to
	// match.
	View().favouriteButton->toggle = true;
	controller->ShowFavourite(true);
	ASSERT_TRUE(FramesUntilLoaded());
	EXPECT_EQ(View().favouriteSelected->buttonText, "Unfavourite");
	EXPECT_NE(TargetsOf("/Browse.json").back().find("&Category=Favourites"), ByteString::npos);
	Model().SelectSave(10);
	controller->FavouriteSelected();
	auto *window = Active<TaskWindow>();
	ASSERT_TRUE(window);
	EXPECT_EQ(window->title, "Unfavouring saves");
	EXPECT_TRUE(Model().GetSelected().empty());
	ASSERT_TRUE(FramesUntil([&] { return engine.activeWindow == controller->GetView(); }));
	auto favourites = TargetsOf("/Browse/Favourite.json");
	ASSERT_EQ(favourites.size(), 1u);
	EXPECT_EQ(favourites[0].substr(0, 29), "/Browse/Favourite.json?ID=10&");
	// In this category the same action sends the removing mode.
	EXPECT_EQ(favourites[0].substr(favourites[0].size() - 12), "&Mode=Remove");
	// Favourites are not searched again.
	Settle(10);
	// The first search and the one for the category; a third would mean that the task had caused a
	// refresh.
	EXPECT_EQ(TargetsOf("/Browse.json").size(), 2u);
}

TEST_F(SearchScreenTest, ControlHeldOpensTheSaveAtOnce)
{
	struct Case
	{
		bool controlHeld;
		bool doOpen;
	};
	// The order matters: the first case raises doneCalls to 1, and the second checks that it stays
	// there.
	const Case cases[] = { { true, true }, { false, false } };
	if (!Open(false, [this] { SetListing(Listing(1, 1, 1234)); }))
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	// The listing's version is the date the preview asks for.
	auto data = SampleSave();
	// The name joins the listing's ID and version, 1234 and 7.
	Control("set", "/1234_7.cps", ByteString(data.begin(), data.end()));
	for (auto &c : cases)
	{
		SCOPED_TRACE(c.controlHeld);
		// The first case closes the browser, so the second has to show it again.
		engine.ShowWindow(controller->GetView());
		engine.activeWindow->DoKeyPress(ui::KeyLeftCtrl, 0, false, false, true, false);
		if (!c.controlHeld)
		{
			// Releasing the key before the save is opened must undo its effect, so the preview
			// just opens.
			engine.activeWindow->DoKeyRelease(ui::KeyLeftCtrl, 0, false, false, false, false);
		}
		ASSERT_EQ(View().saveButtons.size(), 1u);
		View().saveButtons[0]->callbacks.action();
		auto *preview = controller->GetActivePreview();
		ASSERT_TRUE(preview);
		EXPECT_EQ(engine.activeWindow, preview->GetView());
		EXPECT_EQ(preview->GetDoOpen(), c.doOpen);
		if (c.doOpen)
		{
			// The preview closes once the save is in; the browser closes and hands it over.
			ASSERT_TRUE(FramesUntil([&] { return doneCalls == 1; }));
			EXPECT_FALSE(controller->GetActivePreview());
			// Reset after use, so that the next save is not opened at once without the key.
			EXPECT_FALSE(controller->GetInstantOpen());
			// Takes the save out of the browser, which is why the second case can expect it to
			// hold none.
			auto save = controller->TakeLoadedSave();
			ASSERT_TRUE(save);
			EXPECT_EQ(save->id, 1234);
			EXPECT_TRUE(save->GetGameSave());
		}
		else
		{
			// Closed without "Open": the browser stays and holds no save.
			preview->Exit();
			// The preview has been told to exit, and a frame lets the browser notice and let go of
			// it.
			Frame();
			EXPECT_FALSE(controller->GetActivePreview());
			EXPECT_EQ(engine.activeWindow, controller->GetView());
			EXPECT_FALSE(Model().HasLoadedSave());
			EXPECT_EQ(doneCalls, 1);
		}
	}
}

TEST_F(SearchScreenTest, LoggingOutSwitchesMyOwnOffAndLocksTheSelection)
{
	if (!Open(true, [this] { SetListing(Listing(2, 2, 10)); }))
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	View().ownButton->toggle = true;
	controller->ShowOwn(true);
	ASSERT_TRUE(FramesUntilLoaded());
	EXPECT_TRUE(Model().GetShowOwn());
	EXPECT_TRUE(View().removeSelected->enabled);
	// An ID of 0 with an empty name stands for nobody signed in. The checks that follow run
	// without a frame, so the browser must react within this call.
	client->SetAuthUser(User(0, ""));
	EXPECT_FALSE(Model().GetShowOwn());
	EXPECT_FALSE(View().ownButton->toggle);
	// The results on show were limited to the user's own saves, so switching that off needs a new
	// search.
	EXPECT_TRUE(Model().SearchRunning());
	ASSERT_TRUE(FramesUntilLoaded());
	EXPECT_FALSE(View().removeSelected->enabled);
	EXPECT_FALSE(View().ownButton->enabled);
	for (auto *button : View().saveButtons)
	{
		// Without a user there is nothing a selection could be used for, so the tiles do not offer
		// it.
		EXPECT_FALSE(button->selectable);
	}
	// Logged out, "My Own" leaves the category off.
	controller->ShowOwn(true);
	EXPECT_FALSE(Model().GetShowOwn());
}

TEST_F(SearchScreenTest, AChangeWhileLoadingIsUndoneOnScreen)
{
	if (!Open(false, [this] { Control("hold", "/Browse.json", "", "&seconds=2"); }))
	{
		return;
	}
	// The held reply keeps the first search running, which is what makes the change be refused.
	ASSERT_TRUE(Model().SearchRunning());
	View().dateRange->SetOption(2);
	controller->SetPeriod();
	EXPECT_EQ(Model().GetPeriod(), 0);
	// The drop-down was moved to another option and must return to the model's period, or it would
	// show a filter that the results do not have.
	EXPECT_EQ(View().dateRange->options[View().dateRange->optionIndex].second, 0);
	ASSERT_TRUE(FramesUntilLoaded());
	// The refused change is dropped, not kept for later, so no second request follows.
	EXPECT_EQ(TargetsOf("/Browse.json").size(), 1u);
}

TEST_F(SearchScreenTest, TheMessageOfTheDayOpensOnlyWebLinks)
{
	if (!Open())
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	client->SetMessageOfTheDay("Visit {a:file:///etc/passwd|this}");
	ASSERT_TRUE(View().motdLabel);
	EXPECT_TRUE(View().motdLabel->openLink);
	// The message carries a file address, and false from the handler means that it was not opened.
	EXPECT_FALSE(View().motdLabel->openLink("file:///etc/passwd"));
}

TEST_F(SearchScreenTest, QueriesReachTheServerEncoded)
{
	struct Case
	{
		const char *query;
		const char *encoded;
	};
	// A bare & would end the query and begin another parameter, so it has to arrive as %26. The
	// dots and slashes are encoded as well.
	const Case cases[] = { { "a b&c", "Search_Query=a%20b%26c" }, { "x/../y", "Search_Query=x%2F%2E%2E%2Fy" } };
	if (!Open())
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	for (auto &c : cases)
	{
		SCOPED_TRACE(c.query);
		View().Search(StringFromUtf8(c.query));
		ASSERT_TRUE(FramesUntilLoaded());
		// The latest request belongs to this case, as the loop waits for each search to finish.
		auto target = TargetsOf("/Browse.json").back();
		EXPECT_NE(target.find(c.encoded), ByteString::npos) << target;
	}
}

TEST_F(SearchScreenTest, ABatchTaskSendsNothingOnceTheBrowserHasGone)
{
	if (!Open(true))
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	// What a task that outlives the browser (at shutdown) still holds.
	auto share = controller->GetTaskShare();
	controller.reset();
	// Destroying the controller sets the flag, and that is how tasks learn that nobody waits for
	// them.
	EXPECT_TRUE(share->stop);
	RecordingTask<RemoveSavesTask> task(std::vector<int>{ 10, 11 }, share);
	ASSERT_TRUE(RunTask(task));
	EXPECT_FALSE(task.GetSuccess());
	// The task checks the flag before its first save, so there is neither a status nor an error to
	// report.
	EXPECT_TRUE(task.Events().empty());
	EXPECT_TRUE(TargetsOf("/Browse/Delete.json").empty());
}

TEST_F(SearchScreenTest, ClosingTheBrowserEndsItsThumbnailDownloadsUntilItIsBack)
{
	// Save 1236 of version 0: its thumbnail stalls on the server after one of ten bytes, and
	// while it does it holds the one connection the worker keeps to the server.
	const ByteString thumbnail = "/1236_small.png";
	if (!Open(false, [&] {
		    // Written out by hand because Listing gives its saves version 7, while this one needs
		    // version 0.
		    SetListing(R"({"Count": 1, "Saves": [{"ID": 1236, "Created": 100, "Updated": 200, "ScoreUp": 1, "ScoreDown": 0,
		        "Username": "Alice", "Name": "Slow", "Version": 0, "Published": true}]})");
	    }))
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	ASSERT_EQ(View().saveButtons.size(), 1u);
	auto *tile = View().saveButtons[0];
	// The pair is the total and the amount received, so the stall is reached at 10 and 1. Exiting
	// earlier might end a request that had not got that far.
	ASSERT_TRUE(FramesUntil([&] { return tile->thumbnailRequest && tile->thumbnailRequest->CheckProgress() == std::pair<int64_t, int64_t>(10, 1); }));
	// Exit closes the browser but leaves the controller and its view in place, so the tile's
	// pointer stays good and can be used again below.
	controller->Exit();
	EXPECT_FALSE(tile->thumbnailRequest);
	// The connection is free again at once (the stall would hold it for half a minute),
	// and the server saw the client leave.
	auto left = [&] {
		for (auto &entry : Arrived())
		{
			// The entry may lack "closed" until the client leaves, in which case it counts as
			// false.
			if (entry["target"].asString() == thumbnail && entry.get("closed", false).asBool())
			{
				return true;
			}
		}
		return false;
	};
	// Waits in real time without running frames, so the request must have been ended by Exit
	// itself and not by a later tick.
	auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (!left() && std::chrono::steady_clock::now() < end)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	EXPECT_TRUE(left());
	// While the browser was closed, the tile did not ask again.
	EXPECT_EQ(TargetsOf(thumbnail).size(), 1u);
	// Shown again, the tile asks once more.
	engine.ShowWindow(controller->GetView());
	ASSERT_TRUE(FramesUntil([&] { return tile->thumbnailRequest != nullptr; }));
}

// Runs the browser once for each kind of network failure, with the helpers of the fixture above.
class SearchOfflineTest : public SearchScreenTest, public testing::WithParamInterface<OfflineCase>
{
};

TEST_P(SearchOfflineTest, TheBrowserShowsTheErrorAndAsksForTheTagsAgain)
{
	auto offline = GetParam();
	if (!StartOffline(offline, "/Browse.json", true))
	{
		return;
	}
	// In this case the tags and the delete have to stall as well, or they would be answered while
	// the search is not.
	if (offline.kind == Offline::stalledReply)
	{
		Control("hold", "/Browse/Tags.json", "", "&seconds=10");
		Control("hold", "/Browse/Delete.json", "", "&seconds=10");
	}
	closeScreens = [this] { controller.reset(); };
	controller = std::make_unique<SearchController>([] {});
	engine.ShowWindow(controller->GetView());
	ASSERT_TRUE(FramesUntilLoaded());
	ASSERT_TRUE(View().errorLabel);
	EXPECT_EQ(View().errorLabel->position.y, 206);
	auto text = View().errorLabel->GetText();
	// The error uses the same label, place and orange colour as an empty result, so the text is
	// what tells them apart.
	EXPECT_EQ(text.substr(0, 2), String("\bo"));
	EXPECT_NE(StringToUtf8(text).find(offline.text), std::string::npos) << StringToUtf8(text);
	EXPECT_FALSE(View().pageTextbox->visible);
	EXPECT_TRUE(View().tagButtons.empty());
	EXPECT_TRUE(Model().GetTagList().empty());
	// The next front-page search asks for the tags again.
	ASSERT_TRUE(Model().UpdateSaveList(1, String()));
	// The tag list is still empty after the failure, so a front-page search has to ask again,
	// unlike one whose tags have arrived.
	EXPECT_TRUE(Model().TagsRunning());
	ASSERT_TRUE(FramesUntilLoaded());

	// No listing came in, but an ID is enough to select a save and start a delete.
	Model().SelectSave(10);
	controller->RemoveSelected();
	ASSERT_TRUE(Confirm("Delete saves"));
	ASSERT_TRUE(FramesUntil([&] { return Active<ErrorMessage>() != nullptr; }));
	auto texts = Texts(engine.activeWindow);
	ASSERT_EQ(texts.size(), 2u);
	EXPECT_EQ(texts[0], "Error");
	// The first 22 characters name the step and the save, and the network's own reason comes after
	// them.
	EXPECT_EQ(texts[1].substr(0, 22), String("Failed to delete [10]:"));
	EXPECT_NE(StringToUtf8(texts[1]).find(offline.text), std::string::npos);

	// The error may open over the task's window while its task still runs. With the error
	// closed that window ticks again, sees the task end and closes itself: deleted earlier,
	// it would have to leave the running task behind.
	auto *message = engine.activeWindow;
	engine.CloseWindow(message);
	// Closing takes the window off the engine without freeing it, so the test deletes it as well.
	delete message;
	EXPECT_TRUE(FramesUntil([&] { return engine.activeWindow == controller->GetView(); }));
	EXPECT_FALSE(Active<TaskWindow>());
}

INSTANTIATE_TEST_SUITE_P(Offline, SearchOfflineTest, testing::ValuesIn(offlineCases), [](const auto &info) {
	ByteString name = info.param.name;
	for (auto &c : name)
	{
		// Test names may hold just letters, digits and underscores, so other characters are
		// replaced. The cast is needed because isalnum is undefined for negative char values.
		c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
	}
	return name;
});
