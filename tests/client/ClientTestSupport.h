// The online client in a fresh working directory, over a "vorlix.pref" the test writes
// first.
#pragma once
#include "client/Client.h"
#include "platform/system/Platform.h"
#include "platform/TestDirectory.h"
#include "preferences/PreferencesStore.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

// The session bus this test process was started with, taken before any test hides it.
inline const std::optional<std::string> &SessionBusAtStart()
{
	static const std::optional<std::string> address = [] {
		auto *value = std::getenv("DBUS_SESSION_BUS_ADDRESS");
		return value ? std::optional<std::string>(value) : std::nullopt;
	}();
	return address;
}

class ClientTest : public testing::Test
{
protected:
	void SetUp() override
	{
		previousDirectory = Platform::GetCwd();
		ASSERT_TRUE(Platform::ChangeDir(directory.Path()));
		// No session bus: a login goes to the owner-only file, never into the keyring of
		// whoever runs the tests.
		SessionBusAtStart();
		unsetenv("DBUS_SESSION_BUS_ADDRESS");
		setenv("XDG_RUNTIME_DIR", directory.Path().c_str(), 1);
	}

	void TearDown() override
	{
		client.reset();
		prefs.reset();
		Platform::ChangeDir(previousDirectory);
	}

	// Without prefsText no file is written: a first start.
	void Start(const char *prefsText)
	{
		if (prefsText)
		{
			PutFile(directory / "vorlix.pref", prefsText);
		}
		prefs = std::make_unique<GlobalPrefs>();
		client = std::make_unique<Client>();
	}

	// Client::Initialize without the start-up requests: these tests have no request manager.
	void InitializeOffline()
	{
		client->SetAutoStartupRequest(false);
		client->Initialize();
	}

	TestDirectory directory;
	ByteString previousDirectory;
	std::unique_ptr<GlobalPrefs> prefs;
	std::unique_ptr<Client> client;
};
