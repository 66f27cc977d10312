// WriteFile makes its rename durable by syncing the folder. fsync is taken over for this
// test program, passing every call on, to see which files and folders were synced.
#include "platform/system/Platform.h"
#include "platform/TestDirectory.h"
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
	struct Synced
	{
		dev_t device;
		ino_t inode;
		bool folder;
	};

	// Other tests of this program write files from several threads at once.
	std::mutex syncedMutex;
	std::vector<Synced> synced;
}

extern "C" int fsync(int fd)
{
	struct stat info;
	if (fstat(fd, &info) == 0)
	{
		std::lock_guard lock(syncedMutex);
		synced.push_back({ info.st_dev, info.st_ino, S_ISDIR(info.st_mode) });
	}
	return int(syscall(SYS_fsync, fd));
}

TEST(WriteFile, SyncsTheFolderAfterTheFile)
{
	for (bool existing : { false, true })
	{
		SCOPED_TRACE(existing ? "replacing a file" : "new file");
		TestDirectory dir;
		if (existing)
		{
			PutFile(dir / "file", "old");
		}
		synced.clear();
		ASSERT_TRUE(Platform::WriteFile(ByteString("new"), dir / "file"));
		struct stat file, folder;
		ASSERT_EQ(stat((dir / "file").c_str(), &file), 0);
		ASSERT_EQ(stat(dir.Path().c_str(), &folder), 0);
		ASSERT_EQ(synced.size(), 2U);
		EXPECT_EQ(synced[0].inode, file.st_ino);
		EXPECT_FALSE(synced[0].folder);
		EXPECT_EQ(synced[1].inode, folder.st_ino);
		EXPECT_EQ(synced[1].device, folder.st_dev);
		EXPECT_TRUE(synced[1].folder);
	}
}
