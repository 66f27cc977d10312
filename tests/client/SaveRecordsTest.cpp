#include "client/save/GameSave.h"
#include "client/save/SaveFile.h"
#include "client/SaveInfo.h"
#include "client/save/SaveFormat.h"
#include "common/ChildProcess.h"
#include "platform/TestDirectory.h"
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

TEST(SaveFileTest, LazyLoadOfAMissingFileFailsOnceAndRemembers)
{
	TestDirectory directory;
	auto path = directory / "missing.cps";
	SaveFile file(path, true);
	EXPECT_EQ(file.GetDisplayName(), StringFromUtf8(path));
	EXPECT_EQ(file.LazyLoadGameSave(), nullptr);
	EXPECT_EQ(file.GetError(), String("cannot access file"));
	// Once the error is known the file is not tried again, even when it appears.
	GameSave save(Vec2<int>(1, 1));
	auto bytes = save.Serialise().second;
	PutFile(path, std::string(bytes.begin(), bytes.end()));
	EXPECT_EQ(file.LazyLoadGameSave(), nullptr);
}

TEST(SaveFileTest, LazyLoadReadsAndParses)
{
	TestDirectory directory;
	GameSave save(Vec2<int>(2, 1));
	save.gravityMode = 2;
	auto bytes = save.Serialise().second;
	PutFile(directory / "good.cps", std::string(bytes.begin(), bytes.end()));
	PutFile(directory / "newer.cps", std::string("OPS2") + std::string(12, '\0'));

	SaveFile good(directory / "good.cps", true);
	ASSERT_NE(good.LazyLoadGameSave(), nullptr);
	EXPECT_EQ(good.LazyLoadGameSave()->gravityMode, 2);
	EXPECT_TRUE(good.GetError().empty());

	SaveFile newer(directory / "newer.cps", true);
	EXPECT_EQ(newer.LazyLoadGameSave(), nullptr);
	EXPECT_EQ(newer.GetError(), String("Save format from newer version"));

	// Without the lazy flag nothing is read until a save is given.
	SaveFile eager(directory / "good.cps", false);
	EXPECT_EQ(eager.LazyLoadGameSave(), nullptr);
	EXPECT_TRUE(eager.GetError().empty());
	eager.SetGameSave(std::make_unique<GameSave>(Vec2<int>(1, 1)));
	EXPECT_NE(eager.LazyLoadGameSave(), nullptr);
}

// The local browser reads each listed file when its button is drawn: whatever bears a save's
// name is refused at once when it is no regular file or larger than any save (here sparse).
// In a child under a deadline and a memory ceiling, so that a reader that waits on the FIFO
// or reads the device fails instead of hanging.
TEST(SaveFileTest, LazyLoadRefusesAtOnceWhatCannotBeASave)
{
	TestDirectory directory;
	ASSERT_EQ(mkfifo((directory / "fifo.cps").c_str(), 0600), 0);
	ASSERT_EQ(symlink("/dev/zero", (directory / "zero.cps").c_str()), 0);
	PutFile(directory / "huge.cps", "");
	ASSERT_EQ(truncate((directory / "huge.cps").c_str(), off_t(maxSaveFileBytes + 1)), 0);
	for (auto name : { "fifo.cps", "zero.cps", "huge.cps" })
	{
		SCOPED_TRACE(name);
		auto child = FinishInChild([&] {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
			rlimit memory{ rlim_t(1) << 30, rlim_t(1) << 30 };
			setrlimit(RLIMIT_AS, &memory);
#endif
			SaveFile file(directory / name, true);
			return file.LazyLoadGameSave() == nullptr && file.GetError() == String("cannot access file") ? 0 : 1;
		});
		ASSERT_TRUE(child.finished) << "the save was not refused at once: " << child.printed;
		EXPECT_EQ(child.exitCode, 0) << child.printed;
	}
}

TEST(SaveInfoTest, TagsStaySortedByteWise)
{
	SaveInfo info(7, 1, 2, 3, 4, 0, "author", "Title", "Text", true, { "zebra", "Apple", "apple", "app" });
	EXPECT_EQ(info.GetTags(), (std::list<ByteString>{ "Apple", "app", "apple", "zebra" }));
	info.SetTags({ "b", "a", "b" });
	EXPECT_EQ(info.GetTags(), (std::list<ByteString>{ "a", "b", "b" }));
}

TEST(SaveInfoTest, CloneKeepsCountersButNotFavouriteOrSave)
{
	SaveInfo info(7, 100, 200, 3, 4, -1, "author", "Title", "Text", true, { "b", "a" });
	info.favourite = true;
	info.comments = 12;
	info.views = 30;
	info.version = 2;
	info.SetGameSave(std::make_unique<GameSave>(Vec2<int>(1, 1)));
	auto clone = info.Clone();
	EXPECT_FALSE(clone->favourite);
	EXPECT_EQ(clone->comments, 12);
	EXPECT_EQ(clone->views, 30);
	EXPECT_EQ(clone->version, 2);
	EXPECT_EQ(clone->GetGameSave(), nullptr);
	EXPECT_EQ(clone->id, 7);
	EXPECT_EQ(clone->ownVote, -1);
	EXPECT_EQ(clone->updatedDate, 200);
	EXPECT_EQ(clone->title, String("Title"));
	EXPECT_TRUE(clone->published);
	EXPECT_EQ(clone->GetTags(), (std::list<ByteString>{ "a", "b" }));

	SaveInfo brief(8, 1, 2, 5, 6, "someone", "Short");
	EXPECT_EQ(brief.ownVote, 0);
	EXPECT_TRUE(brief.description.empty());
	EXPECT_FALSE(brief.published);
	EXPECT_TRUE(brief.GetTags().empty());
}
