// The built program clears at start what a writer killed in the middle of a new file left,
// though that name is never written again, and keeps what is not its own to clear.
#include "ProgramSupport.h"
#include "client/KilledWriterSupport.h"
#include "platform/TestDirectory.h"
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>

namespace
{
	using namespace e2e;

	TEST(LeftoversAtStartTest, AKilledWritersFileIsGoneAfterTheNextStart)
	{
		setenv("SDL_VIDEODRIVER", "dummy", 1);
		TestDirectory data;
		TestDirectory work;
		ByteString log = work / "program.log";
		PutFile(data / "vorlix.pref", R"({"AutoStartupRequest": false})");
		ASSERT_TRUE(Platform::MakeDirectory(data / "Saves"));

		// Each write in the child is the first and last of its name, like a new local save.
		const std::vector<char> bytes(8 << 20, 's');
		bool inside = false;
		for (int round = 0; round < 10 && !inside; round++)
		{
			int next = 0;
			inside = killed_writer::KillOnceATemporaryAppears(data / "Saves", ".cps", [&] {
				Platform::WriteFile(bytes, data / ("Saves/once-" + std::to_string(round) + "-" + std::to_string(next++) + ".cps"));
			});
		}
		ASSERT_TRUE(inside) << "no kill landed inside a write";
		ByteString leftover;
		for (auto &name : Platform::DirectoryList(data / "Saves/"))
		{
			if (name.find(".cps.temp.") != ByteString::npos)
			{
				leftover = name;
			}
		}

		// A writer still at work beside it, and a user's file that merely ends like one.
		PutFile(data / "Saves/live.cps.temp.00001", "live");
		int live = open((data / "Saves/live.cps.temp.00001").c_str(), O_RDONLY);
		ASSERT_GE(live, 0);
		ASSERT_EQ(flock(live, LOCK_EX), 0);
		PutFile(data / "Saves/notes.txt.temp.00002", "mine");

		PutFile(data / "autorun.lua", "event.register(event.TICK, function()\n"
		                              "  if not fs.exists('Saves/" + leftover + "') then os.exit(0) end\n"
		                              "end)\n");
		Program program(data.Path(), log);
		ASSERT_GT(program.pid, 0);
		EXPECT_EQ(program.Wait(60s), 0) << TakeFile(log);
		close(live);
		EXPECT_FALSE(Exists(data / ("Saves/" + leftover)));
		EXPECT_EQ(TakeFile(data / "Saves/live.cps.temp.00001"), "live");
		EXPECT_EQ(TakeFile(data / "Saves/notes.txt.temp.00002"), "mine");
	}
}
