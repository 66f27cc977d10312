// Children of the tests: forked ones that talk back through a pipe or report what a piece
// of work cost, and fresh runs of the test program itself.
#pragma once
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A forked child that ran body with the write end of a pipe and ended with body's result as
// its exit status; the parent holds the read end. pid is -1 when no child could be made.
struct ForkedChild
{
	pid_t pid = -1;
	int channel = -1;
};

inline ForkedChild ForkWithChannel(const std::function<int(int channel)> &body)
{
	int ends[2];
	if (pipe(ends) != 0)
	{
		return {};
	}
	pid_t child = fork();
	if (child == 0)
	{
		close(ends[0]);
		_exit(body(ends[1]));
	}
	close(ends[1]);
	if (child < 0)
	{
		close(ends[0]);
		return {};
	}
	return { child, ends[0] };
}

struct FinishedChild
{
	// False when the child had not ended by the deadline and was killed.
	bool finished = false;
	// The child's exit status when it finished.
	int exitCode = -1;
	// What the child wrote to standard error.
	std::string printed;
};

// Runs body in a forked child whose standard error comes back to the parent, and waits for
// its end until the deadline, then kills it: for work that may block or run for ever when
// the code under test is wrong.
inline FinishedChild FinishInChild(const std::function<int()> &body, std::chrono::seconds deadline = std::chrono::seconds(20))
{
	auto child = ForkWithChannel([&](int channel) {
		dup2(channel, 2);
		return body();
	});
	FinishedChild outcome;
	if (child.pid <= 0)
	{
		return outcome;
	}
	auto giveUp = std::chrono::steady_clock::now() + deadline;
	fcntl(child.channel, F_SETFL, O_NONBLOCK);
	while (true)
	{
		char buffer[512];
		ssize_t got;
		while ((got = read(child.channel, buffer, sizeof(buffer))) > 0)
		{
			outcome.printed.append(buffer, size_t(got));
		}
		int status = 0;
		if (waitpid(child.pid, &status, WNOHANG) == child.pid)
		{
			while ((got = read(child.channel, buffer, sizeof(buffer))) > 0)
			{
				outcome.printed.append(buffer, size_t(got));
			}
			outcome.finished = WIFEXITED(status);
			outcome.exitCode = outcome.finished ? WEXITSTATUS(status) : -1;
			break;
		}
		if (std::chrono::steady_clock::now() > giveUp)
		{
			kill(child.pid, SIGKILL);
			waitpid(child.pid, nullptr, 0);
			break;
		}
		pollfd readable{ child.channel, POLLIN, 0 };
		poll(&readable, 1, 100);
	}
	close(child.channel);
	return outcome;
}

// A fresh run of this test program with the one test that gtestFilter names, its standard
// output discarded, and the environment variable channelVariable naming the descriptor of
// a pipe's write end; the parent holds the read end. Unlike a fork, the child starts with
// none of this process's threads or state (a fork taken after a pool's threads exist gets
// a copy of the pool without its threads). pid is -1 when no child could be made.
inline ForkedChild SpawnTestWithChannel(const std::string &gtestFilter, const std::string &channelVariable)
{
	constexpr int childChannel = 3;
	int ends[2];
	if (pipe2(ends, O_CLOEXEC) != 0)
	{
		return {};
	}
	std::vector<std::string> environment;
	for (char **entry = environ; *entry; entry++)
	{
		if (std::string(*entry).rfind(channelVariable + "=", 0) != 0)
		{
			environment.emplace_back(*entry);
		}
	}
	environment.push_back(channelVariable + "=" + std::to_string(childChannel));
	std::vector<char *> envp;
	for (auto &entry : environment)
	{
		envp.push_back(entry.data());
	}
	envp.push_back(nullptr);
	std::string program = "/proc/self/exe";
	std::string filter = "--gtest_filter=" + gtestFilter;
	char *argv[] = { program.data(), filter.data(), nullptr };
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
	// dup2 clears close-on-exec on the copy, so only this end reaches the child.
	posix_spawn_file_actions_adddup2(&actions, ends[1], childChannel);
	pid_t child = -1;
	int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
	posix_spawn_file_actions_destroy(&actions);
	close(ends[1]);
	if (error != 0)
	{
		close(ends[0]);
		return {};
	}
	return { child, ends[0] };
}

// Under the address sanitizer freed memory waits in a quarantine, so the resident peak also
// counts much of what a run allocated and released; under the thread sanitizer each page
// the program touches has shadow pages of two to three times its size beside it: memory
// bounds are widened by this.
#if defined(__SANITIZE_ADDRESS__)
constexpr long residentAllowanceFactor = 3;
#elif defined(__SANITIZE_THREAD__)
constexpr long residentAllowanceFactor = 4;
#else
constexpr long residentAllowanceFactor = 1;
#endif

struct ChildCost
{
	// False when the child died or ran past the ceiling.
	bool finished = false;
	// Growth of the peak resident set while the work ran, in KiB.
	long peakGrowthKiB = 0;
	// What the work returned.
	std::string outcome;
};

// Runs work in a forked child and reports what it cost: whether it finished under a
// processor-time ceiling, and how far the child's peak resident memory grew. For tests of
// inputs that claim more than they hold: a reader must not pay for the claim.
inline ChildCost CostInChild(const std::function<std::string()> &work, int cpuSecondsCeiling = 20)
{
	ChildCost cost;
	auto child = ForkWithChannel([&](int channel) {
		rlimit ceiling{ rlim_t(cpuSecondsCeiling), rlim_t(cpuSecondsCeiling) };
		setrlimit(RLIMIT_CPU, &ceiling);
		rusage before{}, after{};
		getrusage(RUSAGE_SELF, &before);
		std::string outcome = work();
		getrusage(RUSAGE_SELF, &after);
		std::string report = std::to_string(after.ru_maxrss - before.ru_maxrss) + "\n" + outcome;
		return write(channel, report.data(), report.size()) == ssize_t(report.size()) ? 0 : 1;
	});
	if (child.pid < 0)
	{
		return cost;
	}
	std::string report;
	char buffer[4096];
	ssize_t count;
	while ((count = read(child.channel, buffer, sizeof(buffer))) > 0)
	{
		report.append(buffer, size_t(count));
	}
	close(child.channel);
	int status = 0;
	waitpid(child.pid, &status, 0);
	auto newline = report.find('\n');
	if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || newline == std::string::npos)
	{
		return cost;
	}
	cost.finished = true;
	cost.peakGrowthKiB = std::stol(report.substr(0, newline));
	cost.outcome = report.substr(newline + 1);
	return cost;
}
