// The process-wide service of the online side: the message of the day, server
// notifications, the update on offer, the session user and a few settings.
#pragma once
#include "client/ClientListener.h"
#include "client/ServerNotification.h"
#include "client/User.h"
#include "common/ExplicitSingleton.h"
#include "common/String.h"
#include <mutex>
#include <optional>
#include <vector>

class Client : public ExplicitSingleton<Client>
{
public:
	// Loads the session user from the global preferences and notes whether they had ever
	// been read or written (a first start).
	Client();
	~Client();

	// Main thread and background tasks: a consistent copy of the session user.
	User GetAuthUser() const;

	String GetMessageOfTheDay() const
	{
		return messageOfTheDay;
	}
	// Stores the text and tells every listener.
	void SetMessageOfTheDay(String message);
	// Keeps a copy and tells every listener, each with its own copy.
	void AddServerNotification(ServerNotification notification);
	std::vector<ServerNotification> GetServerNotifications() const
	{
		return serverNotifications;
	}
	std::optional<UpdateInfo> GetUpdateInfo() const
	{
		return updateInfo;
	}

	bool GetAutoStartupRequest() const
	{
		return autoStartupRequest;
	}
	// The caller stores "AutoStartupRequest" itself.
	void SetAutoStartupRequest(bool newValue)
	{
		autoStartupRequest = newValue;
	}
	bool GetRedirectStd() const
	{
		return redirectStd;
	}
	// The caller stores "RedirectStd" itself.
	void SetRedirectStd(bool newValue)
	{
		redirectStd = newValue;
	}
	bool IsFirstRun() const
	{
		return firstRun;
	}

	void AddListener(ClientListener *listener);
	// Removes the first entry equal to listener; nothing when it is absent.
	void RemoveListener(ClientListener *listener);

private:
	void LoadUserFromPreferences();

	// Calls hook on each listener registered when the walk started, in registration order.
	template<class Hook>
	void NotifyListeners(Hook hook);

	bool autoStartupRequest = true;
	String messageOfTheDay = "The message of the day and notifications have not yet been fetched, you can enable this in Settings";
	std::vector<ServerNotification> serverNotifications;
	std::optional<UpdateInfo> updateInfo;
	bool firstRun = false;
	bool redirectStd = false;

	// Guards authUser: tasks copy it while the main thread may replace it.
	mutable std::mutex authUserMutex;
	User authUser{ 0, "" };

	std::vector<ClientListener *> listeners;
};
