/*
 * Runs the save browser over real files in a test folder and checks its listing, search, opening,
 * renaming and deleting. The fixture writes the saves, opens the browser and collects the records
 * its callback hands over. Listings are tasks that stay held until a test lets them finish, so the
 * files must be on disk first and the buttons exist only afterwards. Holding them also lets a test
 * type or close while a listing is under way. The results are read both from the window and from
 * the folder, and the engine's active window tells whether the browser has closed.
 */
#include "../LocalScreenTestSupport.h"
#include "client/save/SaveFile.h"
#include "interface/ConfirmPrompt.h"
#include "interface/ErrorMessage.h"
#include "interface/ProgressBar.h"
#include "interface/SaveButton.h"
#include "interface/ScrollPanel.h"
#include "screens/filebrowser/FileBrowserActivity.h"
#include "screens/filebrowser/LoadFilesTask.h"
#include <unistd.h>

namespace local_screens_test
{
	// `browser` is a plain pointer to a window that goes away when it closes, so it must not be
	// followed after that; the next Open replaces it. `opened` owns the records handed over and
	// keeps them across several browsers in one test.
	class FileBrowserTest : public LocalScreenTest
	{
	protected:
		// The folder is made by a relative path and the file by way of `data`, so both mean the
		// same place only while `data` is the working directory. Calling this again with the
		// folder already there is expected to work.
		void PutSave(const ByteString &name)
		{
			Platform::MakeDirectory("Saves");
			PutFile(data / ("Saves/" + name), SaveBytes());
		}

		// The browser on "Saves/", its first listing finished and its buttons made.
		FileBrowserActivity *Open()
		{
			browser = new FileBrowserActivity("Saves/", [this](std::unique_ptr<SaveFile> file) { opened.push_back(std::move(file)); });
			FinishTasks();
			return browser;
		}

		// Reads the buttons and not the listing, so the names come in the order in which they are
		// shown.
		std::vector<String> ShownNames() const
		{
			std::vector<String> names;
			for (auto *button : browser->saveButtons)
			{
				names.push_back(button->file->GetDisplayName());
			}
			return names;
		}

		// Gives null when no button has the name, which includes a save hidden by the current
		// search.
		ui::SaveButton *ButtonNamed(const String &name) const
		{
			for (auto *button : browser->saveButtons)
			{
				if (button->file->GetDisplayName() == name)
				{
					return button;
				}
			}
			return nullptr;
		}

		// A click in the bottom strip of the save's button: the delete question.
		void ClickDelete(const String &name)
		{
			auto *button = ButtonNamed(name);
			ASSERT_TRUE(button);
			// With a button of 117 by 95 this is the point (58, 91), four above the lower edge. A
			// click higher up opens the save instead.
			Click(button, { button->size.x / 2, button->size.y - 4 });
			Frame();
		}

		FileBrowserActivity *browser = nullptr;
		std::vector<std::unique_ptr<SaveFile>> opened;
	};

	TEST_F(FileBrowserTest, LaysOutACentredWindowWithFourColumnsOfButtons)
	{
		Open();
		EXPECT_EQ(browser->size, Vec2<int>(500, 350));
		// Half of what the screen leaves over on each side: (64, 37), rounded down.
		EXPECT_EQ(browser->position, Vec2<int>((629 - 500) / 2, (424 - 350) / 2));
		EXPECT_EQ(browser->buttonWidth, 117);
		EXPECT_EQ(browser->buttonHeight, 95);
		EXPECT_EQ(browser->titleLabel->GetText(), String("Save Browser"));
		EXPECT_EQ(browser->searchBox->placeholder, String("[search]"));
		EXPECT_EQ(browser->focusedComponent, browser->searchBox);
		// The bar and the label below share one place, so they must not be visible together. The
		// tests of the listing check that the bar has gone when the label shows.
		EXPECT_EQ(browser->progressBar->position, Vec2<int>(150, 187));
		EXPECT_EQ(browser->emptyLabel->position, Vec2<int>(150, 187));
	}

	TEST_F(FileBrowserTest, AFolderWithoutSavesShowsNoSavesFound)
	{
		struct Case
		{
			const char *name;
			std::function<void()> prepare;
		};
		std::vector<Case> cases = {
			{ "missing folder", [] {} },
			{ "empty folder", [] { Platform::MakeDirectory("Saves"); } },
			{ "other files only", [this] {
				 Platform::MakeDirectory("Saves");
				 PutFile(data / "Saves/notes.txt", "x");
				 // The extension has to stand at the end of the name; ".cps" in the middle does
				 // not make a save.
				 PutFile(data / "Saves/castle.cps.bak", "x");
			 } },
		};
		for (auto &c : cases)
		{
			// Clears what the last case left behind; a folder that is not there is no error.
			std::filesystem::remove_all(static_cast<const std::string &>(data / "Saves"));
			c.prepare();
			Open();
			EXPECT_TRUE(browser->emptyLabel->visible) << c.name;
			EXPECT_EQ(browser->emptyLabel->GetText(), String("No saves found")) << c.name;
			EXPECT_FALSE(browser->itemList->visible) << c.name;
			EXPECT_FALSE(browser->progressBar->visible) << c.name;
			EXPECT_TRUE(browser->saveButtons.empty()) << c.name;
			// Closes this browser before the next case opens another.
			Key(ui::KeyEscape);
		}
	}

	TEST_F(FileBrowserTest, ListsBySortedNameWithoutTheExtensionAndReadsNoFile)
	{
		// The names test the edges: a dot inside a name, of which only the last extension is cut
		// off, and a backslash, which is an ordinary character here and not a separator.
		for (auto *name : { "b.cps", "A.cps", "c.cps", "ab.c.cps", "a\\b.cps" })
		{
			PutSave(name);
		}
		auto files = ListSaveFiles("Saves/", "");
		std::vector<String> names;
		std::vector<ByteString> paths;
		for (auto &file : files)
		{
			names.push_back(file->GetDisplayName());
			paths.push_back(file->GetName());
			EXPECT_TRUE(file->LazyLoad());
			// Listing a folder must not read the saves. A record stays without its world until it
			// is opened.
			EXPECT_EQ(file->GetGameSave(), nullptr);
		}
		// The backslash sorts before the letter b, so "a\b" stands ahead of "ab.c".
		EXPECT_EQ(names, (std::vector<String>{ "A", "a\\b", "ab.c", "b", "c" }));
		EXPECT_EQ(paths, (std::vector<ByteString>{ "Saves/A.cps", "Saves/a\\b.cps", "Saves/ab.c.cps", "Saves/b.cps", "Saves/c.cps" }));

		Open();
		EXPECT_EQ(ShownNames(), names);
		EXPECT_TRUE(browser->itemList->visible);
		EXPECT_FALSE(browser->progressBar->visible);
	}

	TEST_F(FileBrowserTest, ThirteenSavesFillFourRowsAndSetTheInnerHeight)
	{
		for (int i = 0; i < 13; i++)
		{
			// The leading zero makes the order by name the same as the order by number, so button
			// i belongs to save i.
			PutSave("save" + ByteString(i < 10 ? "0" : "") + std::to_string(i) + ".cps");
		}
		Open();
		ASSERT_EQ(browser->saveButtons.size(), 13u);
		std::vector<int> perRow(4);
		for (int i = 0; i < 13; i++)
		{
			auto *button = browser->saveButtons[i];
			int column = i % 4;
			int row = i / 4;
			// A step is the button's size plus a gap of 4: 117 + 4 = 121 across and 95 + 4 = 99
			// down. Save 12 is in column 0 of row 3, at (2, 299).
			EXPECT_EQ(button->position, Vec2<int>(2 + column * 121, 2 + row * 99)) << i;
			EXPECT_EQ(button->size, Vec2<int>(117, 95));
			EXPECT_EQ(button->parentPanel, browser->itemList);
			perRow[row]++;
		}
		EXPECT_EQ(perRow, (std::vector<int>{ 4, 4, 4, 1 }));
		// Four rows of 99 each. The single button in the last row counts as a full row.
		EXPECT_EQ(browser->itemList->innerSize.y, 396);
	}

	TEST_F(FileBrowserTest, SearchesTheWholeNameIgnoringTheCaseOfLetters)
	{
		for (auto *name : { "Castle.cps", "moat.cps", "castle-2.cps" })
		{
			PutSave(name);
		}
		Open();
		struct Case
		{
			const char *text;
			std::vector<String> shown;
		};
		// "cps" finds all three saves, because the search covers the extension although the
		// buttons do not show it.
		for (auto &c : { Case{ "CAST", { "Castle", "castle-2" } }, Case{ "cps", { "castle-2", "Castle", "moat" } }, Case{ "zzz", {} } })
		{
			// Typing adds to the box, so the text of the last case has to go first.
			browser->searchBox->SetText(String());
			Type(StringFromUtf8(c.text));
			FinishTasks();
			auto shown = ShownNames();
			// Both lists are sorted because this test asks which saves are found, not in which
			// order.
			std::sort(shown.begin(), shown.end());
			auto expected = c.shown;
			std::sort(expected.begin(), expected.end());
			EXPECT_EQ(shown, expected) << c.text;
			EXPECT_EQ(browser->emptyLabel->visible, c.shown.empty()) << c.text;
		}
	}

	TEST_F(FileBrowserTest, TypingWhileAListingRunsListsOnlyTheLastText)
	{
		for (auto *name : { "apple.cps", "apricot.cps", "banana.cps" })
		{
			PutSave(name);
		}
		Open();
		Type("a");
		// The listing for "a" is held; "ap" and "apr" wait behind it, the last one wins.
		Type("p");
		Type("r");
		EXPECT_TRUE(browser->searchPending);
		// Holds the box's full text and not the last letter typed. A later change replaces it, so
		// no listing is run for "ap".
		EXPECT_EQ(browser->pendingSearch, "apr");
		EXPECT_TRUE(browser->progressBar->visible);
		// One run and one tick instead of FinishTasks, to stop at the moment between the two
		// listings.
		threads.RunAll();
		Frame();
		// The result for "a" is dropped at once for the pending listing.
		EXPECT_TRUE(browser->saveButtons.empty());
		EXPECT_TRUE(browser->progressBar->visible);
		FinishTasks();
		// All three names contain an "a", so a result kept from the first listing would show here.
		EXPECT_EQ(ShownNames(), (std::vector<String>{ "apricot" }));
	}

	TEST_F(FileBrowserTest, OpeningHandsTheReadableRecordOverAndCloses)
	{
		PutSave("castle.cps");
		PutSave("moat.cps");
		Open();
		Click(ButtonNamed("moat"), { 50, 30 });
		Frame();
		ASSERT_EQ(opened.size(), 1u);
		EXPECT_EQ(opened[0]->GetName(), "Saves/moat.cps");
		EXPECT_EQ(opened[0]->GetDisplayName(), String("moat"));
		// The listing left the record without its world, so the file was read on the way to the
		// callback.
		EXPECT_NE(opened[0]->GetGameSave(), nullptr);
		EXPECT_EQ(engine.activeWindow, base);
	}

	TEST_F(FileBrowserTest, OpeningWithoutACallbackOnlyCloses)
	{
		PutSave("castle.cps");
		// Opened by hand because Open would supply a callback. With none given, a click still has
		// to close the browser without calling anything.
		browser = new FileBrowserActivity("Saves/", nullptr);
		FinishTasks();
		Click(browser->saveButtons[0], { 50, 30 });
		Frame();
		EXPECT_EQ(engine.activeWindow, base);
		EXPECT_TRUE(Exists(data / "Saves/castle.cps"));
	}

	TEST_F(FileBrowserTest, AnUnreadableSaveIsListedAndReportsOnClick)
	{
		Platform::MakeDirectory("Saves");
		PutFile(data / "Saves/broken.cps", "not a save");
		Open();
		// As the listing reads no file, it cannot know that this one is broken, and it is shown
		// like the others.
		ASSERT_EQ(ShownNames(), (std::vector<String>{ "broken" }));
		Click(browser->saveButtons[0], { 50, 30 });
		Frame();
		// The callback is not called for a save that cannot be read; the user gets the error
		// message instead.
		EXPECT_TRUE(opened.empty());
		EXPECT_TRUE(dynamic_cast<ErrorMessage *>(engine.activeWindow));
		EXPECT_EQ(LabelTexts(engine.activeWindow)[0], String("Error loading save"));
	}

	TEST_F(FileBrowserTest, PressesOnTheEdgesOrOutsideCloseAndEscapeCloses)
	{
		PutSave("castle.cps");
		struct Case
		{
			const char *name;
			Vec2<int> offset;
			bool closes;
		};
		// Offset 0 is the window's edge and already closes it, while 1 is inside. At the bottom,
		// 349 is the last row of a window 350 high.
		for (auto c : { Case{ "left edge", { 0, 100 }, true }, Case{ "top edge", { 100, 0 }, true }, Case{ "outside", { -5, 100 }, true },
			     Case{ "inside", { 1, 100 }, false }, Case{ "inside near the bottom", { 100, 349 }, false } })
		{
			Open();
			ClickAt(browser->position + c.offset);
			Frame();
			EXPECT_EQ(engine.activeWindow == base, c.closes) << c.name;
			// The browser may be touched only if it is still open; after a closing press the
			// pointer leads nowhere.
			if (engine.activeWindow != base)
			{
				Key(ui::KeyReturn);
				EXPECT_EQ(engine.activeWindow, browser) << "Enter does nothing";
				Key(ui::KeyEscape);
			}
			EXPECT_EQ(engine.activeWindow, base) << c.name;
		}
		EXPECT_TRUE(opened.empty());
	}

	TEST_F(FileBrowserTest, DeletingAsksByNameThenReloadsUnfiltered)
	{
		PutSave("castle.cps");
		PutSave("moat.cps");
		Open();
		Type("cas");
		FinishTasks();
		ASSERT_EQ(ShownNames(), (std::vector<String>{ "castle" }));
		ClickDelete("castle");
		auto *prompt = dynamic_cast<ConfirmPrompt *>(engine.activeWindow);
		ASSERT_TRUE(prompt);
		// The question gives the file's name with its extension, unlike the button.
		EXPECT_EQ(LabelTexts(prompt), (std::vector<String>{ "Delete Save", "Are you sure you want to delete castle.cps?" }));
		EXPECT_EQ(prompt->okayButton->buttonText, String("Confirm"));
		Key(ui::KeyEscape);
		// Escape answers no: the file stays and the browser is in front again.
		EXPECT_TRUE(Exists(data / "Saves/castle.cps"));
		EXPECT_EQ(engine.activeWindow, browser);

		ClickDelete("castle");
		Key(ui::KeyReturn);
		FinishTasks();
		EXPECT_FALSE(Exists(data / "Saves/castle.cps"));
		EXPECT_EQ(ShownNames(), (std::vector<String>{ "moat" }));
		// The box still says "cas", yet "moat" is shown: the listing after a delete ignores the
		// search text and leaves it standing.
		EXPECT_EQ(browser->searchBox->GetText(), String("cas"));

		ClickDelete("moat");
		Key(ui::KeyReturn);
		FinishTasks();
		EXPECT_TRUE(browser->emptyLabel->visible);
	}

	TEST_F(FileBrowserTest, RenamingKeepsTheFileInTheFolder)
	{
		struct Case
		{
			// "keep" is not typed. It marks the case in which the prompt is closed with Escape.
			const char *typed;
			std::vector<std::string> files;
			// Null when the renaming is expected to work.
			const char *error;
		};
		// The extension is added to whatever is typed, so "x.cps" becomes "x.cps.cps". A name
		// already in use is refused, so "moat" is not overwritten. Names that lead to another
		// folder or begin with a dot are refused as well.
		std::vector<Case> cases = {
			{ "keep", { "castle.cps", "moat.cps" }, nullptr },
			{ "x", { "moat.cps", "x.cps" }, nullptr },
			{ "x.cps", { "moat.cps", "x.cps.cps" }, nullptr },
			{ "a\\b c", { "a\\b c.cps", "moat.cps" }, nullptr },
			{ "moat", { "castle.cps", "moat.cps" }, "Could not rename file" },
			{ "", { "castle.cps", "moat.cps" }, "No save name given" },
			{ "../x", { "castle.cps", "moat.cps" }, "Could not rename file" },
			{ ".x", { "castle.cps", "moat.cps" }, "Could not rename file" },
			{ "sub/x", { "castle.cps", "moat.cps" }, "Could not rename file" },
		};
		for (auto &c : cases)
		{
			std::filesystem::remove_all(static_cast<const std::string &>(data / "Saves"));
			PutSave("castle.cps");
			PutSave("moat.cps");
			// With this folder present, "sub/x" would be a path that can be written to, so its
			// refusal has to come from the check of the name.
			std::filesystem::create_directory(static_cast<const std::string &>(data / "Saves/sub"));
			Open();
			// "castle" contains "st" and "moat" does not, so index 0 below is sure to be the
			// castle.
			Type("st");
			FinishTasks();
			ASSERT_EQ(ShownNames(), (std::vector<String>{ "castle" })) << c.typed;
			auto before = Snapshot(data.Path());
			browser->RenameSave(0);
			auto *prompt = dynamic_cast<TextPrompt *>(engine.activeWindow);
			ASSERT_TRUE(prompt) << c.typed;
			EXPECT_EQ(LabelTexts(prompt), (std::vector<String>{ "Rename", "Change save name" }));
			EXPECT_EQ(prompt->textField->GetText(), String("castle"));
			if (std::string(c.typed) == "keep")
			{
				Key(ui::KeyEscape);
			}
			else
			{
				AnswerPrompt(StringFromUtf8(c.typed));
			}
			Frame();
			std::vector<std::string> files;
			for (auto &entry : std::filesystem::directory_iterator(static_cast<const std::string &>(data / "Saves")))
			{
				// Leaves out the folder "sub", which is checked by itself below.
				if (entry.is_regular_file())
				{
					files.push_back(entry.path().filename().string());
				}
			}
			// A directory iterator gives no fixed order, so the names are sorted before they are
			// compared.
			std::sort(files.begin(), files.end());
			EXPECT_EQ(files, c.files) << c.typed;
			EXPECT_TRUE(std::filesystem::is_empty(static_cast<const std::string &>(data / "Saves/sub"))) << c.typed;
			if (c.error)
			{
				EXPECT_EQ(LabelTexts(engine.activeWindow), (std::vector<String>{ "Error", StringFromUtf8(c.error) })) << c.typed;
				// A refused renaming must leave the whole data folder as it was, contents
				// included.
				EXPECT_EQ(Snapshot(data.Path()), before) << c.typed;
				Key(ui::KeyReturn);
			}
			else if (std::string(c.typed) != "keep")
			{
				FinishTasks();
				// As after a delete, the new listing is not filtered: both saves are shown while
				// the box still says "st".
				EXPECT_EQ(browser->saveButtons.size(), 2u) << c.typed;
				EXPECT_EQ(browser->searchBox->GetText(), String("st")) << c.typed;
			}
			EXPECT_EQ(engine.activeWindow, browser) << c.typed;
			Key(ui::KeyEscape);
		}
	}

	TEST_F(FileBrowserTest, DeletingTouchesOnlyTheListedEntry)
	{
		TestDirectory outside;
		PutFile(outside / "precious.cps", "keep me");
		Platform::MakeDirectory("Saves");
		PutSave("castle.cps");
		// The link's target lies outside the folder, which shows whether a delete removes the link
		// or follows it.
		ASSERT_EQ(symlink((outside / "precious.cps").c_str(), (data / "Saves/link.cps").c_str()), 0);
		// A folder whose name ends like a save is listed too, which is why three entries are
		// expected.
		std::filesystem::create_directory(static_cast<const std::string &>(data / "Saves/folder.cps"));
		PutFile(data / "Saves/folder.cps/inner.cps", "inner");
		Open();
		ASSERT_EQ(browser->saves.size(), 3u);
		for (auto *name : { "link", "folder" })
		{
			// Looked up afresh each time, since a delete shifts the places of the entries after
			// it.
			auto names = ShownNames();
			auto index = std::find(names.begin(), names.end(), StringFromUtf8(name)) - names.begin();
			// A name that is not found gives an index equal to the size, which is stopped here
			// before DeleteSave gets it.
			ASSERT_LT(size_t(index), names.size()) << name;
			browser->DeleteSave(int(index));
			Key(ui::KeyReturn);
			FinishTasks();
		}
		EXPECT_FALSE(Exists(data / "Saves/link.cps"));
		// The link is gone but its target is untouched, and the folder keeps its file: a delete
		// does not reach into folders.
		EXPECT_EQ(TakeFile(outside / "precious.cps"), "keep me");
		EXPECT_EQ(TakeFile(data / "Saves/folder.cps/inner.cps"), "inner");
		EXPECT_EQ(TakeFile(data / "Saves/castle.cps"), SaveBytes());
	}

	TEST_F(FileBrowserTest, ClosingDuringAListingLeavesTheTaskToEndAlone)
	{
		PutSave("castle.cps");
		browser = new FileBrowserActivity("Saves/", [this](std::unique_ptr<SaveFile> file) { opened.push_back(std::move(file)); });
		// A tick alone, not FinishTasks, so the listing has started but is still held when the
		// browser closes.
		Frame();
		ASSERT_EQ(threads.jobs.size(), 1u);
		Key(ui::KeyEscape);
		EXPECT_EQ(engine.activeWindow, base);
		// The browser is gone; its listing ends afterwards and frees itself.
		threads.RunAll();
		Frame();
		// The late result has no window to go to and must not reach the callback either.
		EXPECT_TRUE(opened.empty());
	}
}
