/*
 * Checks the text of a fault report and the ways a process comes to write one. The first tests
 * call the text functions directly. The death tests run their statement in a child process that
 * must exit with 255 and print a matching report; the parent then reads the files the child left
 * in the test's directory, where a test looks at them.
 */
#include "StartUpTestSupport.h"
#include "platform/system/BuildInfo.h"
#include "platform/FaultScreen.h"
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

namespace
{
	// An exception that leaves this function ends in std::terminate with the exception
	// current, as one escaping the main loop would.
	void CallWithoutExceptions(void (*function)()) noexcept
	{
		// Without the noexcept frame the exception would reach the handler GoogleTest puts around
		// a death test's statement, and std::terminate would not run.
		function();
	}

	TEST(FaultScreenTest, SignalTable)
	{
		EXPECT_STREQ(FatalSignalText(SIGSEGV), "Memory read/write error");
		EXPECT_STREQ(FatalSignalText(SIGFPE), "Floating point exception");
		EXPECT_STREQ(FatalSignalText(SIGILL), "Program execution exception");
		EXPECT_STREQ(FatalSignalText(SIGABRT), "Unexpected program abort");
		EXPECT_STREQ(FatalSignalText(SIGUSR1), "Unknown signal");
		// The raw numbers also pin the table's order: on Linux 11 is SIGSEGV, at entry 0, and 6 is
		// SIGABRT, at entry 3.
		EXPECT_EQ(fatalSignals[0].number, 11);
		EXPECT_EQ(fatalSignals[3].number, 6);
	}

	TEST(FaultScreenTest, BuildInfoText)
	{
		// The report test below repeats this text in its "Version:" line, so the two literals have
		// to change together.
		EXPECT_EQ(BuildInfoText(), "1.5.8 X86_64-LINUX-GCC MOD 8 UPSTREAM 387 LUACONSOLE HTTPS");
	}

	// The tag is the revision git gives for the checkout now, not one from when the build was
	// configured: a build after a commit names that commit. Where git tells none, the fallback.
	TEST(FaultScreenTest, SourceTagIsTheCheckoutsRevision)
	{
		std::string revision;
		FILE *git = popen(("git -C '" + std::string(VORLIX_SOURCE_DIR) + "' rev-parse --short=7 HEAD 2>/dev/null").c_str(), "r");
		ASSERT_TRUE(git);
		char buffer[64];
		while (std::fgets(buffer, sizeof(buffer), git))
		{
			revision += buffer;
		}
		// A missing git or a folder that is no checkout gives a non-zero status here and leads to
		// the fallback branch.
		bool known = pclose(git) == 0 && !revision.empty();
		if (known)
		{
			// Drops the newline git prints after the revision; pop_back needs the check for an
			// empty string above.
			revision.pop_back();
			EXPECT_TRUE(BuildInfo::hasSourceTag);
			EXPECT_EQ(std::string(BuildInfo::sourceTag), revision);
		}
		else
		{
			EXPECT_FALSE(BuildInfo::hasSourceTag);
			EXPECT_STREQ(BuildInfo::sourceTag, "0000000");
		}
	}

	TEST(FaultScreenTest, ReportWithAndWithoutStackTrace)
	{
		// The part both reports share, from the end of the details line to the stack trace. Its
		// date is 1'000'000'000 seconds after the epoch, the time passed to FaultReport below.
		auto middle = ByteString("\nAn unrecoverable fault has occurred, please report it by visiting the website below\n\n  ") + BuildInfo::website + "\n\n"
			"An attempt will be made to save all of this information to crash.log in your data folder.\n"
			"Please attach this file to your report.\n\n"
			"Version: 1.5.8 X86_64-LINUX-GCC MOD 8 UPSTREAM 387 LUACONSOLE HTTPS\n"
			"Tag: " + BuildInfo::sourceTag + "\n"
			"Date: 2001-09-09T01:46:40Z\n";
		EXPECT_EQ(FaultReport("boom", std::nullopt, 1'000'000'000), "ERROR - Details: boom" + middle + "Stack trace not available\n");
		auto report = FaultReport("boom", std::vector<String>{ "a(f+0x1) [0x2]", "0x3" }, 1'000'000'000);
		// The address of main can differ from run to run, so the text is compared up to this
		// heading and again after the colon and newline that end it.
		auto heading = report.find("Stack trace; Main is at 0x");
		ASSERT_NE(heading, ByteString::npos);
		EXPECT_EQ(report.substr(0, heading), "ERROR - Details: boom" + middle);
		auto frames = report.substr(report.find(":\n", heading) + 2);
		EXPECT_EQ(frames, " - a(f+0x1) [0x2]\n - 0x3\n");
	}

	TEST(FaultScreenTest, DateIsUtcWhateverTheZone)
	{
		auto *previous = std::getenv("TZ");
		// Copied before setenv, which may invalidate the pointer getenv returned.
		ByteString saved = previous ? previous : "";
		setenv("TZ", "Pacific/Kiritimati", 1);
		tzset();
		auto report = FaultReport("x", std::nullopt, 0);
		// The zone is put back before the expectation. An unset TZ must be unset again, since an
		// empty one means UTC rather than the system's zone.
		if (previous)
		{
			setenv("TZ", saved.c_str(), 1);
		}
		else
		{
			unsetenv("TZ");
		}
		tzset();
		EXPECT_NE(report.find("Date: 1970-01-01T00:00:00Z\n"), ByteString::npos);
	}

	class FaultDeathTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The fast style forks without starting the test anew, so the child writes into the
			// parent's directory. The threadsafe style would run SetUp again in the child and make
			// another one, leaving the parent to look in the wrong place.
			GTEST_FLAG_SET(death_test_style, "fast");
			previous = Platform::GetCwd();
		}

		void TearDown() override
		{
			// Runs before the directory member is destroyed, so the process does not stand in the
			// tree being removed.
			Platform::ChangeDir(previous);
		}

		TestDirectory directory;
		ByteString previous;
	};

	TEST_F(FaultDeathTest, ReportsRotateWithoutExitCallbacks)
	{
		PutFile(directory / "crash.log", "first");
		PutFile(directory / "crash.prev.log", "older");
		auto path = directory.Path();
		// The pattern may match anywhere in the output unless anchored; with both anchors, a line
		// from the exit callback before or after the report fails the test.
		EXPECT_EXIT({
			Platform::ChangeDir(path);
			ExitCallbacks.push_back([] { std::fputs("exit callbacks ran\n", stderr); });
			ShowFaultScreen("second fault", std::nullopt);
		}, ::testing::ExitedWithCode(255), "^ERROR - Details: second fault\n(.|\n)*Stack trace not available\n\n$");
		// The earlier report moves over the older one: "first" replaces "older", and crash.log is
		// free for the new fault.
		EXPECT_EQ(TakeFile(directory / "crash.prev.log"), "first");
		auto report = TakeFile(directory / "crash.log");
		EXPECT_EQ(report.rfind("ERROR - Details: second fault\n", 0), 0u);
		// The last 26 characters are the 25 of the sentence and its newline; the file lacks the
		// extra newline expected on stderr.
		EXPECT_EQ(report.substr(report.size() - 26), "Stack trace not available\n");
	}

	TEST_F(FaultDeathTest, SignalOnAWorkerThreadWritesTheReportWithoutTheWindow)
	{
		// The fault has to end the process from the worker: if join returned, the statement would
		// run to its end, which EXPECT_EXIT counts as a failure.
		auto path = directory.Path();
		// The main thread owns a window; the worker's fault must not wait on it or drive it.
		EXPECT_EXIT({
			startup_test::OpenWindowForFaults(path);
			std::thread([] { std::raise(SIGSEGV); }).join();
		}, ::testing::ExitedWithCode(255), "ERROR - Details: Memory read/write error\n(.|\n)*Stack trace; Main is at 0x[0-9a-f]+:\n - ");
		EXPECT_EQ(TakeFile(directory / "crash.log").rfind("ERROR - Details: Memory read/write error\n", 0), 0u);
	}

	TEST_F(FaultDeathTest, SignalOnTheMainThreadShowsTheReportUntilClosed)
	{
		auto path = directory.Path();
		// The quit event is queued before the signal because raise runs the handler on this same
		// thread, and no later line could close the window.
		EXPECT_EXIT({
			startup_test::OpenWindowForFaults(path);
			// The user closes the window.
			SDL_Event quit{};
			quit.type = SDL_QUIT;
			SDL_PushEvent(&quit);
			std::raise(SIGFPE);
		}, ::testing::ExitedWithCode(255), "ERROR - Details: Floating point exception\n");
		EXPECT_EQ(TakeFile(directory / "crash.log").rfind("ERROR - Details: Floating point exception\n", 0), 0u);
	}

	TEST_F(FaultDeathTest, EscapingExceptionsAreReported)
	{
		// Handlers are installed only inside the children, so the test process keeps its own and
		// each case starts without those of the one before.
		auto path = directory.Path();
		EXPECT_EXIT({
			Platform::ChangeDir(path);
			InstallFaultHandlers();
			CallWithoutExceptions([] {
				throw std::runtime_error("bad");
			});
		}, ::testing::ExitedWithCode(255), "ERROR - Details: unhandled exception: bad\n");
		EXPECT_EXIT({
			Platform::ChangeDir(path);
			InstallFaultHandlers();
			CallWithoutExceptions([] {
				// An int has no what() to quote, so the report can only say that the reason is
				// unknown.
				throw 42;
			});
		}, ::testing::ExitedWithCode(255), "ERROR - Details: unhandled exception not derived from std::exception, cannot determine reason\n");
		EXPECT_EXIT({
			Platform::ChangeDir(path);
			InstallFaultHandlers();
			std::terminate();
		}, ::testing::ExitedWithCode(255), "ERROR - Details: std::terminate called without a current exception\n");
	}
}
