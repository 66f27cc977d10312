/*
 * Exercises the online client without a server. A test hands Start the text of a preferences file,
 * which builds the preferences and then the client over it, and checks the session user, messages
 * and notifications through getters and recording listeners. Where files matter, it reads the
 * working directory directly or through a fresh PreferencesStore, so that what is on disk counts
 * and not what the client remembers. Only one client may live at a time, so a test that starts
 * over destroys the old one first.
 */
#include "ClientTestSupport.h"
#include "client/http/ReplyBounds.h"
#include <atomic>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
	// Writes each call down as one line of text, so that one vector comparison checks content and
	// order together. It overrides only the hook for a single notification and so also shows
	// whether a batch is passed on one by one.
	struct RecordingListener : public ClientListener
	{
		std::vector<ByteString> calls;
		void NotifyMessageOfTheDay(Client *client) override
		{
			// The text is read back from the client, so the client must have stored the new
			// message before it tells its listeners.
			calls.push_back("motd " + StringToUtf8(client->GetMessageOfTheDay()));
		}
		void NotifyNewNotification(Client *, ServerNotification notification) override
		{
			calls.push_back("note " + StringToUtf8(notification.text) + " " + notification.link);
		}
	};
}

TEST_F(ClientTest, FirstRunIsTheAbsenceOfAReadPreferencesFile)
{
	Start(nullptr);
	EXPECT_TRUE(client->IsFirstRun());
	// Start builds the new client before its assignment releases the old one, so without this
	// reset two would live at once and the instance assertion would fail.
	client.reset();
	prefs.reset();
	Start("{\"Scale\": 1}");
	EXPECT_FALSE(client->IsFirstRun());
}

struct StoredUserCase
{
	const char *prefs;
	int32_t id;
	const char *name;
	UserElevation elevation;
};

void PrintTo(const StoredUserCase &storedCase, std::ostream *out)
{
	*out << storedCase.prefs;
}

// ClientTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ClientStoredUserTest : public ClientTest, public testing::WithParamInterface<StoredUserCase>
{
};

TEST_P(ClientStoredUserTest, LoadsTheSessionUser)
{
	Start(GetParam().prefs);
	auto user = client->GetAuthUser();
	EXPECT_EQ(user.UserID, GetParam().id);
	EXPECT_EQ(user.Username, GetParam().name);
	EXPECT_EQ(user.UserElevation, GetParam().elevation);
	EXPECT_EQ(user.LoggedIn(), GetParam().id != 0);
}

// A rank counts only as text in the exact spelling: "Admin" is read, while "admin" and the number
// 3 give None and keep user 7 logged in. An id stored as the text "7" is not taken as a number,
// which leaves id 0 and an empty name.
INSTANTIATE_TEST_SUITE_P(Files, ClientStoredUserTest, testing::Values(
	StoredUserCase{ "{}", 0, "", UserElevation::None },
	StoredUserCase{ R"({"User": {"ID": 7, "Username": "ann", "Elevation": "Admin"}})", 7, "ann", UserElevation::Admin },
	StoredUserCase{ R"({"User": {"ID": 7, "Username": "ann", "Elevation": "admin"}})", 7, "ann", UserElevation::None },
	StoredUserCase{ R"({"User": {"ID": 7, "Username": "ann", "Elevation": 3}})", 7, "ann", UserElevation::None },
	// Id 0 is a logged-out user whatever else the group holds.
	StoredUserCase{ R"({"User": {"ID": 0, "Username": "ann", "Elevation": "Mod"}})", 0, "", UserElevation::None },
	StoredUserCase{ R"({"User": {"ID": "7", "Username": "ann"}})", 0, "", UserElevation::None }));

TEST_F(ClientTest, MessageOfTheDayAndNotificationsReachEveryListenerInOrder)
{
	Start("{}");
	RecordingListener first, second;
	client->AddListener(&first);
	client->AddListener(&second);
	client->SetMessageOfTheDay("hello");
	client->AddServerNotification({ "new", "https://example.invalid/a" });
	client->RemoveListener(&first);
	// Removing a listener that is already gone must change nothing.
	client->RemoveListener(&first);
	client->SetMessageOfTheDay("bye");
	std::vector<ByteString> both = { "motd hello", "note new https://example.invalid/a" };
	EXPECT_EQ(first.calls, both);
	both.push_back("motd bye");
	EXPECT_EQ(second.calls, both);
	ASSERT_EQ(client->GetServerNotifications().size(), 1u);
	EXPECT_EQ(client->GetServerNotifications()[0].link, "https://example.invalid/a");
}

TEST_F(ClientTest, AReplysNotificationsAreBoundedAndToldAsOneBatch)
{
	struct BatchListener : public ClientListener
	{
		std::vector<std::vector<ServerNotification>> batches;
		void NotifyNewNotifications(Client *, const std::vector<ServerNotification> &notifications) override
		{
			batches.push_back(notifications);
		}
	};
	// Each notification can be told by its index: number 27 has the letter b, as 27 % 26 is 1, and
	// a link ending in 27.
	auto reply = [](size_t count, size_t length) {
		std::vector<ServerNotification> notifications;
		for (size_t i = 0; i < count; i++)
		{
			notifications.push_back({ String(length, char32_t('a' + i % 26)), "https://example.invalid/" + std::to_string(i) });
		}
		return notifications;
	};
	constexpr auto most = Client::maxNotificationsPerReply;
	constexpr auto longest = http::notificationText.bound;
	struct Row
	{
		size_t count;
		size_t length;
		size_t kept;
		// The texts are longer than the bound: they end in "..." at the bound.
		bool cut;
		const char *log;
	};
	// The first row sits exactly on both bounds and logs nothing; the second is one past each.
	// With 101 sent, the log counts 100 cut texts, not 101, because only kept notifications are
	// counted.
	const Row rows[] = {
		{ most, longest, most, false, "" },
		{ most + 1, longest + 1, most, true, "server notifications: kept 100 of 101, 100 texts cut to 1000 characters\n" },
		{ 2000, 100000, most, true, "server notifications: kept 100 of 2000, 100 texts cut to 1000 characters\n" },
		{ 2, longest + 1, 2, true, "server notifications: kept 2 of 2, 2 texts cut to 1000 characters\n" },
	};
	auto keptText = [](char32_t letter, bool cut) {
		// The dots count towards the bound: a text of 1001 letters becomes 997 letters and three
		// dots, 1000 characters in all.
		return cut ? String(longest - 3, letter) + String(U"...") : String(longest, letter);
	};
	for (auto &row : rows)
	{
		// Each row needs a new client, because the stored notifications are counted below and
		// would add up across rows.
		client.reset();
		prefs.reset();
		Start("{}");
		BatchListener batches;
		RecordingListener single;
		client->AddListener(&batches);
		client->AddListener(&single);
		// Captured only around this call, so that output from starting the client cannot enter the
		// comparison.
		testing::internal::CaptureStderr();
		client->AddServerNotifications(reply(row.count, row.length));
		EXPECT_EQ(testing::internal::GetCapturedStderr(), row.log) << row.count;
		ASSERT_EQ(batches.batches.size(), 1u) << row.count;
		auto &batch = batches.batches[0];
		ASSERT_EQ(batch.size(), row.kept) << row.count;
		// The first ones, in order, each text kept from its start.
		EXPECT_EQ(batch.back().link, "https://example.invalid/" + std::to_string(row.kept - 1));
		EXPECT_EQ(batch.back().text, keptText(char32_t('a' + (row.kept - 1) % 26), row.cut));
		EXPECT_EQ(client->GetServerNotifications().size(), row.kept);
		// A listener that takes them one by one hears each, in order.
		ASSERT_EQ(single.calls.size(), row.kept);
		EXPECT_EQ(single.calls[0], "note " + StringToUtf8(keptText(U'a', row.cut)) + " https://example.invalid/0");
		// The client outlives these locals of the loop body, so they are removed before they are
		// destroyed.
		client->RemoveListener(&single);
		client->RemoveListener(&batches);
	}
	// A reply without notifications tells nobody.
	BatchListener none;
	client->AddListener(&none);
	client->AddServerNotifications({});
	EXPECT_TRUE(none.batches.empty());
	client->RemoveListener(&none);
}

TEST(ClientDeathTest, SecondInstanceFailsTheAssertion)
{
	TestDirectory directory;
	// The block runs in a child process, so neither its directory change nor its client reaches
	// the other tests. The text is matched against what the child prints as it dies.
	EXPECT_DEATH(
		{
			Platform::ChangeDir(directory.Path());
			GlobalPrefs prefs;
			Client client;
			Client second;
		},
		"!instance");
}

namespace
{
	struct CountingListener : public ClientListener
	{
		int userChanges = 0;
		void NotifyAuthUserChanged(Client *) override
		{
			userChanges++;
		}
	};
}

TEST_F(ClientTest, WithoutAutomaticStartupRequestsNothingIsFetched)
{
	Start("{}");
	InitializeOffline();
	client->Tick();
	EXPECT_EQ(client->GetStartupRequestStatus(), StartupRequestStatus::notStarted);
	EXPECT_EQ(client->GetMessageOfTheDay(), "The message of the day and notifications have not yet been fetched, you can enable this in Settings");
}

TEST_F(ClientTest, EverySetAuthUserStoresAndTellsEvenWhenNothingChanged)
{
	Start("{}");
	CountingListener listener;
	client->AddListener(&listener);
	User user(0, "");
	user.UserID = 5;
	user.Username = "ann";
	user.SessionID = "s";
	user.SessionKey = "k";
	client->SetAuthUser(user);
	// With the file gone, only a real second write can bring id 5 back; a client that skipped an
	// unchanged user would leave the default 0.
	ASSERT_TRUE(Platform::RemoveFile(directory / "vorlix.pref"));
	client->SetAuthUser(user);
	EXPECT_EQ(listener.userChanges, 2);
	auto stored = PreferencesStore(directory / "vorlix.pref");
	EXPECT_EQ(stored.GetInt("User.ID", 0), 5);
	// A user of rank None stores the text.
	EXPECT_EQ(stored.GetByteString("User.Elevation", ""), "None");
	client->RemoveListener(&listener);
}

TEST_F(ClientTest, PlainCredentialsOfAnOlderFileMoveOutAtLoad)
{
	Start(R"({"User": {"ID": 7, "Username": "ann", "SessionID": "plain-sid", "SessionKey": "plain-key", "Elevation": "Admin"}})");
	auto user = client->GetAuthUser();
	EXPECT_EQ(user.SessionID, "plain-sid");
	EXPECT_EQ(user.UserElevation, UserElevation::Admin);
	auto prefsText = TakeFile(directory / "vorlix.pref");
	EXPECT_EQ(prefsText.find("plain-"), std::string::npos) << prefsText;
	struct stat info;
	ASSERT_EQ(stat((directory / "vorlix.credentials").c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0777, 0600u);
	client.reset();
	client = std::make_unique<Client>();
	EXPECT_EQ(client->GetAuthUser().SessionKey, "plain-key");
}

TEST_F(ClientTest, AMarkerWhoseCredentialsAreGoneLoadsLoggedOut)
{
	Start(R"({"User": {"ID": 7, "Username": "ann", "SessionID": "@file", "SessionKey": "@file"}})");
	EXPECT_EQ(client->GetAuthUser().UserID, 0);
	// The stored session stays for a run that can read it.
	EXPECT_EQ(PreferencesStore(directory / "vorlix.pref").GetInt("User.ID", 0), 7);
}

// Credentials that are there but cannot be read load logged out and stay as they were: no
// regular file, a link to nothing, or valid credentials past the bound (never read).
TEST_F(ClientTest, CredentialsThatCannotBeReadLoadLoggedOutAndStay)
{
	std::string credentials = R"({"ID": 7, "SessionID": "sid", "SessionKey": "key"})";
	// Spaces after the JSON keep it valid, so only its size, one byte over the bound, can be the
	// reason to refuse it.
	std::string large = credentials + std::string(PreferencesStore::maxFileBytes + 1 - credentials.size(), ' ');
	struct Case
	{
		const char *name;
		std::function<void(const ByteString &path)> make;
	} cases[] = {
		{ "FIFO", [](const ByteString &path) { mkfifo(path.c_str(), 0600); } },
		{ "link to nothing", [](const ByteString &path) { symlink("elsewhere", path.c_str()); } },
		{ "larger than the bound", [&](const ByteString &path) { PutFile(path, large); } },
	};
	auto path = directory / "vorlix.credentials";
	for (auto &item : cases)
	{
		SCOPED_TRACE(item.name);
		std::filesystem::remove(static_cast<const std::string &>(path));
		item.make(path);
		struct stat before;
		ASSERT_EQ(lstat(path.c_str(), &before), 0);
		client.reset();
		prefs.reset();
		testing::internal::CaptureStderr();
		Start(R"({"User": {"ID": 7, "Username": "ann", "SessionID": "@file", "SessionKey": "@file"}})");
		testing::internal::GetCapturedStderr();
		EXPECT_EQ(client->GetAuthUser().UserID, 0);
		EXPECT_EQ(PreferencesStore(directory / "vorlix.pref").GetInt("User.ID", 0), 7);
		struct stat after;
		ASSERT_EQ(lstat(path.c_str(), &after), 0);
		EXPECT_EQ(after.st_ino, before.st_ino);
		EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
		// Only the regular file is read back: opening the FIFO would wait for a writer, and the
		// link leads nowhere.
		if (S_ISREG(after.st_mode))
		{
			// Compared without printing: the file would fill the log.
			EXPECT_TRUE(TakeFile(path) == large);
		}
	}
	// The same credentials within the bound load.
	std::filesystem::remove(static_cast<const std::string &>(path));
	PutFile(path, credentials);
	client.reset();
	prefs.reset();
	Start(R"({"User": {"ID": 7, "Username": "ann", "SessionID": "@file", "SessionKey": "@file"}})");
	EXPECT_EQ(client->GetAuthUser().SessionKey, "key");
}

TEST_F(ClientTest, TasksCopyAWholeUserWhileTheMainThreadChangesIt)
{
	Start("{}");
	std::atomic<bool> stop = false;
	std::atomic<int> torn = 0;
	std::thread reader([&] {
		while (!stop)
		{
			auto user = client->GetAuthUser();
			// Id and name must come from the same SetAuthUser call: 0 goes with an empty name, 5
			// with "user5", and any other pair is a torn copy.
			if (user.Username != (user.UserID == 0 ? "" : "user" + std::to_string(user.UserID)))
			{
				torn++;
			}
		}
	});
	for (int i = 1; i < 200; i++)
	{
		User user(0, "");
		// Odd rounds log a user in and even ones log out, so each call changes both fields.
		user.UserID = i % 2 ? i : 0;
		user.Username = i % 2 ? "user" + std::to_string(i) : "";
		client->SetAuthUser(user);
	}
	stop = true;
	reader.join();
	EXPECT_EQ(torn, 0);
}
