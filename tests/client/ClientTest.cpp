#include "ClientTestSupport.h"
#include <atomic>
#include <sys/stat.h>
#include <thread>

namespace
{
	struct RecordingListener : public ClientListener
	{
		std::vector<ByteString> calls;
		void NotifyMessageOfTheDay(Client *client) override
		{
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
	client->RemoveListener(&first);
	client->SetMessageOfTheDay("bye");
	std::vector<ByteString> both = { "motd hello", "note new https://example.invalid/a" };
	EXPECT_EQ(first.calls, both);
	both.push_back("motd bye");
	EXPECT_EQ(second.calls, both);
	ASSERT_EQ(client->GetServerNotifications().size(), 1u);
	EXPECT_EQ(client->GetServerNotifications()[0].link, "https://example.invalid/a");
}

TEST(ClientDeathTest, SecondInstanceFailsTheAssertion)
{
	TestDirectory directory;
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

TEST_F(ClientTest, TasksCopyAWholeUserWhileTheMainThreadChangesIt)
{
	Start("{}");
	std::atomic<bool> stop = false;
	std::atomic<int> torn = 0;
	std::thread reader([&] {
		while (!stop)
		{
			auto user = client->GetAuthUser();
			if (user.Username != (user.UserID == 0 ? "" : "user" + std::to_string(user.UserID)))
			{
				torn++;
			}
		}
	});
	for (int i = 1; i < 200; i++)
	{
		User user(0, "");
		user.UserID = i % 2 ? i : 0;
		user.Username = i % 2 ? "user" + std::to_string(i) : "";
		client->SetAuthUser(user);
	}
	stop = true;
	reader.join();
	EXPECT_EQ(torn, 0);
}
