/*
 * Sets the client up from the global preferences and passes server news on to the registered
 * listeners. Construction reads the servers and the session user; Initialize, called afterwards,
 * finishes a pending update, loads the stamps and may begin the start-up request. Messages and
 * notifications are stored before the listeners are told, so a listener can read them back from
 * the client.
 */
#include "client/Client.h"
#include "client/CredentialStore.h"
#include "client/http/ReplyBounds.h"
#include "client/http/StartupRequest.h"
#include "platform/system/Platform.h"
#include "preferences/PreferencesStore.h"
#include <algorithm>
#include <cstdio>

Client::Client() : servers(ServerSettings::FromPreferences(GlobalPrefs::Ref()))
{
	// Needs servers to be set already, because opening the credential store uses its main entry.
	LoadUserFromPreferences();
	firstRun = !GlobalPrefs::Ref().IsLoaded();
}

// Defined here because the unique_ptr members need complete types, which the header only
// forward-declares.
Client::~Client() = default;

void Client::Initialize()
{
	auto &prefs = GlobalPrefs::Ref();
	if (prefs.GetBool("version.update", false))
	{
		// Cleared before the finishing step, so that the next start does not repeat it.
		prefs.SetBool("version.update", false);
		Platform::UpdateFinish();
	}
	InitializeStamps();
	if (autoStartupRequest)
	{
		BeginStartupRequest();
	}
}

User Client::GetAuthUser() const
{
	std::lock_guard lock(authUserMutex);
	return authUser;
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

void Client::AddServerNotifications(std::vector<ServerNotification> notifications)
{
	auto received = notifications.size();
	if (received > maxNotificationsPerReply)
	{
		notifications.resize(maxNotificationsPerReply);
	}
	size_t cut = 0;
	for (auto &notification : notifications)
	{
		// Only kept entries are checked: of 130 received, 100 stay, and cut counts the long texts
		// among those 100.
		if (notification.text.size() > http::notificationText.bound)
		{
			notification.text = CutText(notification.text, http::notificationText.bound);
			cut++;
		}
	}
	ReportBoundedNotifications(notifications.size(), received, cut);
	if (notifications.empty())
	{
		return;
	}
	serverNotifications.insert(serverNotifications.end(), notifications.begin(), notifications.end());
	NotifyListeners([this, &notifications](ClientListener *listener) { listener->NotifyNewNotifications(this, notifications); });
}

void Client::ReportBoundedNotifications(size_t kept, size_t received, size_t cut)
{
	if (received > kept || cut)
	{
		std::fprintf(stderr, "server notifications: kept %zu of %zu, %zu texts cut to %zu characters\n", kept, received, cut, http::notificationText.bound);
		std::fflush(stderr);
	}
}

void Client::AddListener(ClientListener *listener)
{
	// Duplicates are not filtered: a listener added twice is called twice and needs two removals.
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
