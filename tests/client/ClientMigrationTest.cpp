// Moving an older installation's data into the shared folder: what moves, what stays and
// what the user is told.
#include "ClientTestSupport.h"
#include <algorithm>

namespace
{
	class ClientMigrationTest : public ClientTest
	{
	protected:
		// The client is started before the folders exist, so nothing in them takes part in its
		// start. Parents are listed ahead of their children, which lets each call create a single
		// level. A failed ASSERT here makes gtest skip the test body.
		void SetUp() override
		{
			ClientTest::SetUp();
			Start("{}");
			InitializeOffline();
			for (auto folder : { "old", "old/stamps", "old/Saves", "shared", "shared/stamps" })
			{
				ASSERT_TRUE(Platform::MakeDirectory(directory / folder));
			}
		}

		// The source goes in without a closing slash and the destination with one. The first test
		// expects both to be logged with a slash, so the two forms have to be treated alike.
		String Migrate()
		{
			return client->MigrateDataDirectory(directory / "old", directory / "shared/");
		}

		// The log is written into the old folder, so this has something to read only after Migrate
		// has run.
		std::string Log()
		{
			return TakeFile(directory / "old/migrationlog.txt");
		}
	};

	bool Contains(const String &text, const char *part)
	{
		return StringToUtf8(text).find(part) != std::string::npos;
	}
}

TEST_F(ClientMigrationTest, NothingToMigrateSaysSoAndMovesNothing)
{
	EXPECT_EQ(Migrate(), "Nothing to migrate. This button is used to migrate data from pre-96.0 VLX installations to the shared directory");
	EXPECT_EQ(Log(), "Running migration of data from " + directory / "old/" + " to " + directory / "shared/" + "\nNothing to migrate.");
}

TEST_F(ClientMigrationTest, ADuplicateStampIsSkippedAndStaysBehind)
{
	// Both files share a name but differ in content, so the reads below can tell a skipped file
	// from one that was overwritten or moved.
	PutFile(directory / "old/stamps/0000000a00.stm", "old");
	PutFile(directory / "shared/stamps/0000000a00.stm", "shared");
	auto result = Migrate();
	EXPECT_TRUE(Contains(result, "\nStamps: \bt0 migratated\x0E, \br0 failed\x0E, 1 skipped (duplicate)")) << StringToUtf8(result);
	EXPECT_EQ(TakeFile(directory / "old/stamps/0000000a00.stm"), "old");
	EXPECT_EQ(TakeFile(directory / "shared/stamps/0000000a00.stm"), "shared");
	auto log = Log();
	EXPECT_NE(log.find("skipping " + directory / "old/stamps/0000000a00.stm(already exists)\n"), std::string::npos) << log;
	// The skipped file keeps old/stamps from being empty, so the folder cannot be removed and the
	// log has to say so.
	EXPECT_NE(log.find("failed to delete stamps\n"), std::string::npos) << log;
}

TEST_F(ClientMigrationTest, MovedFilesJoinTheSharedFolderAndTheStampOrder)
{
	PutFile(directory / "old/stamps/0000000b00.stm", "stamp");
	PutFile(directory / "old/stamps/stamps.json", "{}");
	PutFile(directory / "old/Saves/castle.cps", "save");
	PutFile(directory / "old/my screenshot 1.png", "png");
	PutFile(directory / "old/autorun.lua", "print()");
	PutFile(directory / "old/vorlix.pref", "{}");
	// Only this file exists on both sides. The differing content shows that the shared copy wins
	// and is not merged or replaced.
	PutFile(directory / "shared/vorlix.pref", "{\"Scale\": 2}");
	auto result = Migrate();
	EXPECT_TRUE(Contains(result, "\nStamps: \bt1 migratated\x0E, \br0 failed\x0E")) << StringToUtf8(result);
	EXPECT_TRUE(Contains(result, "\nSaves: \bt1 migratated\x0E, \br0 failed\x0E")) << StringToUtf8(result);
	EXPECT_TRUE(Contains(result, "\nScreenshots: \bt1 migratated")) << StringToUtf8(result);
	EXPECT_TRUE(Contains(result, "\nautorun.lua migrated")) << StringToUtf8(result);
	EXPECT_TRUE(Contains(result, "\nvorlix.pref skipped (already exists)")) << StringToUtf8(result);
	// The duplicate part of the summary appears only when something was skipped, as in the test
	// above.
	EXPECT_FALSE(Contains(result, "skipped (duplicate)"));
	EXPECT_EQ(TakeFile(directory / "shared/stamps/0000000b00.stm"), "stamp");
	EXPECT_EQ(TakeFile(directory / "shared/Saves/castle.cps"), "save");
	EXPECT_EQ(TakeFile(directory / "shared/my screenshot 1.png"), "png");
	EXPECT_EQ(TakeFile(directory / "shared/vorlix.pref"), "{\"Scale\": 2}");
	EXPECT_TRUE(Platform::Stat(directory / "old/vorlix.pref"));
	// The old order file goes; the emptied folders go too.
	EXPECT_FALSE(Platform::Stat(directory / "old/stamps/stamps.json"));
	EXPECT_TRUE(Platform::DirectoryList(directory / "old/stamps").empty());
	// The same client is asked without a restart or an explicit rescan, so the migration itself
	// must have brought the list up to date.
	auto stamps = client->GetStamps();
	EXPECT_NE(std::find(stamps.begin(), stamps.end(), "0000000b00"), stamps.end());
	// Relative paths such as stamps/ resolve in the shared folder from here on.
	EXPECT_EQ(Platform::GetCwd(), directory / "shared");
	EXPECT_NE(Log().find("\n\nMigration complete. Results: "), std::string::npos);
}
