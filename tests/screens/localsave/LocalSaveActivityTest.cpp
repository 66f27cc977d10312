/*
 * Drives the dialogue that saves a world to the computer through simulated input, and checks both
 * the screen and the files left behind. The fixture builds a one-particle world, opens the
 * dialogue on it and collects the files that its callback hands back, so a test can compare the
 * active window, the collected files and the "Saves" folder. Paths given to the client are
 * relative while the file helpers start at the data folder, and both have to name the same place.
 * A last test calls the name check directly, without a dialogue.
 */
#include "../LocalScreenTestSupport.h"
#include "../../simulation/SimulationTestSupport.h"
#include "../../client/KilledWriterSupport.h"
#include "client/Client.h"
#include "client/save/SaveFile.h"
#include "client/ThumbnailTask.h"
#include "graphics/VideoBuffer.h"
#include "interface/ConfirmPrompt.h"
#include "interface/ErrorMessage.h"
#include "screens/localsave/LocalSaveActivity.h"
#include "screens/localsave/SaveName.h"
#include "simulation/ElementNumbers.h"
#include <ctime>

namespace local_screens_test
{
	class LocalSaveTest : public LocalScreenTest
	{
	protected:
		void SetUp() override
		{
			LocalScreenTest::SetUp();
			// Saves with particles name their elements from the catalog.
			TestCatalog();
			StartClient();
		}

		// The world to save: one particle, so that the file says which save it is.
		std::unique_ptr<SaveFile> World(const ByteString &fileName = ByteString(), const String &displayName = String())
		{
			auto save = std::make_unique<GameSave>(Vec2<int>(4, 4));
			// The old count is the index and the count then goes up: an empty save has 0, so the
			// particle goes into slot 0 and the count becomes 1, the number that the tests look
			// for after loading.
			auto &dust = save->particles[size_t(save->particleCount++)];
			dust.type = PT_DUST;
			dust.x = 3;
			dust.y = 3;
			auto file = std::make_unique<SaveFile>(fileName);
			file->SetDisplayName(displayName);
			file->SetGameSave(std::move(save));
			return file;
		}

		// The callback keeps each saved file in the list below, so a test that opens the dialogue
		// repeatedly has to clear the list before it counts again. One frame runs before the
		// pointer is returned.
		LocalSaveActivity *Open(std::unique_ptr<SaveFile> file)
		{
			dialogue = new LocalSaveActivity(*client, std::move(file), [this](std::unique_ptr<SaveFile> file) { saved.push_back(std::move(file)); });
			Frame();
			return dialogue;
		}

		// Sends Return rather than clicking the button, so the key reaches whichever window is
		// active: the dialogue has to be on top when this is called.
		void SaveAs(const String &name)
		{
			dialogue->fileNameBox->SetText(name);
			Key(ui::KeyReturn);
		}

		// Overwritten by each Open and not reset when the dialogue closes, so read its members
		// only while it is open.
		LocalSaveActivity *dialogue = nullptr;
		std::vector<std::unique_ptr<SaveFile>> saved;
	};

	TEST_F(LocalSaveTest, LaysOutTheNameBoxAndTheTwoButtons)
	{
		Open(World("Saves/castle.cps", "castle"));
		EXPECT_EQ(dialogue->size, Vec2<int>(220, 200));
		EXPECT_EQ(dialogue->position, Vec2<int>((629 - 220) / 2, (424 - 200) / 2));
		EXPECT_EQ(LabelTexts(dialogue), (std::vector<String>{ "Save to computer:" }));
		EXPECT_EQ(dialogue->fileNameBox->GetText(), String("castle"));
		EXPECT_EQ(dialogue->fileNameBox->placeholder, String("[filename]"));
		EXPECT_EQ(dialogue->focusedComponent, dialogue->fileNameBox);
		EXPECT_EQ(dialogue->cancelButton->position, Vec2<int>(0, 184));
		EXPECT_EQ(dialogue->cancelButton->size, Vec2<int>(145, 16));
		EXPECT_EQ(dialogue->okayButton->buttonText, String("Save"));
		EXPECT_EQ(dialogue->okayButton->position, Vec2<int>(144, 184));
		EXPECT_EQ(dialogue->okayButton->size, Vec2<int>(76, 16));
		ASSERT_TRUE(dialogue->picture);
		EXPECT_EQ(dialogue->picture->Size(), Vec2<int>(200, 200));
	}

	TEST_F(LocalSaveTest, NamesAreCheckedThenWrittenIntoSaves)
	{
		struct Case
		{
			const char *typed;
			const char *error;
			const char *path;
		};
		// A refusal comes from a slash or a leading dot, and an empty name has a message of its
		// own. A backslash is an ordinary character, so "a\b" is kept whole, and the extension is
		// appended even to a name that already ends in it: "a.cps" becomes "a.cps.cps".
		const Case cases[] = {
			{ "my/save", "Invalid filename.", nullptr },
			{ ".hidden", "Invalid filename.", nullptr },
			{ ".cps", "Invalid filename.", nullptr },
			{ "..\\x", "Invalid filename.", nullptr },
			{ "../x", "Invalid filename.", nullptr },
			{ "", "You must specify a filename.", nullptr },
			{ " ", nullptr, "Saves/ .cps" },
			{ "a.b", nullptr, "Saves/a.b.cps" },
			{ "a\\b", nullptr, "Saves/a\\b.cps" },
			{ "a.cps", nullptr, "Saves/a.cps.cps" },
			{ "\xc3\xa9t\xc3\xa9", nullptr, "Saves/\xc3\xa9t\xc3\xa9.cps" },
		};
		for (auto &c : cases)
		{
			// Starts each case without a folder, so that no earlier file brings up the overwrite
			// question and the count of one file below holds.
			std::filesystem::remove_all(static_cast<const std::string &>(data / "Saves"));
			auto before = Snapshot(data.Path());
			Open(World());
			SaveAs(StringFromUtf8(c.typed));
			if (c.error)
			{
				EXPECT_EQ(LabelTexts(engine.activeWindow), (std::vector<String>{ "Error", StringFromUtf8(c.error) })) << c.typed;
				Key(ui::KeyReturn);
				EXPECT_EQ(engine.activeWindow, dialogue) << c.typed;
				EXPECT_EQ(dialogue->fileNameBox->GetText(), StringFromUtf8(c.typed));
				EXPECT_EQ(Snapshot(data.Path()), before) << c.typed;
				EXPECT_TRUE(saved.empty());
				Key(ui::KeyEscape);
				continue;
			}
			EXPECT_EQ(engine.activeWindow, base) << c.typed;
			ASSERT_EQ(saved.size(), 1u) << c.typed;
			EXPECT_EQ(saved[0]->GetName(), c.path);
			EXPECT_EQ(saved[0]->GetDisplayName(), StringFromUtf8(c.typed));
			auto written = Client::LoadSaveFile(c.path);
			ASSERT_TRUE(written && written->GetGameSave()) << c.typed;
			EXPECT_EQ(written->GetGameSave()->particleCount, 1);
			auto names = Snapshot(data / "Saves");
			EXPECT_EQ(names.size(), 1u) << c.typed;
			saved.clear();
		}
	}

	// Every name saved for the first time is a new file: a writer killed inside one leaves
	// nothing under the name or the whole save.
	TEST_F(LocalSaveTest, WriterKilledInsideANewSaveLeavesNothingOrTheWholeSave)
	{
		using namespace killed_writer;
		int landed = 0;
		for (int round = 0; round < 12 && landed < 2; round++)
		{
			// Counts the calls within a round, giving names such as "round3-0" and "round3-1". A
			// repeated name would bring up the overwrite question instead of writing a new file.
			int next = 0;
			bool inside = KillOnceATemporaryAppears("Saves", ".cps", [&] {
				auto file = std::make_unique<SaveFile>(ByteString());
				file->SetGameSave(FullDustSave());
				Open(std::move(file));
				SaveAs(StringFromUtf8("round" + std::to_string(round) + "-" + std::to_string(next++)));
			});
			landed += inside;
			auto names = Platform::DirectorySearch("Saves", "", { ".cps" });
			for (auto &name : names)
			{
				EXPECT_EQ(ParticlesOf("Saves/" + name), fullWorldParticles) << name;
			}
		}
		// Without a kill inside a write the checks above would prove nothing, so at least one has
		// to land before the rounds run out.
		EXPECT_GT(landed, 0) << "no kill landed inside the write of a save";
	}

	TEST_F(LocalSaveTest, TheFileCarriesALocalSaveRecord)
	{
		Open(World());
		// Taken before the save, and compared with a second reading after it, so the date is
		// bounded without a fixed clock.
		auto start = std::time(nullptr);
		SaveAs("castle");
		auto written = Client::LoadSaveFile("Saves/castle.cps");
		ASSERT_TRUE(written && written->GetGameSave());
		auto &authors = written->GetGameSave()->authors;
		EXPECT_EQ(authors["type"].asString(), "localsave");
		EXPECT_EQ(authors["title"].asString(), "Saves/castle.cps");
		EXPECT_EQ(authors["username"].asString(), "");
		ASSERT_TRUE(authors["date"].isUInt64());
		EXPECT_GE(authors["date"].asUInt64(), std::uint64_t(start));
		EXPECT_LE(authors["date"].asUInt64(), std::uint64_t(std::time(nullptr)));
		ASSERT_EQ(saved.size(), 1u);
		EXPECT_EQ(saved[0]->GetGameSave()->authors["type"].asString(), "localsave");
	}

	TEST_F(LocalSaveTest, AnExistingNameAsksBeforeReplacing)
	{
		Platform::MakeDirectory("Saves");
		// Not a readable save, so loading one particle from this path at the end proves that the
		// file was replaced.
		PutFile(data / "Saves/a.cps", "the old bytes");
		Open(World("Saves/a.cps", "a"));
		// The box already holds "a" from the display name, so Return alone saves.
		Key(ui::KeyReturn);
		auto *prompt = dynamic_cast<ConfirmPrompt *>(engine.activeWindow);
		ASSERT_TRUE(prompt);
		EXPECT_EQ(LabelTexts(prompt), (std::vector<String>{ "Overwrite file", "Are you sure you wish to overwrite\nSaves/a.cps" }));
		EXPECT_EQ(prompt->okayButton->buttonText, String("Confirm"));
		Key(ui::KeyEscape);
		EXPECT_EQ(engine.activeWindow, dialogue);
		EXPECT_EQ(TakeFile(data / "Saves/a.cps"), "the old bytes");
		EXPECT_TRUE(saved.empty());

		Key(ui::KeyReturn);
		Key(ui::KeyReturn);
		Frame();
		EXPECT_EQ(engine.activeWindow, base);
		ASSERT_EQ(saved.size(), 1u);
		auto written = Client::LoadSaveFile("Saves/a.cps");
		ASSERT_TRUE(written && written->GetGameSave());
		EXPECT_EQ(written->GetGameSave()->particleCount, 1);
	}

	// Every name the folder takes saves, new and (after the question) replaced, with nothing
	// left beside it; a name one byte too long is refused with the write's error.
	TEST_F(LocalSaveTest, NamesUpToTheFolderLimitSave)
	{
		Platform::MakeDirectory("Saves");
		if (pathconf("Saves", _PC_NAME_MAX) != 255)
		{
			GTEST_SKIP() << "the lengths below are those of a folder that takes names of 255 bytes";
		}
		// Bytes of the file name, ".cps" included.
		for (size_t length : { 5, 200, 244, 245, 250, 255 })
		{
			for (bool existing : { false, true })
			{
				SCOPED_TRACE(std::to_string(length) + (existing ? " bytes, replaced" : " bytes, new"));
				// The extension takes four bytes: a length of 5 leaves one letter and 255 leaves
				// 251. The refused name after the loop has 252 letters, 256 bytes in all.
				ByteString typed(length - 4, 'n');
				ByteString path = "Saves/" + typed + ".cps";
				if (existing)
				{
					PutFile(data / path, "the old bytes");
				}
				Open(World());
				SaveAs(StringFromUtf8(typed));
				if (existing)
				{
					ASSERT_TRUE(dynamic_cast<ConfirmPrompt *>(engine.activeWindow));
					Key(ui::KeyReturn);
					Frame();
				}
				EXPECT_EQ(engine.activeWindow, base);
				ASSERT_EQ(saved.size(), 1u);
				EXPECT_EQ(saved[0]->GetName(), path);
				auto written = Client::LoadSaveFile(path);
				ASSERT_TRUE(written && written->GetGameSave());
				EXPECT_EQ(written->GetGameSave()->particleCount, 1);
				// One entry means that the write left no temporary file next to the save.
				EXPECT_EQ(Snapshot(data / "Saves").size(), 1u);
				saved.clear();
				// A file left here would be a second entry in the next round's count, and would
				// spoil the check for an empty folder at the end.
				Platform::RemoveFile(path);
			}
		}
		Open(World());
		SaveAs(StringFromUtf8(ByteString(252, 'n')));
		EXPECT_EQ(LabelTexts(engine.activeWindow), (std::vector<String>{ "Error", "Unable to write save file." }));
		EXPECT_TRUE(saved.empty());
		EXPECT_TRUE(Snapshot(data / "Saves").empty());
	}

	TEST_F(LocalSaveTest, EscapeCancelsAndAPressOutsideDoesNothing)
	{
		Open(World());
		dialogue->fileNameBox->SetText("castle");
		// The dialogue starts at (204, 112), so this point lies outside it.
		ClickAt({ 5, 5 });
		Frame();
		EXPECT_EQ(engine.activeWindow, dialogue);
		Key(ui::KeyEscape);
		EXPECT_EQ(engine.activeWindow, base);
		EXPECT_TRUE(saved.empty());
		EXPECT_FALSE(Exists(data / "Saves"));

		Open(World());
		Click(dialogue->cancelButton);
		EXPECT_EQ(engine.activeWindow, base);
		EXPECT_TRUE(saved.empty());
	}

	TEST_F(LocalSaveTest, AFailedStepSaysWhyAndKeepsTheDialogueOpen)
	{
		struct Case
		{
			const char *name;
			bool withWorld;
			// "Saves" is a file, so that nothing can be written under it.
			bool savesIsAFile;
			const char *error;
		};
		const Case cases[] = {
			{ "no world", false, false, "Unable to serialize game data." },
			{ "saves as a file", true, true, "Unable to write save file." },
		};
		for (auto &c : cases)
		{
			std::filesystem::remove_all(static_cast<const std::string &>(data / "Saves"));
			if (c.savesIsAFile)
			{
				PutFile(data / "Saves", "a file where the folder should be");
			}
			auto file = World();
			if (!c.withWorld)
			{
				// Takes the world out again, so the save fails at serialising and no file appears.
				file->SetGameSave(nullptr);
			}
			Open(std::move(file));
			SaveAs("castle");
			EXPECT_EQ(LabelTexts(engine.activeWindow), (std::vector<String>{ "Error", StringFromUtf8(c.error) })) << c.name;
			Key(ui::KeyReturn);
			EXPECT_EQ(engine.activeWindow, dialogue) << c.name;
			if (c.savesIsAFile)
			{
				EXPECT_EQ(TakeFile(data / "Saves"), "a file where the folder should be");
			}
			EXPECT_FALSE(Exists(data / "Saves/castle.cps")) << c.name;
			EXPECT_TRUE(saved.empty()) << c.name;
			Key(ui::KeyEscape);
		}
	}

	TEST_F(LocalSaveTest, ThePreviewAppearsBelowTheNameOnceDrawn)
	{
		Open(World());
		EXPECT_EQ(dialogue->thumbnail, nullptr);
		// The task exists after the first frame, but its picture arrives only once FinishTasks has
		// run.
		EXPECT_EQ(ThumbnailTask::LiveCount(), 1);
		FinishTasks();
		EXPECT_EQ(dialogue->thumbnailTask, nullptr);
		EXPECT_EQ(ThumbnailTask::LiveCount(), 0);
		// The picture is blended at the screen's corner: its arrow is green there.
		auto arrow = PixelAt(100, 110);
		// The shift binds tighter than the mask: bits 8 to 15 are green, and 16 to 23 on the next
		// line are red.
		EXPECT_GT(int(arrow >> 8 & 0xFF), 150);
		EXPECT_LT(int(arrow >> 16 & 0xFF), 100);
	}

	TEST_F(LocalSaveTest, ClosingBeforeThePreviewLeavesNoTask)
	{
		Open(World());
		ASSERT_EQ(ThumbnailTask::LiveCount(), 1);
		Key(ui::KeyEscape);
		EXPECT_EQ(engine.activeWindow, base);
		// The queued work runs only now, after the dialogue has closed; the count has to drop to
		// zero without the dialogue there to take the result.
		threads.RunAll();
		EXPECT_EQ(ThumbnailTask::LiveCount(), 0);
	}

	TEST(SaveNameTest, RefusesSlashesAndLeadingDotsOnly)
	{
		// An empty name passes here, and the dialogue refuses it with a message of its own.
		for (auto *name : { "castle", "a.b", "a\\b", " ", "", "x.", "\xc3\xa9" })
		{
			EXPECT_TRUE(IsAcceptableSaveName(StringFromUtf8(name))) << name;
		}
		// The name "..\x" fails for its leading dot, not for the backslash, which "a\b" above
		// shows to be accepted.
		for (auto *name : { "/", "a/b", "../x", ".", "..", ".x", "..\\x", "x/" })
		{
			EXPECT_FALSE(IsAcceptableSaveName(StringFromUtf8(name))) << name;
		}
	}
}
