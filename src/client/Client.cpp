#include "client/Client.h"
#include "platform/Platform.h"
#include "preferences/PreferencesStore.h"
#include <algorithm>

Client::Client()
{
	LoadUserFromPreferences();
	firstRun = !GlobalPrefs::Ref().IsLoaded();
}

Client::~Client() = default;

void Client::Initialize()
{
	auto &prefs = GlobalPrefs::Ref();
	if (prefs.GetBool("version.update", false))
	{
		prefs.SetBool("version.update", false);
		Platform::UpdateFinish();
	}
	InitializeStamps();
}

User Client::GetAuthUser() const
{
	std::lock_guard lock(authUserMutex);
	return authUser;
}

void Client::LoadUserFromPreferences()
{
	auto &prefs = GlobalPrefs::Ref();
	User loaded(0, "");
	loaded.UserID = prefs.GetInt("User.ID", 0);
	if (loaded.UserID != 0)
	{
		loaded.Username = prefs.GetByteString("User.Username", "");
		loaded.SessionID = prefs.GetByteString("User.SessionID", "");
		loaded.SessionKey = prefs.GetByteString("User.SessionKey", "");
		auto elevation = prefs.GetValue("User.Elevation");
		if (elevation.isString())
		{
			loaded.UserElevation = UserElevationFromName(elevation.asString());
		}
	}
	std::lock_guard lock(authUserMutex);
	authUser = loaded;
}

template<class Hook>
void Client::NotifyListeners(Hook hook)
{
	// A listener may not add or remove listeners from inside a notification; the walk keeps
	// the bounds it saw at its start.
	auto count = listeners.size();
	for (size_t i = 0; i < count && i < listeners.size(); ++i)
	{
		hook(listeners[i]);
	}
}

void Client::SetMessageOfTheDay(String message)
{
	messageOfTheDay = std::move(message);
	NotifyListeners([this](ClientListener *listener) { listener->NotifyMessageOfTheDay(this); });
}

void Client::AddServerNotification(ServerNotification notification)
{
	serverNotifications.push_back(notification);
	NotifyListeners([this, &notification](ClientListener *listener) { listener->NotifyNewNotification(this, notification); });
}

void Client::AddListener(ClientListener *listener)
{
	listeners.push_back(listener);
}

void Client::RemoveListener(ClientListener *listener)
{
	auto it = std::find(listeners.begin(), listeners.end(), listener);
	if (it != listeners.end())
	{
		listeners.erase(it);
	}
}
