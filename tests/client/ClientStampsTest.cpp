/*
 * Checks that the ids a client reports, the order file stamps/stamps.json and the stamp files
 * themselves stay in step while stamps are made, moved, renamed, deleted and rescanned. Tests
 * usually lay out files first and then call Restart, because the client builds its list from the
 * folder when it initialises. A clock held by the fixture makes the ids of new stamps predictable.
 * Loading is tested separately with whole, broken, missing and oversized files. The later tests
 * add a second thread, writers killed in the middle of a write, and order files that cannot be
 * read.
 */
#include "ClientTestSupport.h"
#include "KilledWriterSupport.h"
#include "client/save/GameSave.h"
#include "client/save/SaveFile.h"
#include "client/save/SaveFormat.h"
#include "client/StampId.h"
#include "common/ChildProcess.h"
#include "common/RNG.h"
#include "simulation/ElementNumbers.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace killed_writer;

namespace
{
	// Builds the smallest useful save: one dust particle. The particle is written straight into
	// the array, so particleCount has to be set by hand to match. Each call gives a fresh save,
	// since AddStamp takes ownership of the one it receives.
	std::unique_ptr<GameSave> DustSave(float x = 1.0f, float y = 2.0f)
	{
		auto save = std::make_unique<GameSave>(Vec2<int>{ 2, 2 });
		save->particles[0].type = PT_DUST;
		save->particles[0].x = x;
		save->particles[0].y = y;
		save->particleCount = 1;
		return save;
	}

	// The string is built from a range and not from a C string, so zero bytes in the serialised
	// data survive.
	std::string SaveBytes()
	{
		auto data = DustSave()->Serialise().second;
		return std::string(data.begin(), data.end());
	}

	// The order as the order file holds it; "<none>" when there is no such file.
	std::vector<ByteString> OrderInFile(const ByteString &path)
	{
		if (!Exists(path))
		{
			return { "<none>" };
		}
		Json::Value root;
		std::istringstream in(TakeFile(path));
		in >> root;
		std::vector<ByteString> order;
		for (auto &id : root["MostRecentlyUsedFirst"])
		{
			order.push_back(id.asString());
		}
		return order;
	}

	struct FormatCase
	{
		int64_t time;
		int counter;
		const char *id;
	};

	// gtest finds this overload through the namespace of its argument and uses it to describe a
	// failing case, in place of a dump of raw bytes.
	void PrintTo(const FormatCase &c, std::ostream *os)
	{
		*os << c.id;
	}

	class FormatStampIdTest : public testing::TestWithParam<FormatCase>
	{
	};

	TEST_P(FormatStampIdTest, HexadecimalTimeThenCounter)
	{
		EXPECT_EQ(FormatStampId(GetParam().time, GetParam().counter), GetParam().id);
	}

	// The time is padded to at least eight hexadecimal digits and the counter to at least two:
	// 1000 is 3e8, so counter 0 gives 000003e8 and 00. Neither part is cut when it needs more
	// room: counter 256 adds 100, and the nine-digit time 123456789 is kept whole before 0a.
	INSTANTIATE_TEST_SUITE_P(Ids, FormatStampIdTest, testing::Values(
		FormatCase{ 1000, 0, "000003e800" },
		FormatCase{ 0x5f5e1000, 2, "5f5e100002" },
		FormatCase{ 1, 255, "00000001ff" },
		FormatCase{ 1, 256, "00000001100" },
		FormatCase{ 0x123456789, 10, "1234567890a" }));

	// The id is a std::string because one case holds a zero byte, at which a plain C string would
	// end.
	struct IdRuleCase
	{
		std::string id;
		bool valid;
	};

	// PrintToString quotes and escapes the id, so the empty one and the one with a zero byte stay
	// readable in a failure.
	void PrintTo(const IdRuleCase &idCase, std::ostream *out)
	{
		*out << testing::PrintToString(idCase.id);
	}

	class StampIdRuleTest : public testing::TestWithParam<IdRuleCase>
	{
	};

	TEST_P(StampIdRuleTest, OnlyNamesInsideTheStampFolder)
	{
		EXPECT_EQ(IsValidStampId(GetParam().id), GetParam().valid);
	}

	// An id is refused when it is empty, starts with a dot, or holds a slash, a backslash or a
	// zero byte. Dots further in and blanks are allowed. The last case passes its length of 3
	// explicitly, or the string would be just "a" and valid.
	INSTANTIATE_TEST_SUITE_P(Ids, StampIdRuleTest, testing::Values(
		IdRuleCase{ "5f5e100000", true },
		IdRuleCase{ "my stamp", true },
		IdRuleCase{ "a.b", true },
		IdRuleCase{ "stamps", true },
		IdRuleCase{ "", false },
		IdRuleCase{ ".", false },
		IdRuleCase{ "..", false },
		IdRuleCase{ ".hidden", false },
		IdRuleCase{ "../x", false },
		IdRuleCase{ "a/b", false },
		IdRuleCase{ "/etc/passwd", false },
		IdRuleCase{ "..\\x", false },
		IdRuleCase{ "a\\b", false },
		IdRuleCase{ std::string("a\0b", 3), false }));
}

// Holds the clock value and the reported errors that the client's callbacks use. SetUp starts no
// client, so a test can arrange the folder and must then call Restart before it uses client.
class ClientStampsTest : public ClientTest
{
protected:
	void SetUp() override
	{
		ClientTest::SetUp();
		ASSERT_TRUE(Platform::MakeDirectory("stamps"));
	}

	// A client of the folder as the test left it, initialised, with the test's clock.
	void Restart()
	{
		// The previous client and its preferences are dropped before Start, so a second Restart
		// sees just what the first run left on disk.
		client.reset();
		prefs.reset();
		Start("{}");
		// The callbacks capture the fixture and read now at each call, so a test can move time on
		// without restarting. They are set before initialisation, which may already report
		// something. Restart does not empty errors.
		client->SetStampClock([this] { return now; });
		client->SetErrorReporter([this](const String &title, const String &message) {
			errors.push_back(StringToUtf8(title) + ": " + StringToUtf8(message));
		});
		InitializeOffline();
	}

	// Writes past the client, which therefore does not know the stamp until a start or a rescan.
	// The id is not checked, so names the client would refuse can be planted too.
	void PutStamp(const ByteString &id)
	{
		PutFile(directory / ("stamps/" + id + ".stm"), SaveBytes());
	}

	// Takes the array as raw JSON, which lets a test write duplicates, missing stamps and invalid
	// ids that the client would not write itself.
	void PutOrder(const std::string &idsJson)
	{
		PutFile(OrderPath(), "{\"MostRecentlyUsedFirst\": " + idsJson + "}");
	}

	ByteString OrderPath() const
	{
		return directory / "stamps/stamps.json";
	}

	bool StampExists(const ByteString &id) const
	{
		return Exists(directory / ("stamps/" + id + ".stm"));
	}

	// 1000 is 3e8 in hexadecimal, hence the ids starting with 000003e8 throughout these tests.
	int64_t now = 1000;
	std::vector<ByteString> errors;
};

TEST_F(ClientStampsTest, StampsOfOneSecondCountUpAndTheNextSecondStartsAgain)
{
	Restart();
	EXPECT_EQ(client->AddStamp(DustSave()), "000003e800");
	EXPECT_EQ(client->AddStamp(DustSave()), "000003e801");
	EXPECT_EQ(client->AddStamp(DustSave()), "000003e802");
	// 1001 is 3e9, a new prefix, so the counter is back at 00. The expected order below is newest
	// first.
	now = 1001;
	EXPECT_EQ(client->AddStamp(DustSave()), "000003e900");
	std::vector<ByteString> order{ "000003e900", "000003e802", "000003e801", "000003e800" };
	EXPECT_EQ(client->GetStamps(), order);
	EXPECT_EQ(OrderInFile(OrderPath()), order);
	for (auto &id : order)
	{
		EXPECT_TRUE(StampExists(id)) << id;
	}
}

TEST_F(ClientStampsTest, CounterSkipsPastAnExistingFile)
{
	// Counters 0 and 1 are taken by files that this client did not make, so the first free id ends
	// in 02. The two found files follow the new stamp in the list.
	PutStamp("000003e800");
	PutStamp("000003e801");
	Restart();
	EXPECT_EQ(client->AddStamp(DustSave()), "000003e802");
	EXPECT_EQ(client->GetStamps(), (std::vector<ByteString>{ "000003e802", "000003e800", "000003e801" }));
}

TEST_F(ClientStampsTest, NewStampCarriesItsAuthorRecordAndTheWorldsAsLink)
{
	// Restart would start with empty preferences, so its steps are repeated here with a signed-in
	// user, whose name must end up in the record.
	client.reset();
	prefs.reset();
	Start(R"({"User": {"ID": 7, "Username": "ann", "SessionID": "s", "SessionKey": "k"}})");
	client->SetStampClock([] { return int64_t(1000); });
	InitializeOffline();
	Json::Value world;
	world["type"] = "save";
	world["username"] = "bob";
	client->SetAuthorInfo(world);
	auto linked = client->AddStamp(DustSave());
	// A null author record means there is no world to link to, so the second stamp must lack the
	// links member altogether, not hold an empty one.
	client->SetAuthorInfo(Json::Value());
	auto alone = client->AddStamp(DustSave());

	auto file = client->GetStamp(linked);
	ASSERT_TRUE(file && file->GetGameSave());
	// This reference points into the save that file holds, so it must not be used after file is
	// assigned again below.
	const Json::Value &record = file->GetGameSave()->authors;
	EXPECT_EQ(record["type"].asString(), "stamp");
	EXPECT_EQ(record["username"].asString(), "ann");
	EXPECT_EQ(record["name"].asString(), linked);
	EXPECT_EQ(record["date"].asUInt64(), 1000u);
	ASSERT_EQ(record["links"].size(), 1u);
	EXPECT_EQ(record["links"][0], world);

	file = client->GetStamp(alone);
	ASSERT_TRUE(file && file->GetGameSave());
	EXPECT_FALSE(file->GetGameSave()->authors.isMember("links"));
	EXPECT_EQ(file->GetGameSave()->authors["name"].asString(), "000003e801");
}

TEST_F(ClientStampsTest, SaveThatCannotBeSerialisedGivesNoIdAndNoFile)
{
	PutStamp("a");
	PutOrder(R"(["a"])");
	Restart();
	// Read after Restart, because the start may itself rewrite the order file.
	auto before = TakeFile(OrderPath());
	auto save = DustSave();
	// 0x110000 is one past the last Unicode code point, 0x10FFFF, so the sign text has no UTF-8
	// form and serialising fails before any file is written.
	save->signs.emplace_back(String(1, char32_t(0x110000)), 1, 1, 0);
	testing::internal::CaptureStdout();
	EXPECT_EQ(client->AddStamp(std::move(save)), "");
	EXPECT_NE(testing::internal::GetCapturedStdout().find("Sign text cannot be encoded"), std::string::npos);
	EXPECT_EQ(client->GetStamps(), std::vector<ByteString>{ "a" });
	EXPECT_EQ(TakeFile(OrderPath()), before);
	EXPECT_FALSE(StampExists("000003e800"));
}

TEST_F(ClientStampsTest, FailedWriteGivesNoIdAndLeavesTheOrder)
{
	PutStamp("a");
	PutOrder(R"(["a"])");
	Restart();
	auto before = TakeFile(OrderPath());
	// A folder where the new stamp's file belongs: no write can replace it, also as root.
	ASSERT_TRUE(Platform::MakeDirectory("stamps/000003e800.stm"));
	testing::internal::CaptureStderr();
	// The folder does not count as a taken name: the client still picks 000003e800 and fails on
	// the write, instead of moving on to 000003e801.
	EXPECT_EQ(client->AddStamp(DustSave()), "");
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(client->GetStamps(), std::vector<ByteString>{ "a" });
	EXPECT_EQ(TakeFile(OrderPath()), before);
}

TEST_F(ClientStampsTest, StampFolderThatIsAPlainFileFailsCleanly)
{
	// Replaced before Restart, so the start, the adding and the rescan all meet a plain file where
	// they expect a folder. None of them may delete or overwrite it.
	std::filesystem::remove_all(static_cast<const std::string &>(directory / "stamps"));
	PutFile(directory / "stamps", "not a folder");
	testing::internal::CaptureStderr();
	Restart();
	EXPECT_EQ(client->AddStamp(DustSave()), "");
	client->RescanStamps();
	testing::internal::GetCapturedStderr();
	EXPECT_TRUE(client->GetStamps().empty());
	EXPECT_EQ(TakeFile(directory / "stamps"), "not a folder");
}

TEST_F(ClientStampsTest, MovingToTheFront)
{
	for (auto id : { "a", "b", "c" })
	{
		PutStamp(id);
	}
	PutOrder(R"(["a", "b", "c"])");
	Restart();
	// The first entry stays where it is and nothing is written.
	PutFile(OrderPath(), "{\"MostRecentlyUsedFirst\": [\"marker\"]}");
	client->MoveStampToFront("a");
	EXPECT_EQ(OrderInFile(OrderPath()), std::vector<ByteString>{ "marker" });

	// A real move writes the client's own list, so the marker planted above disappears from the
	// file.
	client->MoveStampToFront("c");
	EXPECT_EQ(client->GetStamps(), (std::vector<ByteString>{ "c", "a", "b" }));
	// The id needs no stamp file: an unknown but valid name is put in front and written to the
	// order.
	client->MoveStampToFront("new");
	std::vector<ByteString> order{ "new", "c", "a", "b" };
	EXPECT_EQ(client->GetStamps(), order);
	EXPECT_EQ(OrderInFile(OrderPath()), order);

	// None of these is a valid id, so each call must leave the list as it is.
	for (auto id : { "", ".x", "../a", "a/b", "a\\b" })
	{
		client->MoveStampToFront(id);
	}
	EXPECT_EQ(client->GetStamps(), order);
}

TEST_F(ClientStampsTest, DeletingRemovesEveryEntryAndTheOneFile)
{
	PutStamp("a");
	PutStamp("b");
	PutStamp("loose");
	// The stamp "a" is listed twice, and a single delete must remove both entries. "loose" is
	// missing from the order, so the start appends it.
	PutOrder(R"(["a", "b", "a"])");
	Restart();
	client->DeleteStamp("a");
	EXPECT_FALSE(StampExists("a"));
	EXPECT_EQ(client->GetStamps(), (std::vector<ByteString>{ "b", "loose" }));
	EXPECT_EQ(OrderInFile(OrderPath()), (std::vector<ByteString>{ "b", "loose" }));

	// Not in the order: the file stays.
	client->MoveStampToFront("b");
	// Created after the start, so the client's list does not hold it. Deleting goes by the list,
	// not by what lies in the folder.
	PutStamp("stray");
	client->DeleteStamp("stray");
	EXPECT_TRUE(StampExists("stray"));
}

TEST_F(ClientStampsTest, IdsThatLeaveTheFolderAreDroppedAndTouchNoFile)
{
	PutFile(directory / "outside.stm", SaveBytes());
	// Without an extension and in the working folder, this file would be found if the plain id
	// "outside" were opened as a path.
	PutFile(directory / "outside", SaveBytes());
	PutStamp("a");
	PutStamp(".hidden");
	PutOrder(R"(["../outside", "", ".hidden", "a/../../outside", "a\\b", "a"])");
	Restart();
	EXPECT_EQ(client->GetStamps(), std::vector<ByteString>{ "a" });

	// The last entry begins with the stamp folder yet leads out of it, so checking the prefix
	// alone would let it through.
	for (ByteString id : { "../outside", "..", ".hidden", "a/../../outside", "stamps/../outside.stm" })
	{
		client->DeleteStamp(id);
		client->MoveStampToFront(id);
		EXPECT_EQ(client->GetStamp(id), nullptr) << id;
	}
	EXPECT_EQ(client->GetStamp("outside"), nullptr);
	EXPECT_EQ(client->GetStamp(directory / "outside.stm"), nullptr);
	EXPECT_TRUE(Exists(directory / "outside.stm"));
	EXPECT_TRUE(StampExists(".hidden"));
	EXPECT_EQ(client->GetStamps(), std::vector<ByteString>{ "a" });
}

TEST_F(ClientStampsTest, GettingAStamp)
{
	PutStamp("a");
	PutFile(directory / "stamps/broken.stm", "OPS1 but nothing that parses");
	Restart();
	auto file = client->GetStamp("a");
	ASSERT_TRUE(file);
	ASSERT_TRUE(file->GetGameSave());
	EXPECT_EQ(file->GetDisplayName(), String("a"));
	EXPECT_EQ(file->GetGameSave()->particles[0].type, PT_DUST);

	// A stamp that exists but does not parse still gives a SaveFile, with an error and no save. A
	// null result is kept for stamps that are missing or refused.
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	file = client->GetStamp("broken");
	testing::internal::GetCapturedStdout();
	testing::internal::GetCapturedStderr();
	ASSERT_TRUE(file);
	EXPECT_FALSE(file->GetGameSave());
	EXPECT_FALSE(file->GetError().empty());
	EXPECT_EQ(file->GetDisplayName(), String("broken"));

	// A path to a file directly in the stamp folder is taken as it is.
	file = client->GetStamp("stamps/a.stm");
	ASSERT_TRUE(file && file->GetGameSave());
	EXPECT_EQ(file->GetDisplayName(), String("stamps/a.stm"));

	testing::internal::CaptureStderr();
	EXPECT_EQ(client->GetStamp("missing"), nullptr);
	EXPECT_NE(testing::internal::GetCapturedStderr().find("Client: stamps/missing.stm: does not exist"), std::string::npos);
}

struct LoadCase
{
	const char *name;
	std::string bytes;
	// Empty: the file loads.
	const char *error;
};

void PrintTo(const LoadCase &loadCase, std::ostream *out)
{
	*out << loadCase.name;
}

// ClientTest is already a gtest fixture, so just the parameter interface is added. TestWithParam
// would bring in a second testing::Test base and make the class ambiguous.
class LoadSaveFileTest : public ClientTest, public testing::WithParamInterface<LoadCase>
{
};

TEST_P(LoadSaveFileTest, ReadsAnyFileAndKeepsItsError)
{
	auto path = directory / "file.cps";
	PutFile(path, GetParam().bytes);
	// gtest allows one capture per stream at a time, so both have to be fetched before another can
	// begin.
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	auto file = Client::LoadSaveFile(path);
	testing::internal::GetCapturedStdout();
	auto err = testing::internal::GetCapturedStderr();
	ASSERT_TRUE(file);
	EXPECT_EQ(file->GetName(), path);
	EXPECT_EQ(StringToUtf8(file->GetError()), GetParam().error);
	// An empty error string means success, so exactly those cases must come back with a save.
	EXPECT_EQ(file->GetGameSave() != nullptr, !*GetParam().error);
	if (*GetParam().error)
	{
		EXPECT_NE(err.find("Client: " + path + ": " + GetParam().error), std::string::npos) << err;
	}
}

INSTANTIATE_TEST_SUITE_P(Files, LoadSaveFileTest, testing::Values(
	LoadCase{ "Save", SaveBytes(), "" },
	LoadCase{ "Short", "OPS1", "No data" },
	LoadCase{ "OtherFormat", std::string(20, 'x'), "Invalid save format" }));

TEST_F(ClientTest, LoadingAMissingFileGivesNothing)
{
	testing::internal::CaptureStderr();
	EXPECT_EQ(Client::LoadSaveFile(directory / "none.cps"), nullptr);
	// A path that names a folder gives null as a missing file does, not a file carrying an error.
	EXPECT_EQ(Client::LoadSaveFile(directory.Path()), nullptr);
	auto err = testing::internal::GetCapturedStderr();
	EXPECT_NE(err.find("Client: " + (directory / "none.cps") + ": does not exist"), std::string::npos) << err;
}

// Dropped files and stamps larger than any save are refused before they are read: a sparse
// file may claim gigabytes.
TEST_F(ClientTest, LoadingAFileLargerThanAnySaveFailsWithoutReadingIt)
{
	auto path = directory / "huge.cps";
	PutFile(path, SaveBytes());
	// The file starts as a valid save and is stretched to one byte past the limit, so its size is
	// the sole reason to refuse it.
	ASSERT_EQ(truncate(path.c_str(), off_t(maxSaveFileBytes + 1)), 0);
	testing::internal::CaptureStderr();
	auto file = Client::LoadSaveFile(path);
	auto err = testing::internal::GetCapturedStderr();
	ASSERT_TRUE(file);
	EXPECT_EQ(file->GetGameSave(), nullptr);
	EXPECT_EQ(file->GetError(), String("failed to open"));
	// The whole output is compared: first the reader's reason, then the client's general one. Any
	// further message fails the test.
	EXPECT_EQ(err, "ReadFile: " + path + ": larger than " + std::to_string(maxSaveFileBytes) + " bytes\nClient: " + path + ": failed to open\n");
}

TEST_F(ClientStampsTest, Renaming)
{
	PutStamp("a");
	PutStamp("b");
	// Renaming replaces each entry where it stands, so b, a, b becomes c, a, c. The renamed stamp
	// does not move to the front.
	PutOrder(R"(["b", "a", "b"])");
	Restart();
	EXPECT_TRUE(client->RenameStamp("b", "c"));
	EXPECT_TRUE(StampExists("c"));
	EXPECT_FALSE(StampExists("b"));
	std::vector<ByteString> order{ "c", "a", "c" };
	EXPECT_EQ(client->GetStamps(), order);
	EXPECT_EQ(OrderInFile(OrderPath()), order);
	EXPECT_TRUE(errors.empty());
}

struct RefusedRenameCase
{
	const char *oldId;
	const char *newId;
	const char *error;
};

void PrintTo(const RefusedRenameCase &renameCase, std::ostream *out)
{
	*out << renameCase.oldId << " -> " << renameCase.newId;
}

class ClientRefusedRenameTest : public ClientStampsTest, public testing::WithParamInterface<RefusedRenameCase>
{
};

TEST_P(ClientRefusedRenameTest, ReportsAndChangesNothing)
{
	PutStamp("a");
	PutStamp("b");
	PutOrder(R"(["a", "b"])");
	Restart();
	// Gives the "../outside" case a real file to rename, so the refusal cannot come from the file
	// being absent. It is written before the names are recorded, to be part of both listings.
	PutFile(directory / "outside.stm", SaveBytes());
	auto before = TakeFile(OrderPath());
	auto names = directory.Names();
	EXPECT_FALSE(client->RenameStamp(GetParam().oldId, GetParam().newId));
	EXPECT_EQ(errors, std::vector<ByteString>{ ByteString("Error renaming stamp: ") + GetParam().error });
	EXPECT_EQ(client->GetStamps(), (std::vector<ByteString>{ "a", "b" }));
	EXPECT_EQ(TakeFile(OrderPath()), before);
	EXPECT_EQ(directory.Names(), names);
	EXPECT_TRUE(StampExists("a"));
	EXPECT_TRUE(StampExists("b"));
	// The braces stand for the end iterator. The three entries are a.stm, b.stm and stamps.json,
	// so a refused rename leaves no extra file behind.
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(static_cast<const std::string &>(directory / "stamps")), {}), 3);
}

INSTANTIATE_TEST_SUITE_P(Names, ClientRefusedRenameTest, testing::Values(
	RefusedRenameCase{ "a", "b", "A stamp with this name already exists." },
	RefusedRenameCase{ "a", "a", "A stamp with this name already exists." },
	RefusedRenameCase{ "missing", "c", "Could not rename the stamp." },
	RefusedRenameCase{ "a", "../a", "Could not rename the stamp." },
	RefusedRenameCase{ "a", "sub/a", "Could not rename the stamp." },
	RefusedRenameCase{ "a", ".a", "Could not rename the stamp." },
	RefusedRenameCase{ "a", "", "Could not rename the stamp." },
	RefusedRenameCase{ "a", "a\\b", "Could not rename the stamp." },
	RefusedRenameCase{ "../outside", "c", "Could not rename the stamp." }));

TEST_F(ClientStampsTest, RescanDropsVanishedFilesAndAppendsNewOnesInByteOrder)
{
	for (auto id : { "b", "a", "d", "C" })
	{
		PutStamp(id);
	}
	// A hidden name, an empty id and a file with another extension must all stay out of the list.
	PutStamp(".hidden");
	PutFile(directory / "stamps/.stm", SaveBytes());
	PutFile(directory / "stamps/notes.txt", "x");
	PutOrder(R"(["b", "gone", "a"])");
	Restart();
	// "b" and "a" keep their places from the order file and "gone" is dropped for want of a file.
	// The rest follow by byte value, which puts the capital C (0x43) before d (0x64).
	std::vector<ByteString> order{ "b", "a", "C", "d" };
	EXPECT_EQ(client->GetStamps(), order);
	EXPECT_EQ(OrderInFile(OrderPath()), order);

	// Nothing changed: nothing is written.
	PutFile(OrderPath(), "{\"MostRecentlyUsedFirst\": [\"marker\"]}");
	client->RescanStamps();
	EXPECT_EQ(OrderInFile(OrderPath()), std::vector<ByteString>{ "marker" });

	std::filesystem::remove(static_cast<const std::string &>(directory / "stamps/a.stm"));
	client->RescanStamps();
	EXPECT_EQ(client->GetStamps(), (std::vector<ByteString>{ "b", "C", "d" }));
}

TEST_F(ClientStampsTest, DeletingTheLastStampLeavesTheOrderFileAndTheNextStartDropsIt)
{
	PutStamp("a");
	PutOrder(R"(["a"])");
	Restart();
	client->DeleteStamp("a");
	EXPECT_TRUE(client->GetStamps().empty());
	EXPECT_FALSE(StampExists("a"));
	// An emptied list is not written, so the file goes on naming the deleted stamp. That does no
	// harm to the list, since a start drops ids without a stamp file.
	EXPECT_EQ(OrderInFile(OrderPath()), std::vector<ByteString>{ "a" });
	Restart();
	EXPECT_TRUE(client->GetStamps().empty());
	EXPECT_EQ(OrderInFile(OrderPath()), std::vector<ByteString>{ "a" });
}

TEST_F(ClientStampsTest, TheOlderOrderFileIsReadWhenNoOrderFileIsValid)
{
	for (auto id : { "aaaaaaaaaa", "bbbbbbbbbb", "zz" })
	{
		PutStamp(id);
	}
	// Whole 10-byte entries only; one that would leave the folder is dropped.
	PutFile(directory / "stamps/stamps.def", "bbbbbbbbbb../../x/yzaaaaaaaaaaccc");
	testing::internal::CaptureStderr();
	Restart();
	testing::internal::GetCapturedStderr();
	std::vector<ByteString> order{ "bbbbbbbbbb", "aaaaaaaaaa", "zz" };
	EXPECT_EQ(client->GetStamps(), order);
	EXPECT_EQ(OrderInFile(OrderPath()), order);

	// A valid order file wins over the older one.
	PutOrder(R"(["zz", "aaaaaaaaaa", "bbbbbbbbbb"])");
	Restart();
	EXPECT_EQ(client->GetStamps(), (std::vector<ByteString>{ "zz", "aaaaaaaaaa", "bbbbbbbbbb" }));

	// A broken one is moved aside and the older file read again.
	PutFile(OrderPath(), "{ not json");
	testing::internal::CaptureStderr();
	Restart();
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(client->GetStamps(), order);
	EXPECT_EQ(OrderInFile(OrderPath()), order);
	EXPECT_TRUE(Exists(OrderPath() + ".bad"));
}

TEST_F(ClientStampsTest, FreshFolderHasNoStampsAndWritesNoOrder)
{
	testing::internal::CaptureStderr();
	Restart();
	testing::internal::GetCapturedStderr();
	EXPECT_TRUE(client->GetStamps().empty());
	EXPECT_FALSE(Exists(OrderPath()));
}

// The stamp browser deletes on a task while the main thread may make stamps. The end state
// is checked here; ThreadSanitizer (VORLIX_TSAN) sees any access the lock does not cover.
TEST_F(ClientStampsTest, DeletingOnAnotherThreadWhileStampsAreMade)
{
	constexpr int count = 200;
	std::vector<ByteString> old;
	for (int i = 0; i < count; i++)
	{
		old.push_back("old" + std::to_string(i));
		PutStamp(old.back());
	}
	// All old stamps must be on disk by now, or they would not be in the list and DeleteStamp
	// would leave their files.
	Restart();
	std::atomic<bool> started = false;
	std::thread deleter([this, &old, &started] {
		started = true;
		for (auto &id : old)
		{
			client->DeleteStamp(id);
		}
	});
	// Waits until the other thread runs, so that the deleting and the adding are likely to
	// overlap.
	while (!started)
	{
		std::this_thread::yield();
	}
	std::vector<ByteString> made;
	for (int i = 0; i < 50; i++)
	{
		// Inserting at the front mirrors the client's newest-first order, so made can be compared
		// directly once the deleter is done.
		made.insert(made.begin(), client->AddStamp(DustSave()));
		client->MoveStampToFront(made.front());
	}
	// The thread holds references to old and started, and the end state is fixed only when its
	// last delete has returned.
	deleter.join();
	EXPECT_EQ(client->GetStamps(), made);
	EXPECT_EQ(OrderInFile(OrderPath()), made);
	for (auto &id : old)
	{
		EXPECT_FALSE(StampExists(id)) << id;
	}
}

// Every stamp is a new file: a writer killed inside one leaves nothing under its name or the
// whole stamp, the next start lists only whole stamps and clears what the writer left.
TEST_F(ClientStampsTest, WriterKilledInsideANewStampLeavesOnlyWholeStampsListed)
{
	Restart();
	int landed = 0;
	// A kill may come too early or too late, so up to twelve rounds are tried until two have
	// landed. Rounds without a hit still go through the checks below.
	for (int round = 0; round < 12 && landed < 2; round++)
	{
		if (KillOnceATemporaryAppears("stamps", ".stm", [this] { client->AddStamp(FullDustSave()); }))
		{
			landed++;
		}
		testing::internal::CaptureStderr();
		// The start is what clears the temporary files, so the folder may be checked for them only
		// afterwards.
		Restart();
		testing::internal::GetCapturedStderr();
		EXPECT_FALSE(HasTemporaryIn("stamps", ".stm")) << "round " << round;
		for (auto &name : Platform::DirectorySearch("stamps", "", { ".stm" }))
		{
			EXPECT_EQ(ParticlesOf("stamps/" + name), fullWorldParticles) << "round " << round << ": " << name;
		}
		for (auto &id : client->GetStamps())
		{
			EXPECT_EQ(ParticlesOf(Client::StampPath(id)), fullWorldParticles) << "round " << round << ": " << id;
		}
		EXPECT_FALSE(Exists(OrderPath() + ".bad"));
	}
	EXPECT_GT(landed, 0) << "no kill landed inside the write of a stamp";
}

// An order file that is there but cannot be read (a FIFO, refused without waiting for a
// writer; a link to nothing; a valid order past the bound, never read) is kept as it is for
// the whole run: the order comes from the stamp files, and stamps are still made. Run in a
// child: a store that waited on the FIFO is killed.
TEST_F(ClientStampsTest, UnreadableOrderFileIsLeftAloneAndStampsStillWork)
{
	std::string order = R"({"MostRecentlyUsedFirst": ["b", "a"]})";
	// Blanks after the JSON keep it valid while making it one byte too large. If it were read, the
	// order would be b, a. The messages expected below spell out the bound as 67108864, so they
	// have to change along with maxFileBytes.
	std::string largeOrder = order + std::string(PreferencesStore::maxFileBytes + 1 - order.size(), ' ');
	struct Case
	{
		const char *name;
		std::function<void(const ByteString &path)> make;
		const char *reason;
	} cases[] = {
		{ "FIFO", [](const ByteString &path) {
			mkfifo(path.c_str(), 0600);
		}, "not a regular file" },
		{ "link to nothing", [](const ByteString &path) {
			symlink("elsewhere.json", path.c_str());
		}, "link to nothing" },
		{ "larger than the bound", [&](const ByteString &path) {
			PutFile(path, largeOrder);
		}, "larger than 67108864 bytes" },
	};
	PutStamp("b");
	PutStamp("a");
	for (auto &item : cases)
	{
		SCOPED_TRACE(item.name);
		// Removes the entry itself, also when it is a link, and does not mind if nothing is there
		// yet.
		std::filesystem::remove(static_cast<const std::string &>(OrderPath()));
		// Without this the stamp from the previous case would take counter 0 and the next id would
		// end in 01.
		std::filesystem::remove(static_cast<const std::string &>(directory / "stamps/000003e800.stm"));
		item.make(OrderPath());
		struct stat before;
		// lstat looks at the link itself, where stat would follow it and fail because the target
		// does not exist.
		ASSERT_EQ(lstat(OrderPath().c_str(), &before), 0);
		auto outcome = FinishInChild([this] {
			Restart();
			auto before = client->GetStamps();
			auto id = client->AddStamp(DustSave());
			auto after = client->GetStamps();
			// The child's client and variables are lost to the parent, so the lists are printed
			// for the parent to search in the output.
			std::cerr << "stamps:";
			for (auto &list : { before, std::vector<ByteString>{ "|", id, "|" }, after })
			{
				for (auto &entry : list)
				{
					std::cerr << " " << entry;
				}
			}
			std::cerr << std::endl;
			return 0;
		});
		ASSERT_TRUE(outcome.finished) << "the client did not come back: " << outcome.printed;
		EXPECT_NE(outcome.printed.find("ReadFile: stamps/stamps.json: " + std::string(item.reason) + "\nstamps/stamps.json exists but cannot be read"), std::string::npos) << outcome.printed;
		// Both stamps come in name order, not in the b, a of the oversized file, and the new one
		// goes in front of them.
		EXPECT_NE(outcome.printed.find("stamps: a b | 000003e800 | 000003e800 a b\n"), std::string::npos) << outcome.printed;
		EXPECT_TRUE(StampExists("000003e800"));
		struct stat after;
		ASSERT_EQ(lstat(OrderPath().c_str(), &after), 0);
		// Replacing the file by a rename would give the path another inode, even if type and
		// content were the same.
		EXPECT_EQ(after.st_ino, before.st_ino);
		EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
		if (S_ISLNK(after.st_mode))
		{
			EXPECT_EQ(std::filesystem::read_symlink(static_cast<const std::string &>(OrderPath())), "elsewhere.json");
		}
		if (S_ISREG(after.st_mode))
		{
			// Compared without printing: the file would fill the log.
			EXPECT_TRUE(TakeFile(OrderPath()) == largeOrder);
		}
		EXPECT_FALSE(HasTemporaryIn("stamps", "stamps.json"));
	}
}

// The older order file is bounded as the order file is: one past the bound (here sparse)
// is not read, and the order comes from the stamp files.
TEST_F(ClientStampsTest, OlderOrderFilePastTheBoundIsNotRead)
{
	PutStamp("aaaaaaaaaa");
	PutStamp("bbbbbbbbbb");
	auto legacy = directory / "stamps/stamps.def";
	// The order is the reverse of the name order, and stretching the file leaves these first bytes
	// in place. A result of a before b therefore shows that they were not used.
	PutFile(legacy, "bbbbbbbbbbaaaaaaaaaa");
	ASSERT_EQ(truncate(legacy.c_str(), off_t(PreferencesStore::maxFileBytes + 1)), 0);
	testing::internal::CaptureStderr();
	Restart();
	auto printed = testing::internal::GetCapturedStderr();
	EXPECT_NE(printed.find("ReadFile: stamps/stamps.def: larger than 67108864 bytes\n"), std::string::npos) << printed;
	EXPECT_EQ(client->GetStamps(), (std::vector<ByteString>{ "aaaaaaaaaa", "bbbbbbbbbb" }));
}

// Saves and stamps replaced while their writer is killed: the file stays whole, the next
// write of it too, and the clearing of the folder's kind removes what the killed writer left.
TEST_F(ClientTest, KilledSaveAndStampWritersLeaveTheFileWhole)
{
	struct Case
	{
		const char *folder;
		const char *file;
		const char *extension;
	} cases[] = {
		{ "Saves", "castle.cps", ".cps" },
		{ "stamps", "5f5e100000.stm", ".stm" },
	};
	// The two versions differ in their particle count, 1 against fullWorldParticles, so the count
	// alone tells which one a path holds.
	const auto small = DustSave()->Serialise().second;
	const auto big = FullDustSave()->Serialise().second;
	for (auto &item : cases)
	{
		SCOPED_TRACE(item.file);
		ASSERT_TRUE(Platform::MakeDirectory(item.folder));
		ByteString path = ByteString(item.folder) + "/" + item.file;
		ASSERT_TRUE(Platform::WriteFile(small, path));
		int leftBehind = 0;
		for (int round = 0; round < 12 && leftBehind < 2; round++)
		{
			if (!KillOnceATemporaryAppears(item.folder, item.file, [&] { Platform::WriteFile(big, path); }))
			{
				continue;
			}
			leftBehind++;
			int particles = ParticlesOf(path);
			// The kill may come before or after the new file takes the name, so either version is
			// right. A mixture or a damaged file is not.
			EXPECT_TRUE(particles == 1 || particles == fullWorldParticles) << "round " << round << ": " << particles;

			// The user's next save of the same name.
			ASSERT_TRUE(Platform::WriteFile(small, path));
			EXPECT_EQ(ParticlesOf(path), 1);
			Platform::RemoveWriteLeftoversIn(item.folder, item.extension);
			EXPECT_EQ(Platform::DirectoryList(ByteString(item.folder) + "/").size(), 3U) << "round " << round;
			EXPECT_FALSE(HasTemporaryIn(item.folder, item.file)) << "round " << round;
		}
		// Guards against a run in which every kill missed, as the checks in the loop would then
		// never have been made.
		EXPECT_GT(leftBehind, 0) << "no kill landed inside a write";
	}
}
