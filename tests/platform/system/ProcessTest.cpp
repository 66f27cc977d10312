/*
 * These tests run the platform layer against real processes, files and environment variables
 * instead of mocks. Where the code under test starts another program, that program leaves a file
 * behind, and the test polls for it before reading what was recorded. Such files are renamed into
 * place, or followed by a second marker file, so a half-written record is not read. Changes to the
 * environment and the working directory are held in scoped objects that restore the earlier state,
 * which keeps one test from affecting the next in the same process.
 */
#include "platform/system/Install.h"
#include "platform/system/Platform.h"
#include "platform/TestDirectory.h"
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
	// Another process writes the file; it appears whole (renamed into place) or not at all.
	bool WaitForFile(const ByteString &path)
	{
		// 3000 rounds of 10 ms give the other process at least 30 seconds; after that the result
		// is false and the caller's expectation fails instead of the test hanging.
		for (int i = 0; i < 3000; i++)
		{
			if (Exists(path))
			{
				return true;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		return false;
	}

	std::string OwnCommandLine()
	{
		// The kernel ends each argument with a zero byte, so the result holds embedded zeros and
		// must be compared as a full std::string.
		return TakeFile("/proc/self/cmdline");
	}

	mode_t ModeOf(const ByteString &path)
	{
		struct stat info;
		stat(path.c_str(), &info);
		// The mask keeps the permission, setuid, setgid and sticky bits and drops the file type,
		// so a regular file can be compared with plain 0755.
		return info.st_mode & 07777;
	}

	void PutExecutable(const ByteString &path, const std::string &bytes)
	{
		PutFile(path, bytes);
		// chmod is not subject to the umask, so the mode is exactly 0755 whatever the test was
		// started with.
		chmod(path.c_str(), 0755);
	}

	// Sets one environment variable for the lifetime of the object. The name is kept as a bare
	// pointer, so it must outlive the object; the callers pass string literals.
	class ScopedEnvironment
	{
	public:
		ScopedEnvironment(const char *name, const ByteString &value) : name(name)
		{
			// The old value is copied before setenv runs, because setenv may invalidate the
			// pointer getenv returned.
			if (const char *old = std::getenv(name))
			{
				saved = old;
			}
			setenv(name, value.c_str(), 1);
		}

		~ScopedEnvironment()
		{
			// A variable that was unset is removed again rather than set to an empty string, since
			// programs can tell the two apart.
			if (saved)
			{
				setenv(name, saved->c_str(), 1);
			}
			else
			{
				unsetenv(name);
			}
		}

	private:
		const char *name;
		std::optional<ByteString> saved;
	};

	class ScopedDirectory
	{
	public:
		// The current folder is saved in the initialiser list, which runs before the body changes
		// it.
		explicit ScopedDirectory(const ByteString &path) : saved(Platform::GetCwd())
		{
			EXPECT_TRUE(Platform::ChangeDir(path));
		}

		~ScopedDirectory()
		{
			Platform::ChangeDir(saved);
		}

	private:
		ByteString saved;
	};
}

TEST(ExitDeathTest, RunsCallbacksInOrder)
{
	// The statement runs in a child process, so neither the callbacks nor the exit touch the test
	// program itself. The anchored pattern also rejects a callback that runs twice.
	EXPECT_EXIT(
		{
			ExitCallbacks.push_back([]() { std::fputs("first ", stderr); });
			ExitCallbacks.push_back([]() { std::fputs("second", stderr); });
			Platform::Exit(3);
		},
		testing::ExitedWithCode(3), "^first second$");
}

TEST(ExecutableName, IsThisTestProgram)
{
	EXPECT_TRUE(Platform::ExecutableName().ends_with("/vorlix_platform_tests"));
}

// The restarted process runs this same test, which then only records how it was started:
// the same executable, given the restart arguments and none of this start.
TEST(Restart, StartsTheSameExecutableWithTheRestartArgumentsAlone)
{
	// This branch is taken in the restarted process. The mark is written under another name and
	// renamed, so the waiting parent sees either nothing or the whole record.
	if (const char *mark = std::getenv("VORLIX_RESTART_MARK"))
	{
		PutFile(ByteString(mark) + ".part", Platform::ExecutableName() + "\n" + OwnCommandLine());
		std::rename((ByteString(mark) + ".part").c_str(), mark);
		// Without this return the restarted process would go on to fork and restart once more.
		return;
	}
	TestDirectory dir;
	ByteString mark = dir / "mark";
	ByteString callbackMark = dir / "callback";
	pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0)
	{
		setenv("VORLIX_RESTART_MARK", mark.c_str(), 1);
		// The restart arguments carry no test filter, so the environment has to select this test
		// in the new process; otherwise it would run the whole program.
		setenv("GTEST_FILTER", "Restart.StartsTheSameExecutableWithTheRestartArgumentsAlone", 1);
		int devNull = open("/dev/null", O_WRONLY);
		// Output of the child and of what it starts is discarded, so a second test report does not
		// mix with this one.
		dup2(devNull, 1);
		dup2(devNull, 2);
		// The callback writes a file, which proves to the parent that exit callbacks also run on a
		// restart.
		ExitCallbacks.push_back([callbackMark]() { PutFile(callbackMark, "ran"); });
		Platform::SetRestartArguments({ "ddir", dir / "data folder" });
		Platform::Restart();
	}
	int status = 0;
	waitpid(child, &status, 0);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
	EXPECT_EQ(TakeFile(callbackMark), "ran");
	// waitpid speaks for the forked child alone, so the record of the restarted program is polled
	// for separately.
	ASSERT_TRUE(WaitForFile(mark));
	// The record is the executable's path, a newline, then the command line: the path, "ddir" and
	// the folder, each ended by a zero byte. The space in "data folder" shows that the argument is
	// not split on the way.
	std::string expected = Platform::ExecutableName() + "\n" + Platform::ExecutableName() + std::string(1, '\0') + "ddir" +
		std::string(1, '\0') + (dir / "data folder") + std::string(1, '\0');
	EXPECT_EQ(TakeFile(mark), expected);
}

// A stand-in xdg-open first on PATH that records its arguments.
class OpenURITest : public testing::Test
{
protected:
	void SetUp() override
	{
		// The opener lives in "bin" while the tests run inside "work", so a file that a shell
		// created under a relative name would turn up in "work".
		ASSERT_TRUE(Platform::MakeDirectory(dir / "bin"));
		ASSERT_TRUE(Platform::MakeDirectory(dir / "work"));
		// The script ends every argument with a zero byte, which keeps argument boundaries
		// visible. It appends, so a second run would show up as extra bytes, and it makes the
		// ".done" file last, so that file's presence means the record is complete.
		PutExecutable(dir / "bin/xdg-open",
		              "#!/bin/sh\n"
		              "printf '%s\\0' \"$@\" >> \"$VORLIX_OPEN_RECORD\"\n"
		              "echo >> \"$VORLIX_OPEN_RECORD.done\"\n");
		path.emplace("PATH", dir / "bin" + ":" + std::getenv("PATH"));
		record.emplace("VORLIX_OPEN_RECORD", dir / "record");
		cwd.emplace(dir / "work");
	}

	void TearDown() override
	{
		// The working directory is left before the fixture's members are destroyed, and with them
		// the temporary folder it lies in.
		cwd.reset();
		record.reset();
		path.reset();
	}

	// What the one run of the opener since the last call was given.
	std::string Recorded()
	{
		EXPECT_TRUE(WaitForFile(dir / "record.done"));
		std::string arguments = TakeFile(dir / "record");
		// Both files are removed so that the next call waits for a new run instead of finding the
		// marker of this one.
		std::filesystem::remove(static_cast<const std::string &>(dir / "record"));
		std::filesystem::remove(static_cast<const std::string &>(dir / "record.done"));
		return arguments;
	}

	TestDirectory dir;
	std::optional<ScopedEnvironment> path;
	std::optional<ScopedEnvironment> record;
	std::optional<ScopedDirectory> cwd;
};

TEST_F(OpenURITest, RefusesOtherTargets)
{
	const char *refused[] = {
		"",
		"javascript:alert(1)",
		"ftp://example.invalid/file",
		"vlxsave:1234",
		"mailto:someone@example.invalid",
		"relative/path",
		"-h",
		"--help",
		"/no/such/file",
		"https://",
		"https://example.invalid/\nsecond line",
		"\"https://example.invalid\"",
	};
	for (auto uri : refused)
	{
		testing::internal::CaptureStderr();
		EXPECT_FALSE(Platform::OpenURI(uri)) << uri;
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "cannot open URI: only web links, file links and local paths are opened\n");
	}
	// An upper-case scheme is accepted and passed on unchanged. The record would hold more than
	// this link if a refused target had reached the opener earlier, because the script appends.
	EXPECT_TRUE(Platform::OpenURI("HTTPS://example.invalid/"));
	// The length is given because construction from a plain literal stops at the zero byte: 24
	// characters of link plus the terminator make 25.
	EXPECT_EQ(Recorded(), std::string("HTTPS://example.invalid/\0", 25));
}

TEST_F(OpenURITest, TargetsReachTheOpenerAsOneArgumentAndNoShell)
{
	// Each piece would create its own file if a shell read the text: command substitution in both
	// spellings, then a semicolon, a pipe and a double ampersand. The slash operator binds tighter
	// than plus, so the first three names are full paths, while the last two are relative to
	// "work".
	ByteString payload = "$(touch " + dir / "pwned1" + ")`touch " + dir / "pwned2" + "`;touch " + dir / "pwned3" + "|touch pwned4&&touch pwned5";
	// The name closes both kinds of quotes. A file name cannot contain a slash, so its commands
	// use relative names.
	ByteString fileName = "a'$(touch pwned6)\";touch pwned7;'";
	PutFile(dir / ("work/" + fileName), "");
	ByteString targets[] = {
		"https://example.invalid/?q=" + payload,
		"file://" + dir / ("work/" + fileName),
		dir / ("work/" + fileName),
		dir / "work",
	};
	for (auto &target : targets)
	{
		ASSERT_TRUE(Platform::OpenURI(target)) << target;
		EXPECT_EQ(Recorded(), target + std::string(1, '\0'));
	}
	for (auto name : { "pwned1", "pwned2", "pwned3", "work/pwned4", "work/pwned5", "work/pwned6", "work/pwned7" })
	{
		EXPECT_FALSE(Exists(dir / name)) << name;
	}
}

TEST_F(OpenURITest, MissingOpenerIsReported)
{
	// emplace first destroys the held object, which puts the original PATH back, and then builds
	// the new one. The new object therefore saves the original value, and TearDown restores that.
	path.emplace("PATH", dir / "work");
	testing::internal::CaptureStderr();
	EXPECT_FALSE(Platform::OpenURI("https://example.invalid/"));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "cannot open URI: xdg-open could not be started: No such file or directory\n");
}

TEST(Update, ExistingOldExecutableNameFailsAndChangesNothing)
{
	TestDirectory dir;
	PutExecutable(dir / "game", "#!/bin/sh\n");
	PutFile(dir / "game_upd", "left from an earlier run");
	// The old executable would have to move to "game_upd". That name is taken, so the update must
	// fail before it touches either file.
	EXPECT_FALSE(Platform::UpdateStart(ByteString("#!/bin/sh\n# new\n"), dir / "game"));
	EXPECT_EQ(dir.Names(), (std::vector<ByteString>{ "game", "game_upd" }));
	EXPECT_EQ(TakeFile(dir / "game"), "#!/bin/sh\n");
	EXPECT_EQ(TakeFile(dir / "game_upd"), "left from an earlier run");
}

TEST(Update, UnstartableNewExecutablePutsTheOldOneBack)
{
	TestDirectory dir;
	PutExecutable(dir / "game", "#!/bin/sh\n");
	testing::internal::CaptureStderr();
	// The bytes are written without trouble but cannot be executed, so the failure comes after the
	// swap has begun and has to be undone, including the mode.
	EXPECT_FALSE(Platform::UpdateStart(ByteString("neither a script nor a program"), dir / "game"));
	EXPECT_NE(testing::internal::GetCapturedStderr(), "");
	EXPECT_EQ(dir.Names(), std::vector<ByteString>{ "game" });
	EXPECT_EQ(TakeFile(dir / "game"), "#!/bin/sh\n");
	EXPECT_EQ(ModeOf(dir / "game"), 0755U);
}

TEST(Update, StartsTheNewExecutableAndFinishRemovesTheOldOne)
{
	TestDirectory dir;
	PutExecutable(dir / "game", "#!/bin/sh\n# old\n");
	// The new program announces itself through a rename, so "started" is complete as soon as it
	// exists. The quotes keep the paths whole in the shell.
	std::string newProgram = "#!/bin/sh\necho started > '" + dir / "started.part" + "' && mv '" + dir / "started.part" + "' '" + dir / "started" + "'\n";
	ASSERT_TRUE(Platform::UpdateStart(newProgram, dir / "game"));
	ASSERT_TRUE(WaitForFile(dir / "started"));
	EXPECT_EQ(TakeFile(dir / "game"), newProgram);
	EXPECT_EQ(ModeOf(dir / "game"), 0755U);
	// The old executable stays available under its second name until UpdateFinish removes it.
	EXPECT_EQ(TakeFile(dir / "game_upd"), "#!/bin/sh\n# old\n");
	EXPECT_TRUE(Platform::UpdateFinish(dir / "game"));
	EXPECT_EQ(dir.Names(), (std::vector<ByteString>{ "game", "started" }));
}

TEST(Update, FinishUsesTheNameWithoutExe)
{
	struct Case
	{
		const char *executable;
		const char *old;
		const char *legacy;
	} cases[] = {
		{ "game", "game_upd", "game_update" },
		{ "game.exe", "game_upd", "game_update" },
		{ "game.EXE", "game.EXE_upd", "game.EXE_update" },
	};
	// Both leftovers exist at first, and the first call removes just the "_upd" one. The suffix is
	// cut off for ".exe" in lower case alone, so "game.EXE" pairs with "game.EXE_upd".
	for (auto &item : cases)
	{
		TestDirectory dir;
		PutFile(dir / item.executable, "");
		PutFile(dir / item.old, "");
		PutFile(dir / item.legacy, "");
		EXPECT_TRUE(Platform::UpdateFinish(dir / item.executable));
		EXPECT_EQ(dir.Names(), (std::vector<ByteString>{ item.executable, item.legacy })) << item.executable;
		// Without the old executable, the name older updaters left is removed.
		EXPECT_TRUE(Platform::UpdateFinish(dir / item.executable));
		EXPECT_EQ(dir.Names(), std::vector<ByteString>{ item.executable });
	}
}

TEST(StackTrace, FramesComeOutInThreeForms)
{
	// The cases cover a C++ symbol that is demangled, a frame without a symbol, a C symbol left as
	// it is, a path containing parentheses, a bare address that loses its brackets, and text of no
	// known form that passes through unchanged.
	struct Case
	{
		const char *line;
		const char *expected;
	} cases[] = {
		{ "/usr/bin/vorlix(_ZN8Platform10StackTraceEv+0x1f) [0x55d0c0a1b2c3]", "/usr/bin/vorlix(Platform::StackTrace()+0x1f) [0x55d0c0a1b2c3]" },
		{ "/lib/libc.so.6(+0x1a2b) [0x7f0000001a2b]", "/lib/libc.so.6(+0x1a2b) [0x7f0000001a2b]" },
		{ "/lib/libc.so.6(__libc_start_main+0x85) [0x7f00000abcde]", "/lib/libc.so.6(__libc_start_main+0x85) [0x7f00000abcde]" },
		{ "/opt/my (app)/bin(main-0x10) [0x10]", "/opt/my (app)/bin(main-0x10) [0x10]" },
		{ "[0x1234]", "0x1234" },
		{ "unexpected", "unexpected" },
	};
	for (auto &item : cases)
	{
		EXPECT_EQ(StringToUtf8(Platform::FormatStackFrame(item.line)), item.expected);
	}
}

TEST(StackTrace, DescribesTheCallingThread)
{
	auto trace = Platform::StackTrace();
	ASSERT_TRUE(trace.has_value());
	// More than two frames are required here, which also keeps the begin() + 2 range below valid.
	ASSERT_GT(trace->size(), 2U);
	std::regex form(R"(^(.+\(.*[+-]0x[0-9a-f]+\) \[0x[0-9a-f]+\]|0x[0-9a-f]+)$)");
	for (auto &line : *trace)
	{
		EXPECT_TRUE(std::regex_match(StringToUtf8(line), form)) << StringToUtf8(line);
	}
	// The trace function itself comes first (after a sanitizer's interceptor, in such builds).
	EXPECT_TRUE(std::any_of(trace->begin(), trace->begin() + 2, [](const String &line) {
		return StringToUtf8(line).find("vorlix_platform_tests(") != std::string::npos;
	}));
}

TEST(Install, ExecArgumentsAreQuotedForDesktopEntries)
{
	// Desktop entries are unescaped twice, once as a string and once as a quoted argument. A
	// dollar sign therefore gets two backslashes in the file, and a backslash becomes four. A
	// percent sign is doubled because it starts a field code, and a newline has no accepted form.
	struct Case
	{
		const char *argument;
		std::optional<ByteString> expected;
	} cases[] = {
		{ "/usr/bin/vorlix", "\"/usr/bin/vorlix\"" },
		{ "/my games/vorlix", "\"/my games/vorlix\"" },
		{ "/a$b", "\"/a\\\\$b\"" },
		{ "/a\"b", "\"/a\\\\\"b\"" },
		{ "/a`b`", "\"/a\\\\`b\\\\`\"" },
		{ "/a\\b", "\"/a\\\\\\\\b\"" },
		{ "/100%u", "\"/100%%u\"" },
		{ "/a\nb", std::nullopt },
	};
	for (auto &item : cases)
	{
		EXPECT_EQ(Platform::DesktopExecArgument(item.argument), item.expected) << item.argument;
	}
}

TEST(Install, WritesTheDesktopEntryAndMimePackage)
{
	TestDirectory dir;
	ByteString data = dir / "data";
	// The folder name holds a space, quotes and a dollar sign, so the expected line below
	// exercises the escaping inside a whole entry.
	ByteString work = dir / "my \"data\" $folder";
	ASSERT_TRUE(Platform::MakeDirectory(work));
	ScopedEnvironment dataHome("XDG_DATA_HOME", data);
	// Declared after dir, so it is destroyed first and the process leaves the folder before the
	// folder is removed.
	ScopedDirectory cwd(work);
	ASSERT_TRUE(Platform::Install());
	auto entry = TakeFile(data + "/applications/Orvane.desktop");
	EXPECT_TRUE(entry.starts_with("[Desktop Entry]\n"));
	EXPECT_NE(entry.find("\nName=Orvane\n"), std::string::npos);
	EXPECT_NE(entry.find("\nComment=Orvane\n"), std::string::npos);
	// The working directory is written into the entry as the "ddir" argument, so a start from the
	// desktop uses the same data folder.
	ByteString exec = "\nExec=\"" + Platform::ExecutableName() + "\" ddir \"" + dir.Path() + "/my \\\\\"data\\\\\" \\\\$folder\"";
	// A file manager gives a save as a plain path: the entry passes it after "open".
	EXPECT_NE(entry.find(exec + " open %f\n"), std::string::npos) << entry;
	EXPECT_NE(entry.find("\nMimeType=application/vnd.vorlix.save;\n"), std::string::npos);
	EXPECT_EQ(entry.find("NoDisplay"), std::string::npos);
	// Links go to a hidden second entry, as the one argument they are.
	auto linkEntry = TakeFile(data + "/applications/Orvane-vlxsave.desktop");
	EXPECT_NE(linkEntry.find(exec + " %u\n"), std::string::npos) << linkEntry;
	EXPECT_NE(linkEntry.find("\nMimeType=x-scheme-handler/vlxsave;\n"), std::string::npos);
	EXPECT_NE(linkEntry.find("\nNoDisplay=true\n"), std::string::npos);
	auto package = TakeFile(data + "/mime/packages/Orvane.xml");
	EXPECT_NE(package.find("<mime-type type=\"application/vnd.vorlix.save\">"), std::string::npos);
	EXPECT_NE(package.find("<glob pattern=\"*.cps\"/>"), std::string::npos);
	EXPECT_NE(package.find("<glob pattern=\"*.stm\"/>"), std::string::npos);
}
