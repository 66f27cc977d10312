// Starting the built program and waiting on it and on the shell tools of the tests.
#pragma once
#include "common/String.h"
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <initializer_list>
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

	// Whether every tool is installed. Where one is missing the running test is skipped,
	// and failed under CI=true instead: tools/install-deps.sh installs them all, so there
	// a missing one is a broken set-up. Either way the test's body does not run; the
	// caller returns at once when this gives false.
	inline bool RequireTools(std::initializer_list<const char *> tools)
	{
		for (auto tool : tools)
		{
			if (HaveTool(tool))
			{
				continue;
			}
			const char *ci = std::getenv("CI");
			// The lambdas give the macros the function without a result they return from.
			if (ci && std::string(ci) == "true")
			{
				[tool] { FAIL() << tool << " is not installed"; }();
			}
			else
			{
				[tool] { GTEST_SKIP() << tool << " is not installed"; }();
			}
			return false;
		}
		return true;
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

	// From the caught-signal mask in /proc: SDL catches SIGTERM once its events run, and
	// then turns it into a quit request.
	inline bool CatchesSignal(pid_t pid, int signal)
	{
		std::ifstream status("/proc/" + std::to_string(pid) + "/status");
		std::string line;
		while (std::getline(status, line))
		{
			if (line.starts_with("SigCgt:"))
			{
				auto mask = std::stoull(line.substr(7), nullptr, 16);
				return mask >> (signal - 1) & 1;
			}
		}
		return false;
	}

	// How many times longer the waits below are in a sanitizer build, whose program runs
	// several times slower (the more so unoptimised, under a loaded machine): a limit is
	// what a plain build needs with room to spare.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
	constexpr int slowBuildFactor = 3;
#else
	constexpr int slowBuildFactor = 1;
#endif

	template<class Test>
	bool WaitFor(Test test, std::chrono::milliseconds limit)
	{
		auto end = std::chrono::steady_clock::now() + limit * slowBuildFactor;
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
		// The built program with "ddir", "disable-network" and the options. Standard output
		// and error are appended to the log.
		Program(const ByteString &dataDirectory, const ByteString &logPath, const std::vector<ByteString> &options = {})
			: Program(WithDataDirectory(dataDirectory, options, false), logPath)
		{
		}

		// With the network: for a data folder whose preferences name loopback servers, so
		// that no name is ever looked up.
		struct WithNetwork
		{
		};
		Program(WithNetwork, const ByteString &dataDirectory, const ByteString &logPath, const std::vector<ByteString> &options = {})
			: Program(WithDataDirectory(dataDirectory, options, true), logPath)
		{
		}

		// Any command, its first word the executable's path, started in folder (the test's
		// working directory when empty).
		Program(const std::vector<ByteString> &command, const ByteString &logPath, const ByteString &folder = {})
		{
			posix_spawn_file_actions_t actions;
			posix_spawn_file_actions_init(&actions);
			if (!folder.empty())
			{
				posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
			}
			posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
			posix_spawn_file_actions_adddup2(&actions, 1, 2);
			std::vector<char *> argv;
			for (auto &word : command)
			{
				argv.push_back(const_cast<char *>(word.c_str()));
			}
			argv.push_back(nullptr);
			if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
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

	private:
		static std::vector<ByteString> WithDataDirectory(const ByteString &dataDirectory, const std::vector<ByteString> &options, bool network)
		{
			std::vector<ByteString> command = { VORLIX_PROGRAM, "ddir", dataDirectory };
			if (!network)
			{
				command.push_back("disable-network");
			}
			command.insert(command.end(), options.begin(), options.end());
			return command;
		}
	};

}
