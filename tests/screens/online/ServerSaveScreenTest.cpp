// The upload form and the immediate upload against the loopback server: the title and the
// publish box by whose save it is, the checks before sending, the author record, the
// server's id or its refusal, the network failing it, and leaving while an upload waits.
#include "OnlineScreenTestSupport.h"
#include "client/SaveInfo.h"
#include "interface/Checkbox.h"
#include "interface/ConfirmPrompt.h"
#include "interface/SaveIDMessage.h"
#include "interface/Textbox.h"
#include "screens/save/ServerSaveActivity.h"
#include <map>
#include <string>

using namespace online_test;

namespace
{
	// Fixture for both forms of the upload activity. The completion callback moves the finished
	// save into uploaded, so tests wait for that pointer to become non-null and then inspect what
	// came back.
	class ServerSaveScreenTest : public OnlineScreenTest
	{
	protected:
		void SetUp() override
		{
			OnlineScreenTest::SetUp();
			// Closes whichever upload activity is still active and does nothing when it has
			// already gone, so a test may call it early and again later.
			closeScreens = [this] {
				if (auto *activity = Active<ServerSaveActivity>())
				{
					engine.CloseWindow(activity);
					delete activity;
				}
			};
		}

		// Save 77 by author, published, with a world.
		std::unique_ptr<SaveInfo> MakeSave(const ByteString &author = "Alice", bool published = true)
		{
			// The signed-in user in these tests is Alice, so the default author makes this the
			// user's own save. Passing another name makes it somebody else's.
			auto save = std::make_unique<SaveInfo>(77, 0, 0, 0, 0, 0, author, String("Castle"), String("Sand"), published, std::list<ByteString>{});
			// The upload writes its author record into this world, and the tests read it back
			// through GetGameSave.
			save->SetGameSave(std::make_unique<GameSave>(Vec2<int>(XCELLS, YCELLS)));
			return save;
		}

		ServerSaveActivity *OpenForm(std::unique_ptr<SaveInfo> save)
		{
			// The pointer from new is dropped on purpose. The activity is looked up again as the
			// active window, and the result is null if it did not come up, which is why callers
			// assert it.
			new ServerSaveActivity(std::move(save), [this](std::unique_ptr<SaveInfo> uploaded) { this->uploaded = std::move(uploaded); });
			return Active<ServerSaveActivity>();
		}

		ServerSaveActivity *UploadAtOnce(std::unique_ptr<SaveInfo> save)
		{
			// The extra true selects the upload that starts at once, without showing a form to
			// fill in.
			new ServerSaveActivity(std::move(save), true, [this](std::unique_ptr<SaveInfo> uploaded) { this->uploaded = std::move(uploaded); });
			return Active<ServerSaveActivity>();
		}

		int Uploads()
		{
			int count = 0;
			for (auto &entry : Arrived())
			{
				// The comparison adds 1 for a POST to the upload address and 0 for any other
				// request the server has logged.
				count += entry["method"].asString() == "POST" && entry["target"].asString() == "/Save.api";
			}
			return count;
		}

		// Closes the message on top, which the screens do not keep.
		void CloseMessage()
		{
			// The pointer is taken before closing because CloseWindow changes activeWindow.
			// Closing does not free the window, so the delete has to follow it.
			auto *message = engine.activeWindow;
			engine.CloseWindow(message);
			delete message;
		}

		// Set by the completion callback only. It stays null after a refusal, a network failure or
		// an abandoned upload.
		std::unique_ptr<SaveInfo> uploaded;
	};
}

// A save of one's own keeps its publish state, while Bob's published save opens with the box
// unticked, so nothing of his is republished by default.
TEST_F(ServerSaveScreenTest, TheTitleAndThePublishBoxFollowWhoseSaveItIs)
{
	struct Case
	{
		const char *author;
		bool published;
		const char *title;
		bool publishTicked;
	};
	const Case cases[] = {
		{ "Alice", true, "Modify simulation properties:", true },
		{ "Alice", false, "Modify simulation properties:", false },
		{ "Bob", true, "Upload new simulation:", false },
	};
	StartScreens(true);
	// Without the loopback server there is nothing to upload to, so the test ends before it opens
	// a form.
	if (!server)
	{
		return;
	}
	for (auto &c : cases)
	{
		SCOPED_TRACE(c.author);
		auto *form = OpenForm(MakeSave(c.author, c.published));
		ASSERT_TRUE(form);
		EXPECT_EQ(form->titleLabel->GetText(), StringFromUtf8(c.title));
		EXPECT_EQ(form->publishedCheckbox->isChecked, c.publishTicked);
		EXPECT_FALSE(form->pausedCheckbox->isChecked);
		// One letter more: a new save.
		Type("s");
		EXPECT_EQ(form->nameField->GetText(), "Castles");
		EXPECT_EQ(form->titleLabel->GetText(), "Upload new simulation:");
		// The form has to go before the next row opens its own, so that the lookup by type finds
		// the new one.
		closeScreens();
	}
}

// An empty name is stopped by a message before a request is made. A long name is cut while typing:
// 51 letters go into the emptied field and the last one is dropped.
TEST_F(ServerSaveScreenTest, TheNameIsRequiredAndKeptToFiftyCharacters)
{
	StartScreens(true);
	if (!server)
	{
		return;
	}
	auto *form = OpenForm(MakeSave());
	ASSERT_TRUE(form);
	form->nameField->SetText(String());
	form->Save();
	ASSERT_TRUE(Active<ErrorMessage>());
	EXPECT_EQ(Texts(engine.activeWindow), (std::vector<String>{ "Error", "You must specify a save name." }));
	// With the message gone the form is active again and receives the typed letters.
	CloseMessage();
	for (int i = 0; i < 51; i++)
	{
		Type("x");
	}
	EXPECT_EQ(form->nameField->GetText().size(), 50u);
	// Neither the empty name nor the long typing reached the server.
	EXPECT_EQ(Uploads(), 0);
}

TEST_F(ServerSaveScreenTest, TheBoxesHoldWhatThePreviewShowsAndAnUploadSendsIt)
{
	struct Case
	{
		const char *name;
		// Both lengths count characters, not bytes. The second row's description is 3 << 20 =
		// 3145728 characters, of which 10000 are kept.
		size_t titleLength;
		size_t descriptionLength;
		// What the boxes hold, and so what an upload sends.
		size_t titleKept;
		size_t descriptionKept;
	};
	const Case cases[] = {
		{ "at the preview's bounds", 100, 10000, 100, 10000 },
		{ "far past them", 150, 3 << 20, 100, 10000 },
	};
	StartScreens(true);
	if (!server)
	{
		return;
	}
	for (auto &c : cases)
	{
		auto save = MakeSave();
		// This letter takes two bytes in UTF-8, so a limit counted in bytes would keep only half
		// of the 100 characters and fail the row.
		save->title = String(c.titleLength, U'\u00e9');
		save->description = String(c.descriptionLength, U'd');
		auto *form = OpenForm(std::move(save));
		ASSERT_TRUE(form) << c.name;
		EXPECT_EQ(form->nameField->GetText(), String(c.titleKept, U'\u00e9')) << c.name;
		EXPECT_EQ(form->descriptionField->GetText(), String(c.descriptionKept, U'd')) << c.name;
		// Cleared so that the wait below ends with this row's upload and not at once on the
		// previous row's result.
		uploaded.reset();
		form->Save();
		ASSERT_TRUE(FramesUntil([&] { return bool(uploaded); })) << c.name;
		// The window on top after a successful upload is the message with the new id.
		CloseMessage();
		auto arrived = Arrived();
		ASSERT_FALSE(arrived.empty()) << c.name;
		// Form parts by name. A part that was not sent reads as an empty string and so fails its
		// length check.
		std::map<std::string, std::string> sent;
		// The upload is the latest request, hence the last entry of the log.
		for (auto &part : arrived[arrived.size() - 1]["form"])
		{
			sent[part["name"].asString()] = part["text"].asString();
		}
		// The title is decoded first to count characters. The description is plain ASCII, where
		// bytes and characters agree.
		EXPECT_EQ(StringFromUtf8(sent["Name"]).size(), c.titleKept) << c.name;
		EXPECT_EQ(sent["Description"].size(), c.descriptionKept) << c.name;
	}
}

TEST_F(ServerSaveScreenTest, PublishingAnotherUsersSaveAsksFirst)
{
	StartScreens(true);
	if (!server)
	{
		return;
	}
	auto *form = OpenForm(MakeSave("Bob"));
	ASSERT_TRUE(form);
	// Ticked by hand, since the form leaves the box unticked for a save by another user.
	form->publishedCheckbox->isChecked = true;
	form->Save();
	auto *prompt = Active<ConfirmPrompt>();
	ASSERT_TRUE(prompt);
	auto texts = Texts(prompt);
	ASSERT_EQ(texts.size(), 2u);
	EXPECT_EQ(texts[0], "Publish");
	// Only the first 30 characters are compared, which is the sentence up to and including the
	// space after the author's name.
	EXPECT_EQ(texts[1].substr(0, 30), String("This save was created by Bob, "));
	Frame();
	Click(prompt->okayButton);
	ASSERT_TRUE(FramesUntil([&] { return bool(uploaded); }));
	// 4321 is the id in the server's reply. It replaces 77, and the save now belongs to the
	// signed-in user, not to Bob.
	EXPECT_EQ(uploaded->id, 4321);
	EXPECT_EQ(uploaded->userName, "Alice");
	EXPECT_TRUE(uploaded->published);
}

TEST_F(ServerSaveScreenTest, TheFormShowsTheNewIdAndWritesTheAuthorRecord)
{
	StartScreens(true);
	if (!server)
	{
		return;
	}
	auto *form = OpenForm(MakeSave());
	ASSERT_TRUE(form);
	form->pausedCheckbox->isChecked = true;
	// Return in the form starts the same upload as calling Save.
	engine.activeWindow->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
	// The button is off while the request is under way, which blocks a second upload by clicking.
	EXPECT_FALSE(form->saveButton->enabled);
	ASSERT_TRUE(FramesUntil([&] { return bool(uploaded); }));
	EXPECT_EQ(uploaded->id, 4321);
	ASSERT_TRUE(Active<SaveIDMessage>());
	auto *gameSave = uploaded->GetGameSave();
	ASSERT_TRUE(gameSave);
	// The ticked pause box travels inside the world, not as a field of the save.
	EXPECT_TRUE(gameSave->paused);
	auto &authors = gameSave->authors;
	EXPECT_EQ(authors["type"].asString(), "save");
	// The form's record holds 0, neither the 77 the save came with nor the 4321 of the reply. The
	// immediate upload differs here and keeps 77.
	EXPECT_EQ(authors["id"].asInt(), 0);
	EXPECT_EQ(authors["username"].asString(), "Alice");
	EXPECT_EQ(authors["title"].asString(), "Castle");
	EXPECT_EQ(authors["description"].asString(), "Sand");
	EXPECT_TRUE(authors["published"].asBool());
	// The date depends on when the test runs, so only a lower bound can be checked.
	EXPECT_GT(authors["date"].asInt64(), 1600000000);
	EXPECT_EQ(Uploads(), 1);
}

TEST_F(ServerSaveScreenTest, ARefusedUploadKeepsTheFormForAnotherTry)
{
	StartScreens(true);
	if (!server)
	{
		return;
	}
	// Makes the server answer the upload address with this plain text in place of an id, which the
	// activity must report as a refusal.
	Control("set", "/Save.api", "Save name not allowed", "&type=text/plain");
	auto *form = OpenForm(MakeSave());
	ASSERT_TRUE(form);
	Type("s");
	form->Save();
	ASSERT_TRUE(FramesUntil([&] { return Active<ErrorMessage>() != nullptr; }));
	auto texts = Texts(engine.activeWindow);
	ASSERT_EQ(texts.size(), 2u);
	EXPECT_EQ(texts[1].substr(0, 26), String("Upload failed with error:\n"));
	EXPECT_NE(StringToUtf8(texts[1]).find("Save name not allowed"), std::string::npos);
	// The form survives with its button on again and the typed name intact, so the user can
	// correct it and send once more.
	EXPECT_TRUE(form->saveButton->enabled);
	EXPECT_EQ(form->nameField->GetText(), "Castles");
	EXPECT_FALSE(uploaded);
}

TEST_F(ServerSaveScreenTest, TheImmediateUploadKeepsTheIdInItsRecordAndShowsNoId)
{
	StartScreens(true);
	if (!server)
	{
		return;
	}
	auto *activity = UploadAtOnce(MakeSave());
	ASSERT_TRUE(activity);
	EXPECT_EQ(Texts(activity), (std::vector<String>{ "Saving to server..." }));
	ASSERT_TRUE(FramesUntil([&] { return bool(uploaded); }));
	EXPECT_EQ(uploaded->id, 4321);
	// The record keeps the id from before the upload, although the save itself already carries the
	// server's 4321.
	EXPECT_EQ(uploaded->GetGameSave()->authors["id"].asInt(), 77);
	// One more frame lets the activity finish closing before the checks that no window of either
	// kind is left.
	Frame();
	EXPECT_FALSE(Active<SaveIDMessage>());
	EXPECT_FALSE(Active<ServerSaveActivity>());
}

TEST_F(ServerSaveScreenTest, LeavingDuringAStalledImmediateUploadEndsCleanly)
{
	StartScreens(true);
	if (!server)
	{
		return;
	}
	// The server keeps the reply back for ten seconds, so the upload is certain to be waiting when
	// the screen closes.
	Control("hold", "/Save.api", "", "&seconds=10");
	auto *activity = UploadAtOnce(MakeSave());
	ASSERT_TRUE(activity);
	// Waits for the request to arrive. Closing any earlier would test an upload that had not been
	// sent.
	ASSERT_TRUE(FramesUntil([&] { return Uploads() == 1; }));
	// The program ends: the window goes, then the request worker, which ends the request
	// the task waits on; the task then deletes itself with the save.
	closeScreens();
	manager.reset();
	// The abandoned upload must not run its completion callback.
	EXPECT_FALSE(uploaded);
}

// Runs the same test once for each way the network can fail, with both the form and the immediate
// upload.
class ServerSaveOfflineTest : public ServerSaveScreenTest, public testing::WithParamInterface<OfflineCase>
{
};

TEST_P(ServerSaveOfflineTest, BothFormsReportTheFailure)
{
	auto offline = GetParam();
	if (!StartOffline(offline, "/Save.api", true))
	{
		return;
	}
	auto *form = OpenForm(MakeSave());
	ASSERT_TRUE(form);
	form->Save();
	ASSERT_TRUE(FramesUntil([&] { return Active<ErrorMessage>() != nullptr; }));
	auto texts = Texts(engine.activeWindow);
	ASSERT_EQ(texts.size(), 2u);
	EXPECT_EQ(texts[1].substr(0, 26), String("Upload failed with error:\n"));
	EXPECT_NE(StringToUtf8(texts[1]).find(offline.text), std::string::npos) << StringToUtf8(texts[1]);
	CloseMessage();
	// The form stays open after a failure, so it is closed here before the immediate upload takes
	// its turn.
	closeScreens();

	if (offline.kind == Offline::stalledReply)
	{
		// The first hold may have run out by now.
		Control("hold", "/Save.api", "", "&seconds=30");
	}
	auto *activity = UploadAtOnce(MakeSave());
	ASSERT_TRUE(activity);
	ASSERT_TRUE(FramesUntil([&] { return Active<ErrorMessage>() != nullptr; }));
	texts = Texts(engine.activeWindow);
	ASSERT_EQ(texts.size(), 2u);
	EXPECT_EQ(texts[0], "Error");
	EXPECT_NE(StringToUtf8(texts[1]).find(offline.text), std::string::npos) << StringToUtf8(texts[1]);
	CloseMessage();
	// Unlike the form, the immediate upload has nothing to go back to, so it is gone once its
	// error message is closed.
	Frame();
	EXPECT_FALSE(Active<ServerSaveActivity>());
	EXPECT_FALSE(uploaded);
}

INSTANTIATE_TEST_SUITE_P(Offline, ServerSaveOfflineTest, testing::ValuesIn(offlineCases), [](const auto &info) {
	ByteString name = info.param.name;
	for (auto &c : name)
	{
		// Test names may hold only letters, digits and underscores, so other characters become
		// underscores. The cast keeps isalnum from getting a negative value, for which it is
		// undefined.
		c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
	}
	return name;
});
