#include "client/http/transport/ServerSettings.h"
#include "platform/TestDirectory.h"
#include "preferences/PreferencesStore.h"
#include <gtest/gtest.h>

namespace
{
	TEST(ServerSettingsTest, OnlyPlainHttpsBasesAreValid)
	{
		struct Case
		{
			const char *base;
			bool valid;
		};
		for (auto &check : std::vector<Case>{
			     { "https://vorlix.invalid", true },
			     { "https://static.vorlix.invalid/", true },
			     { "https://127.0.0.1:8443", true },
			     { "https://[::1]:8443/api/v2", true },
			     { "https://host:65535/a%20b/c-d_e.f~g", true },
			     { "http://vorlix.invalid", false },
			     { "HTTPS://vorlix.invalid", false },
			     { "https://", false },
			     { "https://user:password@vorlix.invalid", false },
			     { "https://vorlix.invalid?session=1", false },
			     { "https://vorlix.invalid/#top", false },
			     { "https://vorlix.invalid:0", false },
			     { "https://vorlix.invalid:65536", false },
			     { "https://vorlix.invalid:", false },
			     { "https://vorlix.invalid:12a", false },
			     { "https://-bad.invalid", false },
			     { "https://a..b", false },
			     { "https://vorlix.invalid/a b", false },
			     { "https://vorlix.invalid/%zz", false },
			     { "https://vorlix.invalid/\r\nX: 1", false },
			     { "https://[::1", false },
			     { " https://vorlix.invalid", false },
		     })
		{
			EXPECT_EQ(IsValidServerBase(check.base), check.valid) << check.base;
		}
	}

	TEST(ServerSettingsTest, TheBuildsBasesAreValidAndLeadNowhere)
	{
		auto defaults = ServerSettings::Defaults();
		for (auto &base : { defaults.main, defaults.staticContent, defaults.update, defaults.scripts })
		{
			EXPECT_TRUE(IsValidServerBase(base)) << base;
			EXPECT_FALSE(base.ends_with("/")) << base;
		}
	}

	TEST(ServerSettingsTest, PreferencesReplaceValidBasesOnly)
	{
		TestDirectory directory;
		PutFile(directory / "test.pref", R"({"Server":{"Main":"https://127.0.0.1:8443/api/","Static":"http://plain.invalid","Update":7,"Scripts":"https://127.0.0.1:9443"}})");
		PreferencesStore prefs(directory / "test.pref");
		testing::internal::CaptureStderr();
		auto settings = ServerSettings::FromPreferences(prefs);
		auto log = testing::internal::GetCapturedStderr();
		auto defaults = ServerSettings::Defaults();
		EXPECT_EQ(settings.main, "https://127.0.0.1:8443/api");
		EXPECT_EQ(settings.staticContent, defaults.staticContent);
		EXPECT_EQ(settings.update, defaults.update);
		EXPECT_EQ(settings.scripts, "https://127.0.0.1:9443");
		EXPECT_EQ(log,
			"ignoring the preference Server.Static: it must be https://host[:port][/path]\n"
			"ignoring the preference Server.Update: it must be https://host[:port][/path]\n");
	}

	TEST(ServerSettingsTest, ARejectedBaseIsNotRepeatedInTheLog)
	{
		TestDirectory directory;
		PutFile(directory / "test.pref", R"({"Server":{"Main":"https://ann:hunter2@vorlix.invalid"}})");
		PreferencesStore prefs(directory / "test.pref");
		testing::internal::CaptureStderr();
		EXPECT_EQ(ServerSettings::FromPreferences(prefs).main, ServerSettings::Defaults().main);
		EXPECT_EQ(testing::internal::GetCapturedStderr().find("hunter2"), std::string::npos);
	}
}
