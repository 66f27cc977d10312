// Starting the built program and waiting on it and on the shell tools of the tests.
#pragma once
#include "common/String.h"
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <vector>

extern char **environ;

namespace e2e
{
	using namespace std::chrono_literals;

	inline bool HaveTool(const char *name)
	{
		return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
	}

	// Standard output of a shell command, and its exit status.
	inline std::pair<int, std::string> RunCommand(const std::string &command)
	{
		std::string output;
		FILE *pipe = popen(command.c_str(), "r");
		if (!pipe)
		{
			return { -1, output };
		}
		char buffer[4096];
		size_t count;
		while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
		{
			output.append(buffer, count);
		}
		int status = pclose(pipe);
		return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, output };
	}

	template<class Test>
	bool WaitFor(Test test, std::chrono::milliseconds limit)
	{
		auto end = std::chrono::steady_clock::now() + limit;
		while (std::chrono::steady_clock::now() < end)
		{
			if (test())
			{
				return true;
			}
			std::this_thread::sleep_for(50ms);
		}
		return test();
	}

	class Program
	{
	public:
		// Standard output and error are appended to the log.
		Program(const ByteString &dataDirectory, const ByteString &logPath, const std::vector<ByteString> &options = {})
		{
			posix_spawn_file_actions_t actions;
			posix_spawn_file_actions_init(&actions);
			posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
			posix_spawn_file_actions_adddup2(&actions, 1, 2);
			std::vector<char *> argv = { const_cast<char *>(VORLIX_PROGRAM), const_cast<char *>("ddir"), const_cast<char *>(dataDirectory.c_str()) };
			for (auto &option : options)
			{
				argv.push_back(const_cast<char *>(option.c_str()));
			}
			argv.push_back(nullptr);
			if (posix_spawn(&pid, VORLIX_PROGRAM, &actions, nullptr, argv.data(), environ) != 0)
			{
				pid = -1;
			}
			posix_spawn_file_actions_destroy(&actions);
		}

		~Program()
		{
			if (pid > 0 && !status)
			{
				kill(pid, SIGKILL);
				Wait(5s);
			}
		}

		// The exit status once the program ended within the limit.
		std::optional<int> Wait(std::chrono::milliseconds limit)
		{
			WaitFor([this] {
				int raw;
				if (!status && waitpid(pid, &raw, WNOHANG) == pid)
				{
					status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 1000 + WTERMSIG(raw);
				}
				return status.has_value();
			}, limit);
			return status;
		}

		pid_t pid = -1;
		std::optional<int> status;
	};

}
