// The login kept in the desktop's keyring, run by run-with-keyring.sh on a bus and an
// unlocked keyring of its own. Elsewhere the tests skip.
#include "client/ClientTestSupport.h"
#include "client/CredentialStore.h"
#include <libsecret/secret.h>
#include <X11/Xlib.h>
#include <chrono>

namespace
{
	class KeyringTest : public ClientTest
	{
	protected:
		void SetUp() override
		{
			// Read before the base SetUp and set again below, so the client finds the runtime
			// directory the process was started with.
			auto *runtime = std::getenv("XDG_RUNTIME_DIR");
			runtimeDirectory = runtime ? runtime : "";
			ClientTest::SetUp();
			if (!std::getenv("VORLIX_KEYRING_TEST") || !SessionBusAtStart())
			{
				// On a CI machine a missing keyring is a failure, since a skip there would hide
				// that these tests did not run.
				auto ci = std::getenv("CI");
				if (ci && std::string(ci) == "true")
				{
					FAIL() << "no session bus with a keyring of the test's own";
				}
				GTEST_SKIP() << "run through run-with-keyring.sh";
			}
			setenv("DBUS_SESSION_BUS_ADDRESS", SessionBusAtStart()->c_str(), 1);
			setenv("XDG_RUNTIME_DIR", runtimeDirectory.c_str(), 1);
		}

		// Both secrets contain "in-keyring", the text ExpectNoCredentialsOnDisk looks for, so keep
		// it in them when changing the values.
		static User Alice()
		{
			User user(0, "");
			user.UserID = 42;
			user.Username = "Alice";
			user.SessionID = "sid-in-keyring";
			user.SessionKey = "key-in-keyring";
			return user;
		}

		void ExpectNoCredentialsOnDisk()
		{
			auto prefsText = TakeFile(directory / "vorlix.pref");
			EXPECT_EQ(prefsText.find("in-keyring"), std::string::npos) << prefsText;
			EXPECT_FALSE(Platform::Stat(directory / "vorlix.credentials"));
		}

		std::string runtimeDirectory;
	};

	// Top-level windows on the display, or -1 without one.
	int WindowCount()
	{
		auto *display = XOpenDisplay(nullptr);
		if (!display)
		{
			// A machine without a display gives -1 before and after, so the comparison of the two
			// counts still holds.
			return -1;
		}
		Window root, parent;
		Window *children = nullptr;
		unsigned int count = 0;
		XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
		if (children)
		{
			// Xlib allocates the list of children, and it stays null when there are none.
			XFree(children);
		}
		XCloseDisplay(display);
		return int(count);
	}
}

TEST_F(KeyringTest, AnUnlockedKeyringKeepsTheLoginAndTheFileOnlyAMarker)
{
	Start("{}");
	client->SetAuthUser(Alice());
	ExpectNoCredentialsOnDisk();
	EXPECT_EQ(PreferencesStore(directory / "vorlix.pref").GetByteString("User.SessionID", ""), keyringCredentialMarker);
	// The old client is destroyed before the new one is made, so the login has to come from
	// storage and not from memory.
	client.reset();
	client = std::make_unique<Client>();
	EXPECT_EQ(client->GetAuthUser(), Alice());
	client->SetAuthUser(User(0, ""));
	client.reset();
	client = std::make_unique<Client>();
	EXPECT_EQ(client->GetAuthUser().UserID, 0);
	// Logging out has to remove the keyring entry too, not just the marker in the preferences.
	EXPECT_FALSE(keyring::Load("https://vorlix.invalid", 42));
}

TEST_F(KeyringTest, PlainCredentialsMoveIntoTheKeyringAtLoad)
{
	// The preferences start with the secrets in plain form, and creating the client is enough to
	// move them.
	Start(R"({"User": {"ID": 42, "Username": "Alice", "SessionID": "sid-in-keyring", "SessionKey": "key-in-keyring"}})");
	EXPECT_EQ(client->GetAuthUser(), Alice());
	ExpectNoCredentialsOnDisk();
	client.reset();
	client = std::make_unique<Client>();
	EXPECT_EQ(client->GetAuthUser(), Alice());
	// Logs out so that no entry is left in the keyring for the next test.
	client->SetAuthUser(User(0, ""));
}

// Last: the keyring stays locked, since unlocking it would ask.
TEST_F(KeyringTest, ALockedKeyringFallsBackToTheFileInTimeWithoutAPrompt)
{
	GError *error = nullptr;
	auto *service = secret_service_get_sync(SECRET_SERVICE_LOAD_COLLECTIONS, nullptr, &error);
	ASSERT_TRUE(service) << (error ? error->message : "");
	auto *collection = secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
	ASSERT_TRUE(collection);
	// The lock call takes a list. g_list_free frees just the list, so the collection stays valid
	// for the check and is released on its own.
	GList *objects = g_list_append(nullptr, collection);
	secret_service_lock_sync(service, objects, nullptr, nullptr, &error);
	g_list_free(objects);
	// If the lock had not worked, the login would go to the keyring and the test would prove
	// nothing about the fallback.
	ASSERT_TRUE(secret_collection_get_locked(collection));
	g_object_unref(collection);
	g_object_unref(service);
	auto windowsBefore = WindowCount();

	Start("{}");
	auto start = std::chrono::steady_clock::now();
	client->SetAuthUser(Alice());
	// A client waiting for someone to answer an unlock prompt would run past this bound.
	EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
	EXPECT_EQ(PreferencesStore(directory / "vorlix.pref").GetByteString("User.SessionID", ""), fileCredentialMarker);
	client.reset();
	client = std::make_unique<Client>();
	EXPECT_EQ(client->GetAuthUser(), Alice());
	// A prompt would show up as one more top-level window.
	EXPECT_EQ(WindowCount(), windowsBefore);
}
