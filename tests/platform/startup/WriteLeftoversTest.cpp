/*
 * Checks which abandoned temporary files are cleared from a data folder, with one table of paths
 * driving each test. A test plants the whole table in a fresh directory, runs the clearing
 * directly or through its background object, then compares what is left with the table. The
 * planted tree must be complete before a lock is taken or a clearing starts, since both work on
 * files that already exist.
 */
#include "platform/WriteLeftovers.h"
#include "platform/TestDirectory.h"
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace
{
	struct Entry
	{
		const char *path;
		// True if the file must go when no writer holds it; a locked one stays regardless.
		bool cleared;
	};

	// Of each folder the program writes into: abandoned temporary files of its own kinds go,
	// a user's look-alikes and everything behind a link to a folder stay.
	const Entry entries[] = {
		{ "vorlix.pref.temp.00001", true },
		{ "vorlix.credentials.temp.00002", true },
		{ "autorun.lua.temp.00003", true },
		{ "autorun.lua.bak.temp.00004", true },
		{ "autorun.lua.bak.12.temp.00005", true },
		{ "crash.log.temp.00006", true },
		{ "screenshot 2024-05-01 13.45.10.png.temp.00007", true },
		{ "screenshot 2024-05-01 13.45.10 (2).ppm.temp.00008", true },
		{ "notes.txt.temp.00009", false },
		{ "save.cps.temp.00010", false },
		{ "autorun.lua.bak.x.temp.00011", false },
		{ "screenshot 1.bmp.temp.00012", false },
		{ "vorlix.pref.temp.123", false },
		{ "Saves/castle.cps.temp.00013", true },
		{ "Saves/castle.cps.temp.0001x", false },
		{ "Saves/notes.txt.temp.00014", false },
		{ "Saves/deep/er/tower.cps.temp.00015", true },
		{ "Saves/deep/notes.temp.00016", false },
		{ "stamps/0123456789.stm.temp.00017", true },
		{ "stamps/stamps.json.temp.00018", true },
		{ "stamps/mine.txt.temp.00019", false },
		{ "stamps/sub/x.stm.temp.00020", false },
		{ "recordings/1700000000/frame_000000.ppm.temp.00021", true },
		{ "recordings/1700000000/frame_1000000.ppm.temp.00022", true },
		{ "recordings/1700000000/frame_00001.ppm.temp.00023", false },
		{ "recordings/1700000000/other.ppm.temp.00024", false },
		{ "recordings/frame_000000.ppm.temp.00025", false },
		{ "recordings/mine/frame_000000.ppm.temp.00026", false },
		{ "elsewhere/x.cps.temp.00027", false },
		{ "elsewhere/frame_000000.ppm.temp.00028", false },
	};

	void MakeFolders(const TestDirectory &data)
	{
		// Parents come before their children, because MakeDirectory fails when the parent is
		// missing.
		for (auto folder : { "Saves", "Saves/deep", "Saves/deep/er", "stamps", "stamps/sub", "recordings", "recordings/1700000000",
		                     "recordings/mine", "elsewhere" })
		{
			ASSERT_TRUE(Platform::MakeDirectory(data / folder));
		}
		// Links to a folder of leftovers, under names the clearing enters: none is followed.
		ASSERT_EQ(symlink((data / "elsewhere").c_str(), (data / "Saves/linked").c_str()), 0);
		// The link's target holds "frame_000000.ppm.temp.00028", which would match in a recording
		// folder, as "x.cps.temp.00027" would under Saves. Both are marked as kept, so following
		// either link fails the test.
		ASSERT_EQ(symlink((data / "elsewhere").c_str(), (data / "recordings/1700000001").c_str()), 0);
		for (auto &entry : entries)
		{
			PutFile(data / entry.path, "x");
		}
	}

	void ExpectCleared(const TestDirectory &data, const char *liveWriter)
	{
		for (auto &entry : entries)
		{
			// Compared by content, so an empty liveWriter matches no entry and the table alone
			// decides.
			bool kept = !entry.cleared || entry.path == std::string_view(liveWriter);
			EXPECT_EQ(Exists(data / entry.path), kept) << entry.path;
		}
	}

	// A writer still at work holds its temporary file locked.
	class LiveWriter
	{
	public:
		explicit LiveWriter(const ByteString &path) : fd(open(path.c_str(), O_RDONLY))
		{
			// The lock belongs to this open of the file, so another open conflicts with it even
			// within the same process. Closing fd releases it.
			flock(fd, LOCK_EX);
		}

		~LiveWriter()
		{
			close(fd);
		}

	private:
		int fd;
	};

	TEST(WriteLeftoversTest, TheDataFolderLosesItsOwnLeftoversAlone)
	{
		TestDirectory data;
		MakeFolders(data);
		const char *live = "Saves/deep/er/tower.cps.temp.00015";
		// Opened without creating, so the file must be planted first. The lock lasts until the
		// test ends, past the clearing and the check.
		LiveWriter writer(data / live);
		Platform::RemoveWriteLeftoversUnder(data.Path(), DataFolderWrites());
		ExpectCleared(data, live);
	}

	// The clearing runs beside its starter, which goes on at once.
	TEST(WriteLeftoversTest, TheClearingRunsOnAThreadOfItsOwn)
	{
		TestDirectory data;
		MakeFolders(data);
		WriteLeftoverClearing clearing(data.Path());
		// Looks only at entries due to go; the ones that must stay are checked after the wait.
		auto done = [&data] {
			return std::none_of(std::begin(entries), std::end(entries), [&data](const Entry &entry) {
				return entry.cleared && Exists(data / entry.path);
			});
		};
		// The deadline turns a clearing that never finishes into failed expectations below instead
		// of an endless wait.
		auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
		while (!done() && std::chrono::steady_clock::now() < giveUp)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		ExpectCleared(data, "");
	}

	TEST(WriteLeftoversTest, AStopEndsTheClearingBetweenTwoEntries)
	{
		TestDirectory data;
		MakeFolders(data);
		std::stop_source stop;
		// Requested before the call, so the outcome doesn't depend on timing: even
		// "vorlix.pref.temp.00001", otherwise cleared, must remain.
		stop.request_stop();
		Platform::RemoveWriteLeftoversUnder(data.Path(), DataFolderWrites(), stop.get_token());
		for (auto &entry : entries)
		{
			EXPECT_TRUE(Exists(data / entry.path)) << entry.path;
		}
	}
}
