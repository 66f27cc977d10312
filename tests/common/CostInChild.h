// Runs a piece of work in a forked child and reports what it cost: whether it finished
// under a processor-time ceiling, and how far the child's peak resident memory grew. For
// tests of inputs that claim more than they hold: a reader must not pay for the claim.
#pragma once
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

inline ChildCost CostInChild(const std::function<std::string()> &work, int cpuSecondsCeiling = 20)
{
	ChildCost cost;
	int channel[2];
	if (pipe(channel) != 0)
	{
		return cost;
	}
	pid_t child = fork();
	if (child < 0)
	{
		close(channel[0]);
		close(channel[1]);
		return cost;
	}
	if (child == 0)
	{
		close(channel[0]);
		rlimit ceiling{ rlim_t(cpuSecondsCeiling), rlim_t(cpuSecondsCeiling) };
		setrlimit(RLIMIT_CPU, &ceiling);
		rusage before{}, after{};
		getrusage(RUSAGE_SELF, &before);
		std::string outcome = work();
		getrusage(RUSAGE_SELF, &after);
		std::string report = std::to_string(after.ru_maxrss - before.ru_maxrss) + "\n" + outcome;
		bool sent = write(channel[1], report.data(), report.size()) == ssize_t(report.size());
		_exit(sent ? 0 : 1);
	}
	close(channel[1]);
	std::string report;
	char buffer[4096];
	ssize_t count;
	while ((count = read(channel[0], buffer, sizeof(buffer))) > 0)
	{
		report.append(buffer, size_t(count));
	}
	close(channel[0]);
	int status = 0;
	waitpid(child, &status, 0);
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
