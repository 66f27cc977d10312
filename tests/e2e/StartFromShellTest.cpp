// The program as a user starts it from a shell, on SDL's headless driver: through the run
// script from the user's own folder, and with its output redirected to logs that cannot be
// opened.
#include "ProgramSupport.h"
#include "platform/TestDirectory.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
	using namespace e2e;

	void PutScript(const ByteString &path, const std::string &text)
	{
		PutFile(path, text);
		chmod(path.c_str(), 0755);
	}

	class StartFromShellTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			setenv("SDL_VIDEODRIVER", "dummy", 1);
		}

		// A copy of the checkout holding the named set-up script, an empty build folder and a
		// stand-in install script that notes the purpose it was asked for in installs.
		void MakeCheckout(const char *script)
		{
			ASSERT_TRUE(std::filesystem::create_directories(static_cast<const std::string &>(checkout / "tools")));
			ASSERT_TRUE(std::filesystem::create_directories(static_cast<const std::string &>(checkout / "build")));
			PutScript(checkout / ("tools/" + ByteString(script)), TakeFile(ByteString(VORLIX_SOURCE_DIR) + "/tools/" + script));
			PutScript(checkout / "tools/install-deps.sh", "#!/bin/sh\necho \"$*\" >> '" + installs + "'\n");
		}

		// A build tool that notes where and how it ran in builds.
		void StandIn(const char *tool)
		{
			PutScript(tools / tool, "#!/bin/sh\necho \"$PWD|" + ByteString(tool) + " $*\" >> '" + builds + "'\n");
		}

		TestDirectory work;
		ByteString log = work / "program.log";
		TestDirectory checkout;
		ByteString installs = work / "installs.log";
		TestDirectory tools;
		ByteString builds = work / "builds.log";
	};

	// The script runs in a copy of the checkout whose install and build steps are stand-ins
	// and whose built program is the real one.
	TEST_F(StartFromShellTest, RunScriptBuildsInTheCheckoutAndStartsInTheCallersFolder)
	{
		ASSERT_NO_FATAL_FAILURE(MakeCheckout("run.sh"));
		ASSERT_EQ(symlink(VORLIX_PROGRAM, (checkout / "build/vorlix").c_str()), 0);
		StandIn("cmake");
		std::string path = std::getenv("PATH");
		setenv("PATH", (tools.Path() + ":" + path).c_str(), 1);

		// The caller's folder holds the data folder and a file named with a space. The file's
		// magic is none the reader knows, so reading it says so on standard error: the sign
		// that the program found and read the file the caller meant.
		TestDirectory caller;
		ASSERT_TRUE(std::filesystem::create_directory(static_cast<const std::string &>(caller / "data")));
		PutFile(caller / "my save.cps", "ABC" + std::string(13, '\0'));
		Program program({ checkout / "tools/run.sh", "ddir", "data", "disable-network", "open", "my save.cps" }, log, caller.Path());
		setenv("PATH", path.c_str(), 1);
		ASSERT_GT(program.pid, 0);
		EXPECT_TRUE(WaitFor([&] {
			return TakeFile(log).find("Got Magic number 'ABC'\n") != std::string::npos && CatchesSignal(program.pid, SIGTERM);
		}, 20s)) << TakeFile(log);
		kill(program.pid, SIGTERM);
		EXPECT_EQ(program.Wait(10s), 0) << TakeFile(log);

		// Only what building and running needs: the test packages stay out.
		EXPECT_EQ(TakeFile(installs), "run\n");
		EXPECT_EQ(TakeFile(builds), checkout.Path() + "|cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLIX_TESTS=OFF -DVORLIX_BENCH=OFF\n" +
			checkout.Path() + "|cmake --build build --target vorlix\n");
		EXPECT_TRUE(Exists(caller / "data/vorlix.pref"));
		EXPECT_FALSE(Exists(checkout / "data"));
		EXPECT_EQ(TakeFile(log).find("failed to chdir"), std::string::npos) << TakeFile(log);
	}

	// The test script after the run script, in the same build folder: the run script left the
	// tests and benchmarks switched off there, so the test script must switch them on again
	// or ctest would find no tests and still pass.
	TEST_F(StartFromShellTest, TestScriptInstallsTheTestPackagesAndSwitchesTheTestsOn)
	{
		ASSERT_NO_FATAL_FAILURE(MakeCheckout("test.sh"));
		StandIn("cmake");
		StandIn("ctest");
		auto [status, output] = RunCommand("env -u VORLIX_BUILD_DIR PATH='" + tools.Path() + ":" + std::getenv("PATH") + "' '" + checkout / "tools/test.sh" + "' -R String 2>&1");
		EXPECT_EQ(status, 0) << output;

		EXPECT_EQ(TakeFile(installs), "test\n");
		auto log = TakeFile(builds);
		auto configure = checkout.Path() + "|cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLIX_TESTS=ON -DVORLIX_BENCH=ON\n";
		auto build = checkout.Path() + "|cmake --build build\n";
		ASSERT_EQ(log.substr(0, configure.size() + build.size()), configure + build) << log;
		auto test = log.substr(configure.size() + build.size());
		EXPECT_TRUE(test.starts_with(checkout / "build" + "|ctest --output-on-failure ")) << log;
		EXPECT_TRUE(test.ends_with(" -R String\n")) << log;
	}

	// A folder in the way of a log makes the redirect fail for every user, root included.
	TEST_F(StartFromShellTest, RedirectThatCannotOpenItsLogsSaysWhyAndEndsWithFortyTwo)
	{
		for (const char *name : { "stdout.log", "stderr.log" })
		{
			SCOPED_TRACE(name);
			TestDirectory data;
			ASSERT_TRUE(std::filesystem::create_directory(static_cast<const std::string &>(data / name)));
			Program program(data.Path(), log, { "redirect" });
			EXPECT_EQ(program.Wait(10s), 42) << TakeFile(log);
			EXPECT_NE(TakeFile(log).find("Cannot redirect standard output and error: " + data / name + ": Is a directory\n"), std::string::npos) << TakeFile(log);
			// Ended before the window existed: no place stored.
			EXPECT_EQ(TakeFile(data / "vorlix.pref").find("WindowX"), std::string::npos);
		}
	}
}
