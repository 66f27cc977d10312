// The program's X server going away under it: the program ends instead of waiting on the
// dead connection for good.
#include "ProgramSupport.h"
#include "platform/TestDirectory.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace
{
	using namespace e2e;

	// An X server of the test's own, apart from the display the case runs on, so that it
	// can be ended under the program.
	class OwnXServer
	{
	public:
		OwnXServer()
		{
			int ready[2];
			if (pipe(ready) != 0)
			{
				return;
			}
			std::string fd = std::to_string(ready[1]);
			std::vector<char *> argv;
			std::vector<std::string> words = { "Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-screen", "0", "1024x768x24" };
			for (auto &word : words)
			{
				argv.push_back(word.data());
			}
			argv.push_back(nullptr);
			posix_spawn_file_actions_t actions;
			posix_spawn_file_actions_init(&actions);
			posix_spawn_file_actions_addclose(&actions, ready[0]);
			posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
			if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0)
			{
				pid = -1;
			}
			posix_spawn_file_actions_destroy(&actions);
			close(ready[1]);
			// Xvfb writes its display number once it accepts clients.
			pollfd waiting{ ready[0], POLLIN, 0 };
			char number[16] = {};
			if (pid > 0 && poll(&waiting, 1, 30000 * slowBuildFactor) == 1 && read(ready[0], number, sizeof(number) - 1) > 0)
			{
				display = ":" + std::string(number, std::strcspn(number, "\n"));
			}
			close(ready[0]);
		}

		~OwnXServer()
		{
			End();
		}

		void End()
		{
			if (pid > 0)
			{
				kill(pid, SIGTERM);
				waitpid(pid, nullptr, 0);
				pid = -1;
			}
		}

		pid_t pid = -1;
		std::string display;
	};

	TEST(LostDisplayTest, TheProgramEndsWithStatusOneWhenItsDisplayGoesAway)
	{
		unsetenv("SDL_VIDEODRIVER");
		if (!RequireTools({ "Xvfb", "xdotool" }))
		{
			return;
		}
		OwnXServer server;
		ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
		std::string caseDisplay = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
		setenv("DISPLAY", server.display.c_str(), 1);
		TestDirectory data;
		TestDirectory work;
		auto log = work / "program.log";
		Program program(data.Path(), log);
		setenv("DISPLAY", caseDisplay.c_str(), 1);
		ASSERT_GT(program.pid, 0);
		bool shown = WaitFor([&server] {
			auto [status, output] = RunCommand("DISPLAY=" + server.display + " xdotool search --onlyvisible --name '^Orvane$' 2>/dev/null");
			return status == 0 && !output.empty();
		}, 15s);
		ASSERT_TRUE(shown) << TakeFile(log);

		server.End();
		auto status = program.Wait(20s);
		ASSERT_TRUE(status) << "the program did not end once its display was gone\n" << TakeFile(log);
		EXPECT_EQ(*status, 1) << TakeFile(log);
		EXPECT_NE(TakeFile(log).find("the connection to the X display was lost"), std::string::npos) << TakeFile(log);
	}
}
