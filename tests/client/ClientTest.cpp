#include "ClientTestSupport.h"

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
