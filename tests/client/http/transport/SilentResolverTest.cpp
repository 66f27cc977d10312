// A name lookup that never gets an answer, in a network namespace of its own: a resolver
// there listens on the nameserver's address and stays silent. Needs root (CI is).
#include "support/LoopbackServer.h"
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
	using namespace std::chrono_literals;

	// The IPv4 nameservers of the resolver configuration; glibc's default when there is none.
	std::vector<in_addr> Nameservers()
	{
		// Only a line whose first word is nameserver and whose second parses as an IPv4 address
		// counts, so comments, options and IPv6 servers drop out. The result is never empty.
		std::vector<in_addr> found;
		std::ifstream conf("/etc/resolv.conf");
		std::string line;
		while (std::getline(conf, line))
		{
			std::istringstream words(line);
			std::string keyword, address;
			in_addr parsed;
			if (words >> keyword >> address && keyword == "nameserver" && inet_pton(AF_INET, address.c_str(), &parsed) == 1)
			{
				found.push_back(parsed);
			}
		}
		if (found.empty())
		{
			in_addr local;
			inet_pton(AF_INET, "127.0.0.1", &local);
			found.push_back(local);
		}
		return found;
	}

	// With an address it fills the request's address field, which serves both for setting an
	// address and for setting a netmask. Without one it turns the interface on. On false, errno
	// still holds the reason for the caller's message.
	bool SetInterface(int control, const char *name, unsigned long request, const in_addr *address)
	{
		ifreq change = {};
		std::strncpy(change.ifr_name, name, IFNAMSIZ - 1);
		if (address)
		{
			auto *target = reinterpret_cast<sockaddr_in *>(&change.ifr_addr);
			target->sin_family = AF_INET;
			target->sin_addr = *address;
		}
		else
		{
			// The flags are read first because setting them replaces the whole set.
			if (ioctl(control, SIOCGIFFLAGS, &change) != 0)
			{
				return false;
			}
			change.ifr_flags |= IFF_UP | IFF_RUNNING;
		}
		return ioctl(control, request, &change) == 0;
	}

	// A non-empty skip means the surroundings could not be set up; the other fields then keep
	// their defaults.
	struct Outcome
	{
		std::string skip;
		bool runningBeforeShutdown = false;
		std::chrono::steady_clock::duration shutdown{};
		bool done = false;
		int status = 0;
	};

	// On a thread of its own: only that thread, and the threads it starts, enter the namespace.
	Outcome CancelASilentLookup()
	{
		Outcome outcome;
		if (unshare(CLONE_NEWNET) != 0)
		{
			outcome.skip = std::string("no network namespace of its own: ") + std::strerror(errno);
			return outcome;
		}
		int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
		// A new network namespace starts with its loopback interface down and has no other way
		// out.
		if (!SetInterface(control, "lo", SIOCSIFFLAGS, nullptr))
		{
			outcome.skip = std::string("cannot bring up the loopback interface: ") + std::strerror(errno);
			close(control);
			return outcome;
		}
		std::vector<int> silent;
		int alias = 0;
		for (auto &address : Nameservers())
		{
			if ((ntohl(address.s_addr) >> 24) != 127)
			{
				auto name = "lo:" + std::to_string(++alias);
				in_addr single;
				inet_pton(AF_INET, "255.255.255.255", &single);
				if (!SetInterface(control, name.c_str(), SIOCSIFADDR, &address) || !SetInterface(control, name.c_str(), SIOCSIFNETMASK, &single))
				{
					outcome.skip = std::string("cannot give the nameserver's address to the loopback interface: ") + std::strerror(errno);
					break;
				}
			}
			int listener = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
			sockaddr_in bound = {};
			bound.sin_family = AF_INET;
			bound.sin_port = htons(53);
			bound.sin_addr = address;
			// Queries queue up in this socket and are not read. Without it the kernel would refuse
			// them at once, and the lookup would fail instead of hanging.
			if (bind(listener, reinterpret_cast<sockaddr *>(&bound), sizeof(bound)) != 0)
			{
				outcome.skip = std::string("cannot listen as the nameserver: ") + std::strerror(errno);
				close(listener);
				break;
			}
			silent.push_back(listener);
		}
		close(control);
		if (outcome.skip.empty())
		{
			// Created after the switch, since a thread inherits the namespace of the thread that
			// starts it.
			auto manager = RequestManager::Create("", "", "", false);
			Request request("https://lookup-never-answered.invalid/");
			request.Start();
			std::this_thread::sleep_for(300ms);
			// If the request had already ended here, a quick shutdown would prove nothing.
			outcome.runningBeforeShutdown = !request.CheckDone();
			auto start = std::chrono::steady_clock::now();
			manager.reset();
			outcome.shutdown = std::chrono::steady_clock::now() - start;
			outcome.done = request.CheckDone();
			outcome.status = outcome.done ? request.StatusCode() : 0;
		}
		// Closed only after the shutdown was timed, so the silence lasts through the whole
		// measurement.
		for (auto listener : silent)
		{
			close(listener);
		}
		return outcome;
	}

	TEST(SilentResolverTest, ShutdownDoesNotWaitForTheLookup)
	{
		loopback::ClearProxyEnvironment();
		Outcome outcome;
		std::thread isolated([&outcome] {
			outcome = CancelASilentLookup();
		});
		isolated.join();
		if (!outcome.skip.empty())
		{
			// The skip is raised here, not on the helper thread, because it works by returning
			// from the test body.
			GTEST_SKIP() << outcome.skip;
		}
		EXPECT_TRUE(outcome.runningBeforeShutdown);
		EXPECT_LT(outcome.shutdown, 1s);
		ASSERT_TRUE(outcome.done);
		EXPECT_EQ(outcome.status, 600);
	}
}
