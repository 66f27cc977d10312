/*
 * These tests drive a JSON preferences store through real files: typed reads with defaults, writes
 * after every change or once per batch, and recovery from files that are damaged or unreadable. A
 * test usually writes a file, opens a store on it, changes a value and then opens a second store
 * on the same path, so that the check covers what reached the disk and not just memory. What the
 * store prints to standard error is part of the tested behaviour and is captured around the
 * constructor or the setter. Cases that could hang, exhaust memory or need a killed writer run in
 * a forked child.
 */
#include "preferences/PreferencesStore.h"
#include "platform/system/Platform.h"
#include "platform/TestDirectory.h"
#include "common/ChildProcess.h"
#include "fuzz/SeedFolder.h"
#include <chrono>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
	class PreferencesStoreTest : public testing::Test
	{
	protected:
		// Must stay above file, whose initialiser uses it; members are initialised in the order of
		// declaration.
		TestDirectory dir;
		ByteString file = dir / "vorlix.pref";

		// Opens a store on the file holding contents, with what it printed while reading.
		std::unique_ptr<PreferencesStore> Open(const std::string &contents, std::string *printed = nullptr)
		{
			PutFile(file, contents);
			// The capture covers the constructor alone, so later messages from setters are not
			// part of the returned text.
			testing::internal::CaptureStderr();
			auto store = std::make_unique<PreferencesStore>(file);
			auto output = testing::internal::GetCapturedStderr();
			if (printed)
			{
				*printed = output;
			}
			return store;
		}

		// Tells whether the file exists and removes it, so the next call answers whether anything
		// was written since this one. The store keeps its values in memory and is not affected by
		// the removal.
		bool TakeWritten()
		{
			bool written = Exists(file);
			std::filesystem::remove(static_cast<const std::string &>(file));
			return written;
		}
	};
}

TEST_F(PreferencesStoreTest, MissingEmptyAndValidFiles)
{
	testing::internal::CaptureStderr();
	PreferencesStore missing(dir / "missing.pref");
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "ReadFile: " + dir / "missing.pref" + ": No such file or directory\n");
	EXPECT_FALSE(missing.IsLoaded());

	std::string printed;
	// An empty file counts as not loaded, like a missing one, but it holds nothing worth keeping,
	// so no ".bad" copy is made.
	EXPECT_FALSE(Open("", &printed)->IsLoaded());
	EXPECT_EQ(printed, "no json data\n");
	EXPECT_TRUE(Open("{}", &printed)->IsLoaded());
	EXPECT_EQ(printed, "");
	EXPECT_FALSE(Exists(file + ".bad"));
}

TEST_F(PreferencesStoreTest, TypedReadsFallBackToTheirDefaults)
{
	auto store = Open(R"({
		"Int": 42, "Negative": -3, "Real": 2.5, "Bool": true, "Text": "caf\u00e9", "Number": 12,
		"TextNumber": "12", "Null": null, "Object": { "Inner": { "Deep": 7 } }, "Renderer": 5,
		"Strings": ["a", "b\u00e9"], "Numbers": [1, 2, 3], "Mixed": ["a", {}],
		"a b\"c": { "": 9 }
	})");
	ASSERT_TRUE(store->IsLoaded());
	EXPECT_EQ(store->GetInt("Int", 0), 42);
	EXPECT_EQ(store->GetInt("Object.Inner.Deep", 0), 7);
	// The key is split at the dot. Its first part contains a space and a quote, and its last part
	// is empty, which names the member "" holding 9.
	EXPECT_EQ(store->GetInt("a b\"c.", 0), 9);
	// Text that looks like a number is not converted, whereas a number read as a string below does
	// give its digits.
	EXPECT_EQ(store->GetInt("TextNumber", -1), -1);
	EXPECT_EQ(store->GetInt("Null", -1), -1);
	EXPECT_EQ(store->GetInt("Missing", -1), -1);
	// Going below a value that is not an object yields the default and does not fail.
	EXPECT_EQ(store->GetInt("Int.Below", -1), -1);
	EXPECT_EQ(store->GetInt("Renderer.RenderMode", -1), -1);
	// A negative number has no unsigned form, so the default is returned rather than a wrapped
	// value.
	EXPECT_EQ(store->GetUInt("Negative", 8U), 8U);
	EXPECT_EQ(store->GetUInt("Int", 8U), 42U);
	EXPECT_FLOAT_EQ(store->GetFloat("Real", 0.0f), 2.5f);
	EXPECT_FLOAT_EQ(store->GetFloat("Text", 1.5f), 1.5f);
	EXPECT_TRUE(store->GetBool("Bool", false));
	EXPECT_TRUE(store->GetBool("Text", true));
	// The same text is read once as UTF-8 bytes, where the accented letter takes two, and further
	// below as a string of code points, where it takes one.
	EXPECT_EQ(store->GetByteString("Text", ""), "caf\xc3\xa9");
	EXPECT_EQ(store->GetByteString("Number", ""), "12");
	EXPECT_EQ(store->GetByteString("Object", "default"), "default");
	EXPECT_EQ(store->GetString("Text", String()), String(U"caf\u00e9"));
	EXPECT_EQ(store->GetStringList("Strings", {}), (std::vector<String>{ String(U"a"), String(U"b\u00e9") }));
	EXPECT_EQ(store->GetByteStringList("Strings", {}), (std::vector<ByteString>{ "a", "b\xc3\xa9" }));
	EXPECT_EQ(store->GetUIntList("Numbers", {}), (std::vector<unsigned int>{ 1, 2, 3 }));
}

TEST_F(PreferencesStoreTest, ListReadsFailOnAnythingButAnArray)
{
	// One unsuitable element is enough to reject a whole list: "Mixed" does not come back as just
	// "a", and "Negative" does not come back as just 1. An object with the key "0" is not taken
	// for an array either.
	auto store = Open(R"({ "Text": "a", "Object": { "0": "a" }, "Number": 1, "Mixed": ["a", {}], "Negative": [1, -1] })");
	const std::vector<ByteString> fallback{ "fallback" };
	for (auto key : { "Text", "Object", "Number", "Mixed", "Missing" })
	{
		EXPECT_EQ(store->GetByteStringList(key, fallback), fallback) << key;
		EXPECT_EQ(store->GetStringList(key, { String(U"fallback") }), std::vector<String>{ String(U"fallback") }) << key;
	}
	EXPECT_EQ(store->GetUIntList("Negative", { 7 }), std::vector<unsigned int>{ 7 });
}

TEST_F(PreferencesStoreTest, SetCreatesLevelsAndReplacesWhatIsNoObject)
{
	auto store = Open(R"({ "Renderer": 5, "Keep": 1 })");
	// The number 5 stands where a level is needed, so it is replaced by an object; the
	// neighbouring "Keep" must not be lost.
	store->SetInt("Renderer.RenderMode", 3);
	EXPECT_EQ(store->GetInt("Renderer.RenderMode", 0), 3);
	EXPECT_TRUE(store->GetValue("Renderer").isObject());
	PreferencesStore reread(file);
	EXPECT_EQ(reread.GetInt("Renderer.RenderMode", 0), 3);
	EXPECT_EQ(reread.GetInt("Keep", 0), 1);
}

TEST_F(PreferencesStoreTest, EverySetWritesTheFile)
{
	auto store = Open("{}");
	// Removes the file that Open put there, which would otherwise count as the first write.
	TakeWritten();
	store->SetBool("Flag", true);
	EXPECT_TRUE(TakeWritten());
	// Storing an equal value still writes: the file was just removed, and this call has to bring
	// it back.
	store->SetBool("Flag", true);
	EXPECT_TRUE(TakeWritten());
	store->SetValue("Simulation.AmbientAirTemp", Json::Value(295.15));
	EXPECT_TRUE(TakeWritten());
}

TEST_F(PreferencesStoreTest, NestedDeferWriteWritesOnceAtTheOutermostEnd)
{
	auto store = Open("{}");
	TakeWritten();
	{
		PreferencesStore::DeferWrite outer(*store);
		store->SetInt("A", 1);
		{
			PreferencesStore::DeferWrite inner(*store);
			store->SetInt("B", 2);
			store->SetInt("C", 3);
		}
		// The end of the inner scope must not write, because the outer one is still open.
		EXPECT_FALSE(TakeWritten());
	}
	EXPECT_TRUE(TakeWritten());
	{
		// A batch in which nothing was set has nothing to write, so the file stays absent.
		PreferencesStore::DeferWrite unchanged(*store);
	}
	EXPECT_FALSE(TakeWritten());
}

TEST_F(PreferencesStoreTest, FileIsTabIndentedOwnerOnlyAndRoundTrips)
{
	auto store = Open("{}");
	{
		PreferencesStore::DeferWrite batch(*store);
		store->SetInt("Renderer.RenderMode", 3);
		// The value is above the largest 32-bit signed integer, so a detour through int would
		// show.
		store->SetUInt("Renderer.ColourMode", 4000000000U);
		store->SetFloat("Scale", 0.5f);
		store->SetString("Name", String(U"\u00e9t\u00e9"));
		store->SetStringList("Names", { String(U"a"), String(U"\u00e9") });
		store->SetByteStringList("Favorites", { "1", "2" });
		store->SetUIntList("Numbers", { 5 });
	}
	auto text = TakeFile(file);
	// RenderMode was set first, yet ColourMode comes first in the file: members are written in
	// sorted order.
	EXPECT_NE(text.find("\n\t\"Renderer\" : \n\t{\n\t\t\"ColourMode\" : 4000000000,\n\t\t\"RenderMode\" : 3\n\t}"), std::string::npos) << text;
	// A newline followed by a space would mean that some line is indented with spaces.
	EXPECT_EQ(text.find("\n "), std::string::npos);
	EXPECT_NE(text.back(), '\n');
	struct stat info;
	stat(file.c_str(), &info);
	// Neither group nor others may read the file.
	EXPECT_EQ(info.st_mode & 0777, 0600U);

	PreferencesStore reread(file);
	EXPECT_EQ(reread.GetUInt("Renderer.ColourMode", 0), 4000000000U);
	EXPECT_FLOAT_EQ(reread.GetFloat("Scale", 0), 0.5f);
	EXPECT_EQ(reread.GetString("Name", String()), String(U"\u00e9t\u00e9"));
	EXPECT_EQ(reread.GetStringList("Names", {}), (std::vector<String>{ String(U"a"), String(U"\u00e9") }));
	EXPECT_EQ(reread.GetByteStringList("Favorites", {}), (std::vector<ByteString>{ "1", "2" }));
	EXPECT_EQ(reread.GetUIntList("Numbers", {}), std::vector<unsigned int>{ 5 });
}

TEST_F(PreferencesStoreTest, UserElevationIsStoredByName)
{
	auto store = Open("{}");
	// The last two values lie outside the named levels and must be stored as "None", so an unknown
	// number can never turn into a higher level.
	struct Case
	{
		UserElevation elevation;
		const char *name;
	} cases[] = {
		{ UserElevation::Admin, "Admin" },
		{ UserElevation::Mod, "Mod" },
		{ UserElevation::HalfMod, "HalfMod" },
		{ UserElevation::None, "None" },
		{ static_cast<UserElevation>(7), "None" },
		{ static_cast<UserElevation>(-1), "None" },
	};
	for (auto &item : cases)
	{
		store->SetUserElevation("User.Elevation", item.elevation);
		// A new store is opened each time, so the name is read back from the file.
		EXPECT_EQ(PreferencesStore(file).GetByteString("User.Elevation", ""), item.name);
	}
}

TEST_F(PreferencesStoreTest, StringWithoutUtf8FormStoresNothing)
{
	auto store = Open(R"({ "Name": "kept" })");
	// 0x110000 is one past the last Unicode code point, 0x10FFFF. The conversion has to throw
	// before the old value is touched.
	EXPECT_THROW(store->SetString("Name", String(1, char32_t(0x110000))), ConversionError);
	EXPECT_EQ(PreferencesStore(file).GetByteString("Name", ""), "kept");
}

// A broken file is moved aside whole and never overwritten by what the parser got through.
TEST_F(PreferencesStoreTest, BrokenFileIsMovedAsideAndDefaultsUsed)
{
	// One text is cut off, one has a string without an end, and one is balanced but nests deeper
	// than the parser accepts.
	const std::string cases[] = {
		R"({ "Scale": 3, "User": { "ID": 5, )",
		R"({ "Scale": 3, "Name": "unterminated })",
		std::string(5000, '[') + std::string(5000, ']'),
	};
	for (auto &broken : cases)
	{
		// Without this the second round would find ".bad" taken, and its file would go to a
		// numbered name instead.
		std::filesystem::remove(static_cast<const std::string &>(file + ".bad"));
		std::string printed;
		auto store = Open(broken, &printed);
		EXPECT_FALSE(store->IsLoaded());
		EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
		EXPECT_TRUE(printed.starts_with(file + " could not be read (")) << printed;
		EXPECT_NE(printed.find("moved it to " + file + ".bad and starting from defaults\n"), std::string::npos) << printed;
		EXPECT_EQ(TakeFile(file + ".bad"), broken);
		EXPECT_FALSE(Exists(file));
		// The parser had already passed "Scale" with the value 3 when it failed. Getting 1 shows
		// that nothing from the partial parse is used.
		EXPECT_EQ(store->GetInt("Scale", 1), 1);
		store->SetInt("Other", 2);
		// The exact text shows that the new file starts from nothing and holds just the value set
		// after the failure.
		EXPECT_EQ(TakeFile(file), "{\n\t\"Other\" : 2\n}");
		EXPECT_EQ(TakeFile(file + ".bad"), broken);
		EXPECT_FALSE(PreferencesStore(file).GetValue("User").isObject());
	}
}

// Whatever the file holds, the user's bytes survive the start (moved aside to ".bad", kept in
// place, or kept in the file a link points to) and the store goes on to work.
TEST_F(PreferencesStoreTest, UserBytesSurviveEveryKindOfFile)
{
	// Where the original bytes must be found after the store has opened the file and written to
	// it.
	enum class Kept
	{
		asideAsBad,
		inPlace,
		inLinkTarget,
	};
	// Builds 300 nested objects around the number 1. This is deep but still accepted, unlike the
	// 5000 brackets in the table.
	std::string deepObjects;
	for (int i = 0; i < 300; i++)
	{
		deepObjects += "{ \"a\" : ";
	}
	deepObjects += "1" + std::string(300, '}');
	// The contents are also the seeds of the preferences fuzz target.
	struct Case
	{
		const char *name;
		std::string contents;
		Kept kept;
	} cases[] = {
		{ "invalid_json.pref", R"({ "Scale": 3, )", Kept::asideAsBad },
		{ "top_level_array.pref", "[1,2,3]", Kept::asideAsBad },
		{ "top_level_string.pref", R"("hello")", Kept::asideAsBad },
		{ "top_level_number.pref", "42", Kept::asideAsBad },
		{ "nesting_past_the_parser.pref", std::string(5000, '[') + std::string(5000, ']'), Kept::asideAsBad },
		{ "non_finite_float.pref", R"({ "Scale": 1e+9999, "Keep": 1 })", Kept::asideAsBad },
		{ "deep_nesting.pref", deepObjects, Kept::inPlace },
		{ "wrong_typed_key.pref", R"({ "Scale": "big", "Keep": 1 })", Kept::inPlace },
		{ "through_a_link.pref", R"({ "Keep": 1 })", Kept::inLinkTarget },
	};
	for (auto &item : cases)
	{
		SCOPED_TRACE(item.name);
		ExpectFuzzSeed("PreferencesFuzz", item.name, std::vector<char>(item.contents.begin(), item.contents.end()));
		TestDirectory fresh;
		ByteString path = fresh / "vorlix.pref";
		ByteString linkTarget = fresh / "elsewhere.json";
		if (item.kept == Kept::inLinkTarget)
		{
			PutFile(linkTarget, item.contents);
			ASSERT_EQ(symlink(linkTarget.c_str(), path.c_str()), 0);
		}
		else
		{
			PutFile(path, item.contents);
		}
		testing::internal::CaptureStderr();
		PreferencesStore store(path);
		auto printed = testing::internal::GetCapturedStderr();
		EXPECT_EQ(store.IsLoaded(), item.kept != Kept::asideAsBad);
		// The result is 1 for every case: the key is missing, the file was refused as a whole, or
		// "Scale" holds text instead of a number.
		EXPECT_EQ(store.GetInt("Scale", 1), 1);
		store.SetInt("Other", 2);
		PreferencesStore reread(path);
		EXPECT_EQ(reread.GetInt("Other", 0), 2);
		switch (item.kept)
		{
		case Kept::asideAsBad:
			EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
			EXPECT_NE(printed.find("moved it to " + path + ".bad"), std::string::npos) << printed;
			EXPECT_EQ(TakeFile(path + ".bad"), item.contents);
			// The file with the non-finite number also had a valid "Keep". It is not rescued,
			// since a refused file contributes no values.
			EXPECT_FALSE(reread.GetValue("Keep").isInt());
			break;
		case Kept::inPlace:
			EXPECT_EQ(printed, "");
			EXPECT_FALSE(Exists(path + ".bad"));
			break;
		case Kept::inLinkTarget:
			EXPECT_EQ(printed, "");
			// The write must go through the link. Replacing the link by a regular file would leave
			// the target without "Other".
			EXPECT_TRUE(Platform::IsLink(path));
			EXPECT_EQ(PreferencesStore(linkTarget).GetInt("Keep", 0), 1);
			EXPECT_EQ(PreferencesStore(linkTarget).GetInt("Other", 0), 2);
			break;
		}
		if (item.kept != Kept::asideAsBad)
		{
			// Every member of the user's file is still there, as it was.
			Json::Value original;
			std::istringstream(item.contents) >> original;
			for (auto &name : original.getMemberNames())
			{
				EXPECT_EQ(reread.GetValue(name), original[name]) << name;
			}
		}
		// Kept in place, there is one name. A file moved aside leaves the new file and the ".bad"
		// copy, and a link leaves itself and its target. Any further name would be a leftover
		// temporary file.
		EXPECT_EQ(fresh.Names().size(), item.kept == Kept::inPlace ? 1U : 2U);
	}
}

// A number JSON cannot hold is refused before it reaches the file, which stays readable.
TEST_F(PreferencesStoreTest, NonFiniteNumbersAreNeverWritten)
{
	auto store = Open(R"({ "Scale": 0.5 })");
	// The infinite number sits inside an array, so a check of the top value alone would miss it.
	Json::Value nested(Json::arrayValue);
	nested.append(1.0);
	nested.append(-INFINITY);
	struct Case
	{
		const char *name;
		std::function<void()> set;
	} cases[] = {
		{ "infinite float", [&] { store->SetFloat("Scale", INFINITY); } },
		{ "NaN float", [&] { store->SetFloat("Scale", NAN); } },
		{ "infinity inside an array", [&] { store->SetValue("Scale", nested); } },
	};
	for (auto &item : cases)
	{
		SCOPED_TRACE(item.name);
		testing::internal::CaptureStderr();
		item.set();
		EXPECT_EQ(testing::internal::GetCapturedStderr(), file + ": not storing Scale: the value is not a finite number; keeping the old one\n");
		// The refused value must not stay in memory either, or the next successful write would
		// carry it to the file.
		EXPECT_FLOAT_EQ(store->GetFloat("Scale", 0), 0.5f);
		PreferencesStore reread(file);
		EXPECT_TRUE(reread.IsLoaded());
		EXPECT_FLOAT_EQ(reread.GetFloat("Scale", 0), 0.5f);
	}
	// A refusal must not block later writes of the same key.
	store->SetFloat("Scale", 2.0f);
	EXPECT_FLOAT_EQ(PreferencesStore(file).GetFloat("Scale", 0), 2.0f);
}

// A writer killed between making its temporary file and the rename leaves the file behind;
// the next store on the same file removes it.
TEST_F(PreferencesStoreTest, KilledWritersLeaveNoTemporaryFilesAfterTheNextOpen)
{
	auto hasTemporary = [this] {
		auto names = dir.Names();
		return std::any_of(names.begin(), names.end(), [](const ByteString &name) {
			return name.find(".temp.") != ByteString::npos;
		});
	};
	PutFile(file, "{}");
	// Two MiB make a write last long enough for the parent to see the temporary file and kill the
	// child during it.
	const std::string big(2 << 20, 'x');
	int leftBehind = 0;
	// Whether a kill lands inside a write is a matter of timing, so up to 12 rounds are tried,
	// ending early once two of them left a file behind.
	for (int round = 0; round < 12 && leftBehind < 2; round++)
	{
		auto child = ForkWithChannel([&](int channel) {
			int devNull = open("/dev/null", O_WRONLY);
			dup2(devNull, 2);
			PreferencesStore store(file);
			// The byte tells the parent that the store is open, so the time for opening it does
			// not count against the deadline below.
			if (write(channel, "w", 1) != 1)
			{
				return 1;
			}
			// The loop has no end of its own; the child runs until it is killed.
			for (int i = 0;; i++)
			{
				store.SetByteString("Blob", i % 2 ? big : big + "y");
			}
		});
		ASSERT_GT(child.pid, 0);
		char token;
		ASSERT_EQ(read(child.channel, &token, 1), 1);
		// Kill once a write has made its temporary file (or give up on this round).
		auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
		// The loop spins without sleeping because the temporary file may exist for a very short
		// time.
		while (!hasTemporary() && std::chrono::steady_clock::now() < giveUp)
		{
		}
		// SIGKILL cannot be caught, so no destructor or handler of the child can tidy up.
		kill(child.pid, SIGKILL);
		// After this the child is gone and the folder no longer changes, so the check below is
		// final.
		waitpid(child.pid, nullptr, 0);
		close(child.channel);
		// The rename may have happened between the sighting and the kill. Such a round proves
		// nothing and is not counted.
		if (!hasTemporary())
		{
			continue;
		}
		leftBehind++;
		testing::internal::CaptureStderr();
		PreferencesStore store(file);
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
		// The preferences file itself must still be complete, since the killed writer had not yet
		// renamed anything over it.
		EXPECT_TRUE(store.IsLoaded());
		EXPECT_FALSE(hasTemporary()) << "round " << round;
		EXPECT_EQ(dir.Names(), std::vector<ByteString>{ "vorlix.pref" });
	}
	// Guards against a test that passes without having checked anything.
	EXPECT_GT(leftBehind, 0) << "no kill landed inside a write";
}

// A name with no room left for ".bad" makes the move fail, also for root.
TEST_F(PreferencesStoreTest, BrokenFileThatCannotBeMovedIsLeftAlone)
{
	// 252 characters plus the four of ".bad" make 256, one more than the 255 bytes common file
	// systems allow for a name.
	ByteString longName = dir / ByteString(252, 'p');
	PutFile(longName, "{ broken");
	testing::internal::CaptureStderr();
	PreferencesStore store(longName);
	auto printed = testing::internal::GetCapturedStderr();
	EXPECT_NE(printed.find("leaving the file alone"), std::string::npos) << printed;
	// With the broken file still in its place, setting a value must not write, because that would
	// destroy the bytes that could not be moved.
	store.SetInt("Other", 2);
	EXPECT_EQ(TakeFile(longName), "{ broken");
	EXPECT_EQ(dir.Names().size(), 1U);
}

// A bad file never lands on an earlier bad copy: it takes ".bad" when that is free, else
// the first free ".bad.N". Every copy already there keeps its bytes.
TEST_F(PreferencesStoreTest, BadFilesAreMovedToTheFirstFreeBadName)
{
	// The last two rows have gaps. With just ".bad.1" taken the plain ".bad" is used, and with
	// ".bad" and ".bad.2" taken the gap at ".bad.1" is filled rather than counting on from the
	// highest number.
	struct Case
	{
		std::vector<const char *> taken;
		const char *aside;
	} cases[] = {
		{ {}, ".bad" },
		{ { ".bad" }, ".bad.1" },
		{ { ".bad", ".bad.1" }, ".bad.2" },
		{ { ".bad.1" }, ".bad" },
		{ { ".bad", ".bad.2" }, ".bad.1" },
	};
	for (auto &item : cases)
	{
		TestDirectory fresh;
		ByteString path = fresh / "vorlix.pref";
		for (auto suffix : item.taken)
		{
			// Each earlier copy contains its own suffix, so copies that were overwritten or
			// swapped would be noticed.
			PutFile(path + suffix, std::string("earlier ") + suffix);
		}
		PutFile(path, "{ broken");
		testing::internal::CaptureStderr();
		PreferencesStore store(path);
		auto printed = testing::internal::GetCapturedStderr();
		SCOPED_TRACE(item.aside);
		EXPECT_NE(printed.find("moved it to " + path + item.aside + " and starting"), std::string::npos) << printed;
		EXPECT_EQ(TakeFile(path + item.aside), "{ broken");
		for (auto suffix : item.taken)
		{
			EXPECT_EQ(TakeFile(path + suffix), std::string("earlier ") + suffix);
		}
		store.SetInt("Other", 2);
		EXPECT_EQ(PreferencesStore(path).GetInt("Other", 0), 2);
		// Added to the earlier copies are the new ".bad" file and the preferences file written by
		// SetInt. With two copies taken, that makes four names.
		EXPECT_EQ(fresh.Names().size(), item.taken.size() + 2);
	}

	// Two broken files one after the other, the first ".bad" being a folder in the way.
	ASSERT_TRUE(Platform::MakeDirectory(file + ".bad"));
	for (auto broken : { "{ first", "{ second" })
	{
		PutFile(file, broken);
		testing::internal::CaptureStderr();
		// The braces matter: with parentheses this statement would declare a variable called file
		// instead of opening a store on the path.
		PreferencesStore{ file };
		testing::internal::GetCapturedStderr();
	}
	EXPECT_EQ(TakeFile(file + ".bad.1"), "{ first");
	EXPECT_EQ(TakeFile(file + ".bad.2"), "{ second");
	// Nothing was set on either store, so no new file has been written after the moves.
	EXPECT_FALSE(Exists(file));
}

namespace
{
	// Opens a store on path in a forked child, as an unprivileged user when this runs as root
	// and unprivileged is set, and sets one value; exits with 1 when the store was loaded.
	// A store that blocked on a FIFO, or read a device for ever, is killed at the deadline.
	FinishedChild OpenAndSetInChild(const ByteString &path, bool unprivileged)
	{
		return FinishInChild([&] {
			// The group is given up before the user, because a process that is no longer root may
			// not change its group. A failure ends the child with 3, which keeps it apart from the
			// result of the store.
			if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
			{
				return 3;
			}
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
			// A reader that keeps growing ends here rather than taking the machine's memory.
			rlimit memory{ rlim_t(2) << 30, rlim_t(2) << 30 };
			// The limit is 2 GiB of address space. Sanitizer builds skip it because they reserve
			// far more than that at start.
			setrlimit(RLIMIT_AS, &memory);
#endif
			PreferencesStore store(path);
			// This is the write that would replace the user's file if the store did not hold it
			// back.
			store.SetInt("Other", 2);
			return store.IsLoaded() ? 1 : 0;
		});
	}
}

// A file that is there but cannot be read is never taken for a missing one: it is left
// exactly as it was, no write replaces it in this run, and standard error says so. Anything
// but a regular file, a link to nothing and a file past the bound count as unreadable and
// are refused at once.
TEST_F(PreferencesStoreTest, FileThatCannotBeReadIsLeftAloneAndNeverReplaced)
{
	const std::string userBytes = R"({ "Scale": 3, "Name": "mine" })";
	// Pads the valid settings with spaces to 67108865 bytes, one more than the bound. Trailing
	// spaces are legal JSON, so size is the sole reason to refuse the file.
	std::string largeBytes = userBytes + std::string(PreferencesStore::maxFileBytes + 1 - userBytes.size(), ' ');
	struct Case
	{
		const char *name;
		std::function<void(const ByteString &path)> make;
		const char *reason;
		// Needed where permission bits are the obstacle, since root can read a file of mode 0.
		bool unprivileged = false;
	} cases[] = {
		{ "permission denied", [&](const ByteString &path) {
			PutFile(path, userBytes);
			chmod(path.c_str(), 0);
		}, "Permission denied", true },
		{ "folder", [&](const ByteString &path) {
			Platform::MakeDirectory(path);
			PutFile(path + "/inside", userBytes);
		}, "not a regular file" },
		{ "FIFO", [](const ByteString &path) {
			mkfifo(path.c_str(), 0600);
		}, "not a regular file" },
		{ "link to /dev/zero", [](const ByteString &path) {
			symlink("/dev/zero", path.c_str());
		}, "not a regular file" },
		{ "link to a FIFO", [](const ByteString &path) {
			mkfifo((path + ".fifo").c_str(), 0600);
			symlink((path + ".fifo").c_str(), path.c_str());
		}, "not a regular file" },
		// The first write would put a file of its own in the link's place.
		{ "link to nothing", [](const ByteString &path) {
			symlink((path + ".elsewhere").c_str(), path.c_str());
		}, "link to nothing" },
		// Valid, but past the bound: never read, so never taken for the user's settings.
		{ "larger than the bound", [&](const ByteString &path) {
			PutFile(path, largeBytes);
		}, "larger than 67108864 bytes" },
	};
	for (auto &item : cases)
	{
		SCOPED_TRACE(item.name);
		TestDirectory fresh;
		// Writable by the unprivileged child, so that only the store's rule keeps the file.
		chmod(fresh.Path().c_str(), 0777);
		ByteString path = fresh / "vorlix.pref";
		item.make(path);
		struct stat before;
		// lstat looks at the link itself, so the comparison afterwards notices a link that was
		// replaced even when its target is unchanged.
		ASSERT_EQ(lstat(path.c_str(), &before), 0);
		// Taken after the case has made its files, so helpers such as the FIFO behind a link are
		// already included.
		auto names = fresh.Names();
		std::filesystem::path linkTarget;
		if (S_ISLNK(before.st_mode))
		{
			linkTarget = std::filesystem::read_symlink(static_cast<const std::string &>(path));
		}

		auto outcome = OpenAndSetInChild(path, item.unprivileged);
		// An unfinished child means the store blocked or kept reading until the deadline; the
		// remaining checks would say nothing then.
		ASSERT_TRUE(outcome.finished) << "the store did not come back: " << outcome.printed;
		EXPECT_EQ(outcome.exitCode, 0) << "1: loaded, 3: could not drop privileges";
		EXPECT_EQ(outcome.printed, "ReadFile: " + path + ": " + item.reason + "\n" + path + " exists but cannot be read; starting from defaults and leaving the file alone\n");
		struct stat after;
		ASSERT_EQ(lstat(path.c_str(), &after), 0);
		// A file written anew and renamed into place would have another inode, even with the same
		// contents.
		EXPECT_EQ(after.st_ino, before.st_ino);
		EXPECT_EQ((after.st_mode & S_IFMT), (before.st_mode & S_IFMT));
		// Equal names mean there is neither a ".bad" copy nor a temporary file nor a file created
		// behind the dangling link.
		EXPECT_EQ(fresh.Names(), names);
		if (S_ISREG(after.st_mode))
		{
			// Compared without printing: the large file would fill the log.
			EXPECT_TRUE(TakeFile(path) == (before.st_size == off_t(largeBytes.size()) ? largeBytes : userBytes));
		}
		if (S_ISLNK(after.st_mode))
		{
			EXPECT_EQ(std::filesystem::read_symlink(static_cast<const std::string &>(path)), linkTarget);
		}
		if (S_ISDIR(after.st_mode))
		{
			EXPECT_EQ(TakeFile(path + "/inside"), userBytes);
		}
	}
}

TEST(GlobalPrefsDeathTest, SecondInstanceFailsTheAssertion)
{
	TestDirectory dir;
	ByteString start = Platform::GetCwd();
	// GlobalPrefs is given no path and uses "vorlix.pref" in the current folder, so the test moves
	// to an empty one and leaves the preferences of the starting folder alone.
	ASSERT_TRUE(Platform::ChangeDir(dir.Path()));
	{
		// Keeps the expected message about the missing file out of the test output.
		testing::internal::CaptureStderr();
		GlobalPrefs prefs;
		testing::internal::GetCapturedStderr();
		GlobalPrefs::Ref().SetInt("Scale", 2);
		// The second instance is made in a child process, so the failed assertion ends that child,
		// and the first instance lives on here.
		EXPECT_DEATH(GlobalPrefs second, "!instance");
	}
	EXPECT_EQ(PreferencesStore(dir / "vorlix.pref").GetInt("Scale", 0), 2);
	// Goes back before dir is destroyed, so the process does not remain in a removed folder.
	Platform::ChangeDir(start);
}
