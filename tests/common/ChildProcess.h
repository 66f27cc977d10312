// Forked children of the tests: one that talks back through a pipe, and one that reports
// what a piece of work cost.
#pragma once
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Under the address sanitizer freed memory waits in a quarantine, so the resident peak also
// counts much of what a run allocated and released: memory bounds are widened by this.
#if defined(__SANITIZE_ADDRESS__)
constexpr long residentAllowanceFactor = 3;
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
