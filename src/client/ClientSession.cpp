// The session user: loading it at start, storing it on every change, and the two
// credentials kept out of the preferences.
#include "client/Client.h"
#include "client/CredentialStore.h"
#include "preferences/PreferencesStore.h"
#include <cstdio>

namespace
{
	// Beside the preferences, readable by the user alone.
	constexpr const char *credentialFile = "vorlix.credentials";
}

CredentialStore &Client::Credentials()
{
	if (!credentials)
	{
		credentials = std::make_unique<DesktopCredentialStore>(credentialFile, servers.main);
	}
	return *credentials;
}

void Client::SetCredentialStore(std::unique_ptr<CredentialStore> store)
{
	credentials = std::move(store);
}

void Client::LoadUserFromPreferences()
{
	auto &prefs = GlobalPrefs::Ref();
	User loaded(0, "");
	loaded.UserID = prefs.GetInt("User.ID", 0);
	bool movePlainCredentials = false;
	if (loaded.UserID != 0)
	{
		loaded.Username = prefs.GetByteString("User.Username", "");
		auto sessionID = prefs.GetByteString("User.SessionID", "");
		auto sessionKey = prefs.GetByteString("User.SessionKey", "");
		if (IsCredentialMarker(sessionID) && sessionID == sessionKey)
		{
			if (auto stored = Credentials().Load(sessionID, loaded.UserID))
			{
				loaded.SessionID = stored->sessionID;
				loaded.SessionKey = stored->sessionKey;
			}
			else
			{
				// A locked or vanished keyring: logged out for this run; the stored marker
				// stays for a run that can reach it again.
				loaded = User(0, "");
			}
		}
		else
		{
			// Credentials of an older file in plain text: used, and moved out at once.
			loaded.SessionID = sessionID;
			loaded.SessionKey = sessionKey;
			movePlainCredentials = true;
		}
		auto elevation = prefs.GetValue("User.Elevation");
		if (loaded.UserID != 0 && elevation.isString())
		{
			loaded.UserElevation = UserElevationFromName(elevation.asString());
		}
	}
	{
		std::lock_guard lock(authUserMutex);
		authUser = loaded;
	}
	if (movePlainCredentials)
	{
		SaveUserToPreferences(loaded);
	}
}

void Client::SetAuthUser(User user)
{
	{
		std::lock_guard lock(authUserMutex);
		authUser = user;
	}
	// Tasks may copy the user meanwhile; the file write and the listeners need no lock.
	SaveUserToPreferences(user);
	NotifyListeners([this](ClientListener *listener) { listener->NotifyAuthUserChanged(this); });
}

void Client::SaveUserToPreferences(const User &user)
{
	auto &prefs = GlobalPrefs::Ref();
	PreferencesStore::DeferWrite scope(prefs);
	std::optional<ByteString> marker;
	if (user.UserID != 0)
	{
		marker = Credentials().Store(user.UserID, { user.SessionID, user.SessionKey });
		if (!marker)
		{
			std::fprintf(stderr, "The login cannot be kept for the next start: neither the keyring nor %s can take it\n", credentialFile);
			std::fflush(stderr);
		}
	}
	if (marker)
	{
		prefs.SetInt("User.ID", user.UserID);
		prefs.SetByteString("User.SessionID", *marker);
		prefs.SetByteString("User.SessionKey", *marker);
		prefs.SetByteString("User.Username", user.Username);
		prefs.SetUserElevation("User.Elevation", user.UserElevation);
	}
	else
	{
		if (user.UserID == 0)
		{
			Credentials().Erase();
		}
		prefs.SetValue("User", Json::Value::null);
	}
}
