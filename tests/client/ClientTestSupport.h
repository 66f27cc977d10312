// The online client in a fresh working directory, over a "vorlix.pref" the test writes
// first.
#pragma once
#include "client/Client.h"
#include "platform/Platform.h"
#include "platform/TestDirectory.h"
#include "preferences/PreferencesStore.h"
#include <gtest/gtest.h>
#include <memory>

class ClientTest : public testing::Test
{
protected:
	void SetUp() override
	{
		previousDirectory = Platform::GetCwd();
		ASSERT_TRUE(Platform::ChangeDir(directory.Path()));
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

	TestDirectory directory;
	ByteString previousDirectory;
	std::unique_ptr<GlobalPrefs> prefs;
	std::unique_ptr<Client> client;
};
