#include "platform/system/Platform.h"
#include "platform/TestDirectory.h"
#include "common/RNG.h"
#include "common/ChildProcess.h"
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>
#include <filesystem>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
	std::vector<ByteString> TestDirectoryNames(const ByteString &path)
	{
		std::vector<ByteString> names;
		for (auto &entry : std::filesystem::directory_iterator(static_cast<const std::string &>(path)))
		{
			names.push_back(entry.path().filename().string());
		}
		std::sort(names.begin(), names.end());
		return names;
	}

	bool HasTemporary(const TestDirectory &dir)
	{
		for (auto &name : dir.Names())
		{
			if (name.find(".temp.") != ByteString::npos)
			{
				return true;
			}
		}
		return false;
	}

	mode_t ModeOf(const ByteString &path)
	{
		struct stat info;
		stat(path.c_str(), &info);
		return info.st_mode & 07777;
	}

	// Marks a file immutable for its lifetime, so that renaming over it fails; not every file
	// system or user may do this.
	class ImmutableFile
	{
	public:
		explicit ImmutableFile(const ByteString &path) : fd(open(path.c_str(), O_RDONLY))
		{
			SetFlag(true);
		}

		~ImmutableFile()
		{
			if (active)
			{
				SetFlag(false);
			}
			close(fd);
		}

		bool Active() const
		{
			return active;
		}

	private:
		void SetFlag(bool on)
		{
			int flags = 0;
			if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
			{
				return;
			}
			flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
			active = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0 && on;
		}

		int fd;
		bool active = false;
	};

	// Fixes GlobalRNG's state for one test and puts the old one back.
	class GlobalRNGState
	{
	public:
		explicit GlobalRNGState(RNG::State state) : saved(GlobalRNG.GetState())
		{
			GlobalRNG.SetState(state);
		}

		~GlobalRNGState()
		{
			GlobalRNG.SetState(saved);
		}

	private:
		RNG::State saved;
	};
}

// A new path, like an existing one, is written under a temporary name drawn from GlobalRNG
// and renamed into place, so a kill never leaves part of it under its name.
TEST(WriteFile, NewPathIsWrittenThroughATemporaryName)
{
	GlobalRNGState fixed({ 0, 42 });
	RNG expected(RNG::State{ 0, 42 });
	expected();
	TestDirectory dir;
	ASSERT_TRUE(Platform::WriteFile(std::string("new\0bytes", 9), dir / "file"));
	EXPECT_EQ(TakeFile(dir / "file"), std::string("new\0bytes", 9));
	EXPECT_EQ(dir.Names(), std::vector<ByteString>{ "file" });
	EXPECT_EQ(GlobalRNG.GetState(), expected.GetState()) << "one draw for the temporary name";
}

TEST(WriteFile, ExistingFileIsReplacedAndKeepsItsMode)
{
	TestDirectory dir;
	PutFile(dir / "file", "old contents, longer than the new");
	chmod((dir / "file").c_str(), 0640);
	ASSERT_TRUE(Platform::WriteFile(ByteString("new"), dir / "file"));
	EXPECT_EQ(TakeFile(dir / "file"), "new");
	EXPECT_EQ(dir.Names(), std::vector<ByteString>{ "file" });
	EXPECT_EQ(ModeOf(dir / "file"), 0640U);
}

TEST(WriteFile, OwnerOnlyFilesAreCreatedAndReplacedWithMode0600)
{
	TestDirectory dir;
	ASSERT_TRUE(Platform::WriteFile(ByteString("a"), dir / "new", true));
	EXPECT_EQ(ModeOf(dir / "new"), 0600U);
	PutFile(dir / "old", "b");
	chmod((dir / "old").c_str(), 0644);
	ASSERT_TRUE(Platform::WriteFile(ByteString("c"), dir / "old", true));
	EXPECT_EQ(ModeOf(dir / "old"), 0600U);
}

TEST(WriteFile, FailedRenameKeepsOldBytesAndRemovesTheTemporary)
{
	TestDirectory dir;
	PutFile(dir / "file", "old");
	ImmutableFile immutable(dir / "file");
	if (!immutable.Active())
	{
		GTEST_SKIP() << "this file system or user cannot mark files immutable";
	}
	testing::internal::CaptureStderr();
	EXPECT_FALSE(Platform::WriteFile(ByteString("new"), dir / "file"));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	EXPECT_EQ(TakeFile(dir / "file"), "old");
	EXPECT_FALSE(HasTemporary(dir));
}

// A generator stuck on one value keeps drawing a taken temporary name: the write must give
// up, report it, and neither touch the taken name nor follow it when it is a link.
TEST(WriteFile, StuckGeneratorEndsWithAnError)
{
	GlobalRNGState stuck({ 0, 0 });
	for (bool plantLink : { false, true })
	{
		SCOPED_TRACE(plantLink ? "link planted at the temporary name" : "file at the temporary name");
		TestDirectory dir;
		PutFile(dir / "file", "old");
		PutFile(dir / "victim", "victim");
		if (plantLink)
		{
			ASSERT_EQ(symlink((dir / "victim").c_str(), (dir / "file.temp.00000").c_str()), 0);
		}
		else
		{
			PutFile(dir / "file.temp.00000", "taken");
		}
		testing::internal::CaptureStderr();
		EXPECT_FALSE(Platform::WriteFile(ByteString("new"), dir / "file"));
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "WriteFile: " + dir / "file" + ": File exists\n");
		EXPECT_EQ(TakeFile(dir / "file"), "old");
		EXPECT_EQ(TakeFile(dir / "victim"), "victim");
		EXPECT_EQ(TakeFile(dir / "file.temp.00000"), plantLink ? "victim" : "taken");
	}
}

TEST(WriteFile, TemporaryNameHasFiveDigitsFromGlobalRNG)
{
	for (bool existing : { true, false })
	{
		SCOPED_TRACE(existing ? "replacing a file" : "new file");
		// The first draw from {0, 42} is 42: "00042" is taken by a writer still at work, so
		// the write goes on to the next draw and leaves the taken name alone.
		GlobalRNGState fixed({ 0, 42 });
		TestDirectory dir;
		if (existing)
		{
			PutFile(dir / "file", "old");
		}
		PutFile(dir / "file.temp.00042", "taken");
		int live = open((dir / "file.temp.00042").c_str(), O_RDONLY);
		ASSERT_GE(live, 0);
		ASSERT_EQ(flock(live, LOCK_EX), 0);
		ASSERT_TRUE(Platform::WriteFile(ByteString("new"), dir / "file"));
		close(live);
		EXPECT_EQ(TakeFile(dir / "file"), "new");
		EXPECT_EQ(TakeFile(dir / "file.temp.00042"), "taken");
		EXPECT_EQ(dir.Names(), (std::vector<ByteString>{ "file", "file.temp.00042" }));
	}
}

TEST(WriteFile, DanglingLinkIsReplacedNotFollowed)
{
	TestDirectory dir;
	ASSERT_EQ(symlink((dir / "elsewhere").c_str(), (dir / "file").c_str()), 0);
	ASSERT_TRUE(Platform::WriteFile(ByteString("new"), dir / "file"));
	EXPECT_FALSE(Exists(dir / "elsewhere"));
	EXPECT_FALSE(Platform::IsLink(dir / "file"));
	EXPECT_EQ(TakeFile(dir / "file"), "new");
}

// A link to a file is written through: the file it points to gets the bytes (and keeps its
// mode), the link stays a link, and nothing is left beside either.
TEST(WriteFile, LinkToAFileIsWrittenThroughAndKept)
{
	TestDirectory dir;
	ASSERT_TRUE(Platform::MakeDirectory(dir / "real"));
	PutFile(dir / "real/file", "old");
	chmod((dir / "real/file").c_str(), 0640);
	ASSERT_EQ(symlink("real/file", (dir / "link").c_str()), 0);
	ASSERT_EQ(symlink("link", (dir / "chain").c_str()), 0);
	ASSERT_TRUE(Platform::WriteFile(ByteString("new"), dir / "chain"));
	EXPECT_TRUE(Platform::IsLink(dir / "link"));
	EXPECT_TRUE(Platform::IsLink(dir / "chain"));
	EXPECT_EQ(TakeFile(dir / "real/file"), "new");
	EXPECT_EQ(ModeOf(dir / "real/file"), 0640U);
	EXPECT_EQ(dir.Names(), (std::vector<ByteString>{ "chain", "link", "real" }));
	EXPECT_EQ(TestDirectoryNames(dir / "real"), std::vector<ByteString>{ "file" });
}

// Only temporary files of the path's own pattern that no live writer holds are removed; a
// write itself lists nothing and leaves them.
TEST(RemoveWriteLeftovers, RemovesAbandonedTemporariesOfThePathAlone)
{
	TestDirectory dir;
	PutFile(dir / "file", "kept");
	PutFile(dir / "victim", "victim");
	for (auto name : { "file.temp.00001", "file.temp.99999", "file.temp.00042", "file.temp.1234", "file.temp.123456",
	                   "file.temp.0004x", "other.temp.00001", "afile.temp.00001" })
	{
		PutFile(dir / name, "x");
	}
	ASSERT_EQ(symlink((dir / "victim").c_str(), (dir / "file.temp.00007").c_str()), 0);
	ASSERT_TRUE(Platform::MakeDirectory(dir / "file.temp.00008"));
	auto before = dir.Names();
	ASSERT_TRUE(Platform::WriteFile(ByteString("new"), dir / "file"));
	EXPECT_EQ(dir.Names(), before) << "a write touches no other name";
	// A writer that is still at work holds its temporary file locked.
	int live = open((dir / "file.temp.00042").c_str(), O_RDONLY);
	ASSERT_GE(live, 0);
	ASSERT_EQ(flock(live, LOCK_EX), 0);
	Platform::RemoveWriteLeftovers(dir / "file");
	close(live);
	EXPECT_EQ(dir.Names(), (std::vector<ByteString>{ "afile.temp.00001", "file", "file.temp.00007", "file.temp.00008",
	                                                 "file.temp.00042", "file.temp.0004x", "file.temp.1234",
	                                                 "file.temp.123456", "other.temp.00001", "victim" }));
	EXPECT_EQ(TakeFile(dir / "victim"), "victim");

	// Beside a link's target too, where writes through the link make them.
	ASSERT_TRUE(Platform::MakeDirectory(dir / "real"));
	PutFile(dir / "real/prefs", "{}");
	PutFile(dir / "real/prefs.temp.00003", "x");
	ASSERT_EQ(symlink("real/prefs", (dir / "prefs").c_str()), 0);
	Platform::RemoveWriteLeftovers(dir / "prefs");
	EXPECT_EQ(TestDirectoryNames(dir / "real"), std::vector<ByteString>{ "prefs" });
}

// The clearing of a folder takes the leftovers of every name with the extension, and still
// leaves live writers alone.
TEST(RemoveWriteLeftovers, WholeFoldersAreCleared)
{
	TestDirectory dir;
	for (auto name : { "new.stm.temp.00005", "a.stm.temp.00001", "b.stm.temp.00002", "a.stm.temp.12", "notes.txt.temp.00003" })
	{
		PutFile(dir / name, "x");
	}
	int live = open((dir / "b.stm.temp.00002").c_str(), O_RDONLY);
	ASSERT_GE(live, 0);
	ASSERT_EQ(flock(live, LOCK_EX), 0);
	Platform::RemoveWriteLeftoversIn(dir.Path(), ".stm");
	close(live);
	EXPECT_EQ(dir.Names(), (std::vector<ByteString>{ "a.stm.temp.12", "b.stm.temp.00002", "notes.txt.temp.00003" }));
}

// Every name the folder takes is written and read back, new or replaced, up to the limit; a
// longer one fails with the system's own error and leaves nothing.
TEST(WriteFile, NamesUpToTheFolderLimitAreWritten)
{
	TestDirectory dir;
	long limit = pathconf(dir.Path().c_str(), _PC_NAME_MAX);
	if (limit != 255)
	{
		GTEST_SKIP() << "the lengths below are those of a folder that takes names of 255 bytes";
	}
	for (size_t length : { 1, 200, 244, 245, 250, 255 })
	{
		for (bool existing : { false, true })
		{
			SCOPED_TRACE(std::to_string(length) + (existing ? " bytes, replaced" : " bytes, new"));
			ByteString name = length > 4 ? ByteString(length - 4, 's') + ".cps" : ByteString(length, 's');
			if (existing)
			{
				PutFile(dir / name, "old");
			}
			ASSERT_TRUE(Platform::WriteFile(ByteString("bytes of " + std::to_string(length)), dir / name));
			EXPECT_EQ(TakeFile(dir / name), "bytes of " + std::to_string(length));
			EXPECT_EQ(dir.Names(), std::vector<ByteString>{ name });
			std::filesystem::remove(static_cast<const std::string &>(dir / name));
		}
	}
	ByteString tooLong = dir / (ByteString(252, 's') + ".cps");
	testing::internal::CaptureStderr();
	EXPECT_FALSE(Platform::WriteFile(ByteString("x"), tooLong));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "WriteFile: " + tooLong + ": File name too long\n");
	EXPECT_TRUE(dir.Names().empty());
}

// Where the name and the suffix would pass the limit, the temporary file carries the name's
// stem cut, never inside a character, and its extension, so that both the clearing beside
// the file and the clearing of the extension know it.
TEST(WriteFile, LongNamesKeepTheirExtensionInTheTemporaryName)
{
	TestDirectory dir;
	if (pathconf(dir.Path().c_str(), _PC_NAME_MAX) != 255)
	{
		GTEST_SKIP() << "the names below are cut for a limit of 255 bytes";
	}
	const ByteString e = "\xc3\xa9";
	struct Case
	{
		ByteString name;
		ByteString carried;
	} cases[] = {
		{ ByteString(240, 'a') + ".cps", ByteString(240, 'a') + ".cps" },
		{ ByteString(241, 'a') + ".cps", ByteString(240, 'a') + ".cps" },
		{ ByteString(251, 'a') + ".cps", ByteString(240, 'a') + ".cps" },
		{ ByteString(239, 'a') + e + "b.cps", ByteString(239, 'a') + ".cps" },
		{ "a." + ByteString(250, 'x'), "a." + ByteString(242, 'x') },
		{ ByteString(250, 'x'), ByteString(244, 'x') },
	};
	// A generator stuck on 0 draws "00000" every time: a file planted at the expected
	// temporary name makes the write fail.
	GlobalRNGState stuck({ 0, 0 });
	for (auto &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.name.size()) + " bytes");
		ByteString temporary = dir / (c.carried + ".temp.00000");
		PutFile(temporary, "taken");
		testing::internal::CaptureStderr();
		EXPECT_FALSE(Platform::WriteFile(ByteString("new"), dir / c.name));
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "WriteFile: " + dir / c.name + ": File exists\n");
		Platform::RemoveWriteLeftovers(dir / c.name);
		EXPECT_FALSE(Exists(temporary)) << "the clearing beside the file knows it";
		if (c.name.ends_with(".cps"))
		{
			PutFile(temporary, "left");
			Platform::RemoveWriteLeftoversIn(dir.Path(), ".cps");
			EXPECT_FALSE(Exists(temporary)) << "the clearing of the extension knows it";
		}
		EXPECT_TRUE(dir.Names().empty());
	}
}

// A clearing that takes a writer's fresh temporary file in the moment between its create
// and its lock makes that writer draw another name instead of failing at the rename.
TEST(WriteFile, WritersOfOneFileBesideEachOtherAllSucceed)
{
	TestDirectory dir;
	PutFile(dir / "file", "old");
	const std::string bytes(64 << 10, 'n');
	std::atomic<int> failures = 0;
	std::vector<std::thread> writers;
	for (int writer = 0; writer < 4; writer++)
	{
		writers.emplace_back([&] {
			for (int i = 0; i < 300; i++)
			{
				if (!Platform::WriteFile(bytes, dir / "file"))
				{
					failures++;
				}
			}
		});
	}
	for (auto &writer : writers)
	{
		writer.join();
	}
	EXPECT_EQ(failures, 0);
	EXPECT_EQ(TakeFile(dir / "file"), bytes);
	EXPECT_EQ(dir.Names(), std::vector<ByteString>{ "file" });
}

TEST(WriteFile, FailuresNameTheTarget)
{
	TestDirectory dir;
	ASSERT_TRUE(Platform::MakeDirectory(dir / "folder"));
	struct Case
	{
		ByteString path;
		const char *error;
	} cases[] = {
		{ dir / "missing/file", "No such file or directory" },
		{ dir / "folder", "Is a directory" },
	};
	for (auto &item : cases)
	{
		testing::internal::CaptureStderr();
		EXPECT_FALSE(Platform::WriteFile(ByteString("x"), item.path));
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "WriteFile: " + item.path + ": " + item.error + "\n");
	}
	EXPECT_EQ(dir.Names(), std::vector<ByteString>{ "folder" });
}

// A write that fails half-way (here: the file-size limit) leaves no partial file behind.
TEST(WriteFile, FailedWriteLeavesNoPartialFile)
{
	for (bool existing : { false, true })
	{
		SCOPED_TRACE(existing ? "replacing a file" : "new file");
		TestDirectory dir;
		if (existing)
		{
			PutFile(dir / "file", "old");
		}
		pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0)
		{
			std::signal(SIGXFSZ, SIG_IGN);
			rlimit limit{ 1024, 1024 };
			setrlimit(RLIMIT_FSIZE, &limit);
			int devNull = open("/dev/null", O_WRONLY);
			dup2(devNull, 2);
			_exit(Platform::WriteFile(std::string(4096, 'n'), dir / "file") ? 1 : 0);
		}
		int status = 0;
		waitpid(child, &status, 0);
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write was reported as done";
		EXPECT_EQ(dir.Names(), existing ? std::vector<ByteString>{ "file" } : std::vector<ByteString>{});
		if (existing)
		{
			EXPECT_EQ(TakeFile(dir / "file"), "old");
		}
	}
}

// A writer killed at any moment of replacing a file leaves the old or the new bytes; of
// writing a new file, nothing or the new bytes.
TEST(WriteFile, KilledWriterLeavesOldOrNewBytes)
{
	const std::string oldBytes(4 << 20, 'o');
	const std::string newBytes((4 << 20) + 4321, 'n');
	for (bool existing : { true, false })
	{
		SCOPED_TRACE(existing ? "replacing a file" : "new file");
		TestDirectory dir;
		ByteString target = dir / "big";
		int killedMidWrite = 0;
		for (int round = 0; round < 8; round++)
		{
			if (existing)
			{
				PutFile(target, oldBytes);
			}
			auto child = ForkWithChannel([&](int tokens) {
				for (int i = 0;; i++)
				{
					if (!existing)
					{
						unlink(target.c_str());
					}
					// A token just before each write: the parent kills on the one it waits for.
					if (write(tokens, "w", 1) != 1)
					{
						return 1;
					}
					Platform::WriteFile(i % 2 ? oldBytes : newBytes, target);
				}
			});
			ASSERT_GT(child.pid, 0);
			char token;
			for (int i = 0; i <= round % 3; i++)
			{
				ASSERT_EQ(read(child.channel, &token, 1), 1);
			}
			// Then inside the write, once it has made its temporary file (or give up on that).
			auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
			while (!HasTemporary(dir) && std::chrono::steady_clock::now() < giveUp)
			{
			}
			kill(child.pid, SIGKILL);
			waitpid(child.pid, nullptr, 0);
			close(child.channel);
			if (Exists(target))
			{
				auto bytes = TakeFile(target);
				EXPECT_TRUE(bytes == oldBytes || bytes == newBytes) << "round " << round << ": " << bytes.size() << " bytes";
			}
			else
			{
				EXPECT_FALSE(existing) << "round " << round << ": the file is gone";
			}
			if (HasTemporary(dir))
			{
				killedMidWrite++;
				for (auto &name : dir.Names())
				{
					if (name != "big")
					{
						std::filesystem::remove(static_cast<const std::string &>(dir / name));
					}
				}
			}
		}
		EXPECT_GT(killedMidWrite, 0) << "no kill landed inside a write";
	}
}

TEST(ReadRegularFile, ReadsExactBytesUpToTheBound)
{
	TestDirectory dir;
	std::vector<char> data{ 'x' };
	PutFile(dir / "empty", "");
	EXPECT_EQ(Platform::ReadRegularFile(data, dir / "empty", 0), Platform::ReadOutcome::read);
	EXPECT_TRUE(data.empty());
	PutFile(dir / "bytes", std::string("a\0\xff", 3));
	EXPECT_EQ(Platform::ReadRegularFile(data, dir / "bytes", 3), Platform::ReadOutcome::read);
	EXPECT_EQ(std::string(data.begin(), data.end()), std::string("a\0\xff", 3));
	symlink((dir / "bytes").c_str(), (dir / "link").c_str());
	EXPECT_EQ(Platform::ReadRegularFile(data, dir / "link", Platform::anySize), Platform::ReadOutcome::read);
	EXPECT_EQ(std::string(data.begin(), data.end()), std::string("a\0\xff", 3));
}

// Whatever is at the path, the reader comes back at once, reads nothing it does not take
// and leaves data alone. Each case runs in a child under a deadline and a memory ceiling:
// a reader that waits on a FIFO or reads a device for ever fails the case instead of
// hanging the test.
TEST(ReadRegularFile, RefusesAtOnceWhatIsNoRegularFileOrPassesTheBound)
{
	TestDirectory dir;
	auto sparse = [&dir](const char *name, off_t size) {
		PutFile(dir / name, "");
		return truncate((dir / name).c_str(), size) == 0;
	};
	ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
	ASSERT_TRUE(Platform::MakeDirectory(dir / "folder"));
	ASSERT_TRUE(sparse("3 GiB", off_t(3) << 30));
	ASSERT_TRUE(sparse("bound + 1", 1025));
	for (auto [link, target] : { std::pair{ "link to fifo", dir / "fifo" }, { "link to zero", "/dev/zero" }, { "link to folder", dir / "folder" }, { "link to 3 GiB", dir / "3 GiB" }, { "link to nothing", dir / "nothing" } })
	{
		ASSERT_EQ(symlink(target.c_str(), (dir / link).c_str()), 0);
	}
	struct Case
	{
		ByteString path;
		std::uint64_t bound;
		Platform::ReadOutcome outcome;
		std::string reason;
	} cases[] = {
		{ dir / "fifo", Platform::anySize, Platform::ReadOutcome::unreadable, "not a regular file" },
		{ "/dev/zero", Platform::anySize, Platform::ReadOutcome::unreadable, "not a regular file" },
		{ dir / "folder", Platform::anySize, Platform::ReadOutcome::unreadable, "not a regular file" },
		{ dir / "link to fifo", Platform::anySize, Platform::ReadOutcome::unreadable, "not a regular file" },
		{ dir / "link to zero", Platform::anySize, Platform::ReadOutcome::unreadable, "not a regular file" },
		{ dir / "link to folder", Platform::anySize, Platform::ReadOutcome::unreadable, "not a regular file" },
		{ dir / "link to nothing", Platform::anySize, Platform::ReadOutcome::unreadable, "link to nothing" },
		{ dir / "missing", Platform::anySize, Platform::ReadOutcome::missing, "No such file or directory" },
		{ dir / "3 GiB", std::uint64_t(16) << 20, Platform::ReadOutcome::unreadable, "larger than 16777216 bytes" },
		{ dir / "link to 3 GiB", std::uint64_t(64) << 20, Platform::ReadOutcome::unreadable, "larger than 67108864 bytes" },
		{ dir / "bound + 1", 1024, Platform::ReadOutcome::unreadable, "larger than 1024 bytes" },
		// Files of /proc claim no size and hold more: the bound holds while they are read.
		{ "/proc/self/maps", 10, Platform::ReadOutcome::unreadable, "larger than 10 bytes" },
	};
	for (auto &item : cases)
	{
		SCOPED_TRACE(item.path);
		auto child = FinishInChild([&item] {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
			rlimit memory{ rlim_t(1) << 30, rlim_t(1) << 30 };
			setrlimit(RLIMIT_AS, &memory);
#endif
			std::vector<char> data{ 'k' };
			auto outcome = Platform::ReadRegularFile(data, item.path, item.bound);
			bool untouched = data == std::vector<char>{ 'k' };
			return untouched ? int(outcome) : 100;
		});
		ASSERT_TRUE(child.finished) << "the reader did not come back: " << child.printed;
		EXPECT_EQ(child.exitCode, int(item.outcome)) << "100: data was changed";
		EXPECT_EQ(child.printed, "ReadFile: " + item.path + ": " + item.reason + "\n");
	}
}

TEST(Files, Utf8NamesReachTheSystemUnchanged)
{
	TestDirectory dir;
	ByteString name = "h\xc3\xa9llo \xe2\x9c\x93.cps";
	ASSERT_TRUE(Platform::WriteFile(ByteString("x"), dir / name));
	EXPECT_TRUE(Platform::Stat(dir / name));
	EXPECT_EQ(Platform::DirectorySearch(dir.Path(), "\xc3\xa9", { ".cps" }), std::vector<ByteString>{ name });
}

TEST(Files, StatAndIsLinkTellKindsApart)
{
	TestDirectory dir;
	PutFile(dir / "file", "x");
	Platform::MakeDirectory(dir / "folder");
	symlink((dir / "file").c_str(), (dir / "link").c_str());
	symlink((dir / "nothing").c_str(), (dir / "dangling").c_str());
	struct Case
	{
		const char *name;
		bool stat;
		bool isLink;
	} cases[] = {
		{ "file", true, false },
		{ "folder", false, false },
		{ "link", true, true },
		{ "dangling", false, true },
		{ "missing", false, false },
	};
	for (auto &item : cases)
	{
		EXPECT_EQ(Platform::Stat(dir / item.name), item.stat) << item.name;
		EXPECT_EQ(Platform::IsLink(dir / item.name), item.isLink) << item.name;
	}
}

TEST(Files, RenameReplacesOnlyWhenAsked)
{
	TestDirectory dir;
	PutFile(dir / "a", "a");
	PutFile(dir / "b", "b");
	EXPECT_FALSE(Platform::RenameFile(dir / "a", dir / "b", false));
	EXPECT_EQ(TakeFile(dir / "a"), "a");
	EXPECT_EQ(TakeFile(dir / "b"), "b");
	EXPECT_TRUE(Platform::RenameFile(dir / "a", dir / "c", false));
	EXPECT_TRUE(Platform::RenameFile(dir / "c", dir / "b", true));
	EXPECT_EQ(dir.Names(), std::vector<ByteString>{ "b" });
	EXPECT_EQ(TakeFile(dir / "b"), "a");
	EXPECT_FALSE(Platform::RenameFile(dir / "missing", dir / "d", false));
}

TEST(Files, DirectoriesAreMadeRemovedAndEntered)
{
	TestDirectory dir;
	EXPECT_FALSE(Platform::MakeDirectory(dir / "x/y"));
	EXPECT_TRUE(Platform::MakeDirectory(dir / "x"));
	EXPECT_FALSE(Platform::MakeDirectory(dir / "x"));
	PutFile(dir / "x/file", "");
	EXPECT_FALSE(Platform::DeleteDirectory(dir / "x"));
	EXPECT_FALSE(Platform::RemoveFile(dir / "x"));
	EXPECT_TRUE(Platform::RemoveFile(dir / "x/file"));
	ByteString start = Platform::GetCwd();
	ASSERT_TRUE(Platform::ChangeDir(dir / "x"));
	EXPECT_EQ(Platform::GetCwd(), dir / "x");
	ASSERT_TRUE(Platform::ChangeDir(start));
	EXPECT_TRUE(Platform::DeleteDirectory(dir / "x"));
	EXPECT_FALSE(Platform::ChangeDir(dir / "x"));
}

TEST(DirectoryList, ListsDotEntriesAndSubdirectories)
{
	TestDirectory dir;
	PutFile(dir / "file", "");
	auto names = Platform::DirectoryList(dir.Path() + "/");
	std::sort(names.begin(), names.end());
	EXPECT_EQ(names, (std::vector<ByteString>{ ".", "..", "file" }));
	Platform::MakeDirectory(dir / "sub");
	EXPECT_EQ(Platform::DirectoryList(dir.Path() + "/").size(), 4U);
	EXPECT_TRUE(Platform::DirectoryList(dir / "missing/").empty());
}

TEST(DirectorySearch, ExtensionIsCaseSensitiveAndSearchIsNot)
{
	TestDirectory dir;
	for (auto name : { "Test.CPS", "test.cps", "Testing.cps", "other.stm", "notes.txt", "latest.stm" })
	{
		PutFile(dir / name, "");
	}
	struct Case
	{
		ByteString search;
		std::vector<ByteString> extensions;
		std::vector<ByteString> expected;
	} cases[] = {
		{ "TEST", { ".cps" }, { "Testing.cps", "test.cps" } },
		{ "", { ".CPS" }, { "Test.CPS" } },
		{ "", { ".cps", ".stm" }, { "Testing.cps", "latest.stm", "other.stm", "test.cps" } },
		{ "TesT", {}, { "Test.CPS", "Testing.cps", "latest.stm", "test.cps" } },
		{ "ing", { ".stm" }, {} },
		{ "", { "s" }, { "Testing.cps", "test.cps" } },
	};
	for (auto &item : cases)
	{
		// Without the trailing "/" too: the search adds it.
		auto found = Platform::DirectorySearch(dir.Path(), item.search, item.extensions);
		std::sort(found.begin(), found.end());
		EXPECT_EQ(found, item.expected) << "search \"" << item.search << "\"";
	}
}

TEST(MoveFileTest, AcrossFileSystemsCopiesThenRemovesAndNeverReplaces)
{
	// /dev/shm is a memory file system of its own where it exists.
	struct statfs here, there;
	TestDirectory local;
	if (statfs(local.Path().c_str(), &here) != 0 || statfs("/dev/shm", &there) != 0 || here.f_type == there.f_type)
	{
		GTEST_SKIP() << "no second file system at /dev/shm";
	}
	char pattern[] = "/dev/shm/vorlix-move-XXXXXX";
	ASSERT_TRUE(mkdtemp(pattern));
	ByteString other = pattern;
	PutFile(local / "a", "bytes");
	ASSERT_TRUE(Platform::MoveFile(local / "a", other + "/a"));
	EXPECT_FALSE(Platform::Stat(local / "a"));
	EXPECT_EQ(TakeFile(other + "/a"), "bytes");
	PutFile(local / "b", "new");
	PutFile(other + "/b", "kept");
	EXPECT_FALSE(Platform::MoveFile(local / "b", other + "/b"));
	EXPECT_EQ(TakeFile(other + "/b"), "kept");
	EXPECT_TRUE(Platform::Stat(local / "b"));
	// Only regular files are copied: a FIFO is refused at once, not waited on (in a child
	// under a deadline, so that a wait fails instead of hanging).
	ASSERT_EQ(mkfifo((local / "fifo").c_str(), 0600), 0);
	auto child = FinishInChild([&] {
		return Platform::MoveFile(local / "fifo", other + "/fifo") ? 1 : 0;
	});
	EXPECT_TRUE(child.finished) << "the move waited on the FIFO";
	EXPECT_EQ(child.exitCode, 0);
	EXPECT_FALSE(Exists(other + "/fifo"));
	std::filesystem::remove_all(other.c_str());
}
